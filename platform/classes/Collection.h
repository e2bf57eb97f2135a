// TCollection and TCollectionItem: a list of persistent items of one class that a component
// publishes as a property. Form files store it as `Columns = < item ... end item ... end >`,
// each item with its own published properties.
//
//   class TMyItem : public TCollectionItem {
//       KVR_CLASS(TMyItem, TCollectionItem)
//   public:
//       explicit TMyItem(TCollection* collection = nullptr) : TCollectionItem(collection) {}
//       ...
//   };
//   TOwned<TCollection> items(TCollection::Create(TMyItem::StaticClass()));
//   auto* item = static_cast<TMyItem*>(items->Add());
//
// An item class needs a constructor callable without arguments (the collection makes its
// items through the class's factory). Freeing an item takes it out of its collection; the
// collection frees the items it holds.
#pragma once

// The platform's interface, seen by every library (packages hide their own by default).
#pragma GCC visibility push(default)

#include <vector>

#include "classes/Persistent.h"

class TCollection;

class TCollectionItem : public TPersistent {
    KVR_CLASS(TCollectionItem, TPersistent)
public:
    explicit TCollectionItem(TCollection* collection = nullptr);
    ~TCollectionItem() override;
    void AfterConstruction() override;
    void BeforeDestruction() override;

    TCollection* Collection() const { return FCollection; }
    // Moves the item into another collection (or out of any with nullptr).
    virtual void SetCollection(TCollection* value);
    int ID() const { return FID; }
    int Index() const;
    // Moves the item within its collection.
    virtual void SetIndex(int value);
    std::string DisplayName() const { return GetDisplayName(); }
    virtual void SetDisplayName(const std::string& value);
    // "Owner.Property[index]".
    std::string GetNamePath() const override;

protected:
    virtual std::string GetDisplayName() const;
    TPersistent* GetOwner() const override;
    // Tells the collection that this item (or, with allItems, every item) changed.
    void Changed(bool allItems);

private:
    friend class TCollection;
    TCollection* FCollection = nullptr;
    TCollection* FPendingCollection = nullptr;
    int FID = 0;
};

using TCollectionItemClass = TClass;

class TCollection : public TPersistent {
    KVR_CLASS(TCollection, TPersistent)
public:
    // EInvalidOperation when itemClass is not a TCollectionItem class that can be made.
    explicit TCollection(TCollectionItemClass itemClass = nullptr);
    ~TCollection() override;

    TCollectionItemClass ItemClass() const { return FItemClass; }
    int Count() const { return static_cast<int>(FItems.size()); }
    // EListError outside 0..Count-1.
    TCollectionItem* Items(int index) const;
    // Copies source into the item at index.
    void SetItem(int index, TCollectionItem* source);
    TCollectionItem* Add();
    TCollectionItem* Insert(int index);
    void Delete(int index);
    void Clear();
    TCollectionItem* FindItemID(int id) const;
    // Changes between BeginUpdate and the matching EndUpdate notify once, at the end.
    virtual void BeginUpdate();
    virtual void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }

    // Replaces the items with copies of a collection's (each item's Assign does the copying).
    void Assign(TPersistent* source) override;
    std::string GetNamePath() const override;
    // The name of the owner's published property that holds this collection ("" when none).
    std::string PropName() const;

protected:
    // Called after a change: item is the one that changed, nullptr when the whole list did.
    virtual void Update(TCollectionItem* item);
    void Changed();
    virtual void Added(TCollectionItem* /*item*/) {}
    virtual void Deleting(TCollectionItem* /*item*/) {}

private:
    friend class TCollectionItem;
    void InsertItem(TCollectionItem* item, int index);
    void RemoveItem(TCollectionItem* item);
    void ItemChanged(TCollectionItem* item);

    TCollectionItemClass FItemClass;
    std::vector<TCollectionItem*> FItems;
    int FNextID = 0;
    int FUpdateCount = 0;
    bool FChangedInUpdate = false;
};

// A collection that knows the persistent object holding it: name paths and the Object
// Inspector go through the owner.
class TOwnedCollection : public TCollection {
    KVR_CLASS(TOwnedCollection, TCollection)
public:
    explicit TOwnedCollection(TPersistent* owner = nullptr,
                              TCollectionItemClass itemClass = nullptr)
        : TCollection(itemClass), FOwner(owner) {}

protected:
    TPersistent* GetOwner() const override { return FOwner; }

private:
    TPersistent* FOwner;
};

#pragma GCC visibility pop
