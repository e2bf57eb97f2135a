/*
 * Gives the collection tests their item, collection and component classes. The property tables tie
 * published names to fields or to getter and setter pairs, and the defaults decide which values
 * are left out of written text. A holder owns a collection of items and each item owns a
 * collection of notes, so assigning the holder's collection copies through both levels. The
 * collection also logs its callbacks, which lets a test check their order.
 */
#include "CollectionFixtures.h"

KVR_IMPLEMENT_CLASS(TTestNote, TCollectionItem) {
    info.Properties = {Prop<&TTestNote::FText, &TTestNote::FText>("Text")};
}

void TTestNote::Assign(TPersistent* source) {
    if (source && source->Is<TTestNote>()) {
        FText = static_cast<TTestNote*>(source)->FText;
        return;
    }
    inherited::Assign(source);
}

KVR_IMPLEMENT_CLASS(TTestItem, TCollectionItem) {
    // Width 50 and Kind tikPlain repeat the field initialisers in the class. A value equal to its
    // default is not written, so if the two drift apart a fresh item no longer reads back as it
    // was.
    info.Properties = {
        Prop<&TTestItem::FCaption, &TTestItem::FCaption>("Caption"),
        Prop<&TTestItem::FWidth, &TTestItem::FWidth>("Width").WithDefault(50),
        Prop<&TTestItem::FKind, &TTestItem::FKind>("Kind").WithDefault(tikPlain),
        Prop<&TTestItem::FChannels, &TTestItem::FChannels>("Channels").WithDefault(TTestChannels{}),
        Prop<&TTestItem::Notes, &TTestItem::SetNotes>("Notes"),
    };
}

TTestItem::TTestItem(TCollection* collection)
    : TCollectionItem(collection), FNotes(TCollection::Create(TTestNote::StaticClass())) {}

TTestItem::~TTestItem() {
    FNotes->Free();
}

void TTestItem::Assign(TPersistent* source) {
    if (source && source->Is<TTestItem>()) {
        auto* other = static_cast<TTestItem*>(source);
        FCaption = other->FCaption;
        FWidth = other->FWidth;
        FKind = other->FKind;
        FChannels = other->FChannels;
        // Copies the notes, not the pointer: each item frees its own collection, so a shared one
        // would be freed twice.
        FNotes->Assign(other->FNotes);
        return;
    }
    inherited::Assign(source);
}

std::string TTestItem::GetDisplayName() const {
    return FCaption.empty() ? inherited::GetDisplayName() : FCaption;
}

KVR_IMPLEMENT_CLASS(TTestItems, TOwnedCollection) {}

void TTestItems::Update(TCollectionItem* item) {
    // A null item stands for a change to the whole collection.
    Log.push_back(item ? "update " + IntToStr(item->Index()) : "update all");
}
void TTestItems::Added(TCollectionItem* item) {
    Log.push_back("added " + IntToStr(item->ID()));
}
void TTestItems::Deleting(TCollectionItem* item) {
    Log.push_back("deleting " + IntToStr(item->ID()));
}

KVR_IMPLEMENT_CLASS(TTestHolder, TComponent) {
    info.Properties = {
        Prop<&TTestHolder::FChannels, &TTestHolder::FChannels>("Channels")
            .WithDefault(TTestChannels{}),
        Prop<&TTestHolder::FWorkDays, &TTestHolder::FWorkDays>("WorkDays")
            .WithDefault(TTestWorkDays{}),
        Prop<&TTestHolder::FDay, &TTestHolder::FDay>("Day").WithDefault(tdMon),
        Prop<&TTestHolder::Items, &TTestHolder::SetItems>("Items"),
    };
}

TTestHolder::TTestHolder(TComponent* AOwner)
    : TComponent(AOwner), FItems(TTestItems::Create(this)) {}

TTestHolder::~TTestHolder() {
    FItems->Free();
}

void RegisterCollectionTestClasses() {
    RegisterClasses({TTestHolder::StaticClass()});
}
