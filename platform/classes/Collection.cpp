/*
 * Keeps an ordered list of items of one class and reports changes to it through Update. Items join
 * through InsertItem and leave through RemoveItem, which keep the list and each item's FCollection
 * in step. Freeing an item is what deletes it, because its BeforeDestruction takes it out of the
 * list. Notifications pass through ItemChanged, which holds them back between BeginUpdate and
 * EndUpdate.
 */
#include "classes/Collection.h"
#include "rtl/ScopeGuard.h"

#include <algorithm>

KVR_IMPLEMENT_CLASS(TCollectionItem, TPersistent) {}
KVR_IMPLEMENT_CLASS(TCollection, TPersistent) {}
KVR_IMPLEMENT_CLASS(TOwnedCollection, TCollection) {}

// ---- TCollectionItem.

// The item joins its collection once it is whole: the collection checks its class.
TCollectionItem::TCollectionItem(TCollection* collection) : FPendingCollection(collection) {}

TCollectionItem::~TCollectionItem() {
    // Does nothing when BeforeDestruction has already taken the item out, since FCollection is
    // null by then.
    if (FCollection) FCollection->RemoveItem(this);
}

void TCollectionItem::AfterConstruction() {
    inherited::AfterConstruction();
    TCollection* collection = FPendingCollection;
    FPendingCollection = nullptr;
    if (collection) collection->InsertItem(this, collection->Count());
}

void TCollectionItem::BeforeDestruction() {
    // Leaves while the object is still whole, so the collection's Deleting can still use the
    // derived item.
    if (FCollection) FCollection->RemoveItem(this);
    inherited::BeforeDestruction();
}

void TCollectionItem::SetCollection(TCollection* value) {
    if (FCollection == value) return;
    if (FCollection) FCollection->RemoveItem(this);
    // The item goes to the end and gets a new ID from the new collection's counter.
    if (value) value->InsertItem(this, value->Count());
}

int TCollectionItem::Index() const {
    if (!FCollection) return -1;
    const auto& items = FCollection->FItems;
    auto it = std::find(items.begin(), items.end(), this);
    return it == items.end() ? -1 : static_cast<int>(it - items.begin());
}

void TCollectionItem::SetIndex(int value) {
    int current = Index();
    if (current < 0) return;
    auto& items = FCollection->FItems;
    // Out of range values go to the nearest end. Moving A to 2 in A, B, C, D first leaves B, C, D
    // and then gives B, C, A, D, so value is the final index.
    value = std::clamp(value, 0, static_cast<int>(items.size()) - 1);
    if (value == current) return;
    items.erase(items.begin() + current);
    items.insert(items.begin() + value, this);
    Changed(true);
}

// The base class keeps no name: the value is dropped and only the change is reported.
void TCollectionItem::SetDisplayName(const std::string& /*value*/) {
    Changed(false);
}

std::string TCollectionItem::GetDisplayName() const {
    return ClassName();
}

TPersistent* TCollectionItem::GetOwner() const {
    return FCollection;
}

std::string TCollectionItem::GetNamePath() const {
    if (!FCollection) return ClassName();
    // The second item of the Columns property of Grid1 gives "Grid1.Columns[1]".
    return FCollection->GetNamePath() + "[" + IntToStr(Index()) + "]";
}

void TCollectionItem::Changed(bool allItems) {
    if (FCollection) FCollection->ItemChanged(allItems ? nullptr : this);
}

// ---- TCollection.

TCollection::TCollection(TCollectionItemClass itemClass)
    : FItemClass(itemClass ? itemClass : TCollectionItem::StaticClass()) {
    if (!FItemClass->InheritsFrom(TCollectionItem::StaticClass()))
        throw EInvalidOperation(std::string("A collection cannot hold ") + FItemClass->Name +
                                ", which is not a collection item class");
}

TCollection::~TCollection() {
    FUpdateCount = 1; // no notifications while going
    std::vector<TCollectionItem*> items;
    // The list is emptied and each item's FCollection cleared before Free, so the items do not
    // call back into RemoveItem and Deleting is not called for them.
    items.swap(FItems);
    for (TCollectionItem* item : items) {
        item->FCollection = nullptr;
        item->Free();
    }
}

TCollectionItem* TCollection::Items(int index) const {
    if (index < 0 || index >= Count())
        throw EListError("List index out of bounds (" + IntToStr(index) + ")");
    return FItems[static_cast<size_t>(index)];
}

void TCollection::SetItem(int index, TCollectionItem* source) {
    Items(index)->Assign(source);
}

TCollectionItem* TCollection::Add() {
    return Insert(Count());
}

TCollectionItem* TCollection::Insert(int index) {
    if (index < 0 || index > Count())
        throw EListError("List index out of bounds (" + IntToStr(index) + ")");
    if (!FItemClass->Factory)
        throw EInvalidOperation(std::string("Cannot create an item of class ") + FItemClass->Name);
    // Made without a collection, so AfterConstruction inserts nothing and InsertItem below can put
    // the item at index.
    TObject* object = FItemClass->NewInstance(nullptr);
    auto* item = static_cast<TCollectionItem*>(object);
    // If joining throws, the item is freed, which also takes it out of the list if it was already
    // in.
    auto drop = ScopeFail([item] { item->Free(); });
    InsertItem(item, index);
    return item;
}

void TCollection::Delete(int index) {
    Items(index)->Free();
}

void TCollection::Clear() {
    if (FItems.empty()) return;
    BeginUpdate();
    // Ends only because each Free removes its item from FItems. Going from the back moves no other
    // items.
    while (!FItems.empty())
        FItems.back()->Free();
    EndUpdate();
}

// IDs come from a counter that only grows, so unlike an index an ID stays with its item when
// others move or go.
TCollectionItem* TCollection::FindItemID(int id) const {
    for (TCollectionItem* item : FItems)
        if (item->FID == id) return item;
    return nullptr;
}

void TCollection::BeginUpdate() {
    ++FUpdateCount;
}

void TCollection::EndUpdate() {
    // An EndUpdate without a BeginUpdate is ignored. With nested pairs only the outermost one
    // notifies, and always for the whole list.
    if (FUpdateCount == 0) return;
    if (--FUpdateCount == 0 && FChangedInUpdate) {
        FChangedInUpdate = false;
        Update(nullptr);
    }
}

void TCollection::Assign(TPersistent* source) {
    if (source && source->Is<TCollection>()) {
        auto* other = static_cast<TCollection*>(source);
        // Without this, Clear would destroy the very items to be copied.
        if (other == this) return;
        BeginUpdate();
        // Ends the update even when copying an item throws.
        auto restore = ScopeExit([&] { EndUpdate(); });
        Clear();
        for (TCollectionItem* item : other->FItems)
            Add()->Assign(item);
        return;
    }
    inherited::Assign(source);
}

std::string TCollection::PropName() const {
    TPersistent* owner = GetOwner();
    if (!owner) return {};
    // Finds the property by comparing object pointers, so it must currently return this very
    // collection.
    for (const TPropInfo* prop : GetPropInfos(owner->ClassType()))
        if (prop->GetObj && prop->GetObj(owner) == this) return prop->Name;
    return {};
}

std::string TCollection::GetNamePath() const {
    TPersistent* owner = GetOwner();
    std::string prop = PropName();
    if (!owner || prop.empty()) return ClassName();
    std::string path = owner->GetNamePath();
    return path.empty() ? prop : path + "." + prop;
}

void TCollection::Update(TCollectionItem* /*item*/) {}

void TCollection::Changed() {
    ItemChanged(nullptr);
}

void TCollection::ItemChanged(TCollectionItem* item) {
    if (FUpdateCount > 0) {
        FChangedInUpdate = true;
        return;
    }
    Update(item);
}

// The class is checked before anything changes, so a refused item leaves the list as it was. The
// index is not checked: callers pass 0 to Count. Added and Changed run once the item has its
// collection and ID.
void TCollection::InsertItem(TCollectionItem* item, int index) {
    if (!item->InheritsFrom(FItemClass))
        throw EInvalidOperation(std::string("A collection of ") + FItemClass->Name +
                                " cannot hold a " + item->ClassName());
    FItems.insert(FItems.begin() + index, item);
    item->FCollection = this;
    item->FID = FNextID++;
    Added(item);
    Changed();
}

void TCollection::RemoveItem(TCollectionItem* item) {
    auto it = std::find(FItems.begin(), FItems.end(), item);
    if (it == FItems.end()) return;
    // Deleting sees the item still in the list; Changed comes after it has gone.
    Deleting(item);
    FItems.erase(it);
    item->FCollection = nullptr;
    Changed();
}
