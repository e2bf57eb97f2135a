// Classes for the collection and sub-range tests: a component that publishes a collection of
// items (each with its own nested collection), sets over an integer sub-range starting above 0
// and over a sub-range of an enumeration.
#pragma once

#include <string>
#include <vector>

#include "classes/Classes.h"
#include "classes/Reader.h"
#include "classes/Writer.h"

// The range starts at 1 and an element keeps its own number as its bit: channels 1 and 16 give
// 0x10002. Reading refuses 0 and 17.
KVR_SUBRANGE(TTestChannel, 1, 16)
KVR_SET(TTestChannels, TTestChannel)
KVR_ENUM(TTestDay, tdSun, tdMon, tdTue, tdWed, tdThu, tdFri, tdSat)
KVR_ENUM_SUBRANGE(TTestWorkDay, TTestDay, tdMon, tdFri)
KVR_SET(TTestWorkDays, TTestWorkDay)
KVR_ENUM(TTestItemKind, tikPlain, tikBold)

class TTestNote : public TCollectionItem {
    KVR_CLASS(TTestNote, TCollectionItem)
public:
    explicit TTestNote(TCollection* collection = nullptr) : TCollectionItem(collection) {}
    std::string FText;
    void Assign(TPersistent* source) override;
};

class TTestItem : public TCollectionItem {
    KVR_CLASS(TTestItem, TCollectionItem)
public:
    explicit TTestItem(TCollection* collection = nullptr);
    ~TTestItem() override;
    void Assign(TPersistent* source) override;

    std::string FCaption;
    // Has to equal the default published for Width, because an item with that width is written
    // without one.
    int32_t FWidth = 50;
    TTestItemKind FKind = tikPlain;
    TTestChannels FChannels;
    TCollection* Notes() const { return FNotes; }
    // Copies the contents of value into the collection this item already has. The caller keeps
    // value, and FNotes still points to the same object afterwards.
    void SetNotes(TCollection* value) { FNotes->Assign(value); }

protected:
    std::string GetDisplayName() const override;

private:
    // Created in the constructor and freed in the destructor, so it is there for the whole life of
    // the item.
    TCollection* FNotes;
};

// Counts the change notifications it gets.
class TTestItems : public TOwnedCollection {
    KVR_CLASS(TTestItems, TOwnedCollection)
public:
    // The item class fixed here is what the casts in Add and Items rely on.
    explicit TTestItems(TPersistent* owner = nullptr)
        : TOwnedCollection(owner, TTestItem::StaticClass()) {}
    TTestItem* Add() { return static_cast<TTestItem*>(TCollection::Add()); }
    TTestItem* Items(int index) const { return static_cast<TTestItem*>(TCollection::Items(index)); }
    // Grows until a test clears it, so clear it before the step whose callbacks are to be checked.
    std::vector<std::string> Log;

protected:
    void Update(TCollectionItem* item) override;
    void Added(TCollectionItem* item) override;
    void Deleting(TCollectionItem* item) override;
};

class TTestHolder : public TComponent {
    KVR_CLASS(TTestHolder, TComponent)
public:
    explicit TTestHolder(TComponent* AOwner);
    ~TTestHolder() override;

    TTestChannels FChannels;
    TTestWorkDays FWorkDays;
    // Set explicitly to the low end of the sub-range, which is also the published default.
    TTestWorkDay FDay = TTestWorkDay(tdMon);
    TTestItems* Items() const { return FItems; }
    void SetItems(TTestItems* value) { FItems->Assign(value); }

private:
    // Owned by the holder. Items() lends the pointer out, and SetItems copies into it without
    // replacing it.
    TTestItems* FItems;
};

void RegisterCollectionTestClasses();
