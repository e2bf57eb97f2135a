/*
 * Checks how collections keep order, IDs, ownership and notifications, using the holder, item and
 * note classes of the fixtures. Most tests make a holder, fill its collection through AddItem and
 * compare the captions or the log with an expected list. Because the holder owns the collection
 * and the collection its items, raw item pointers are good only until the item or holder goes.
 * Steps inside a test build on each other, so expected IDs and indexes depend on all that ran
 * before.
 */
#include <gtest/gtest.h>

#include "CollectionFixtures.h"

namespace {

std::vector<std::string> Captions(const TTestItems* items) {
    std::vector<std::string> out;
    for (int i = 0; i < items->Count(); ++i)
        out.push_back(items->Items(i)->FCaption);
    return out;
}

// The caption is set after Add has returned, so the callbacks of Add run while it is still empty.
// That is why the log identifies items by ID.
TTestItem* AddItem(TTestItems* items, const std::string& caption) {
    TTestItem* item = items->Add();
    item->FCaption = caption;
    return item;
}

using Strings = std::vector<std::string>;

} // namespace

TEST(Collection, AddInsertMoveAndDeleteKeepIndexesAndIDs) {
    TOwned<TTestHolder> holder(TTestHolder::Create(nullptr));
    TTestItems* items = holder->Items();
    TTestItem* a = AddItem(items, "a");
    TTestItem* b = AddItem(items, "b");
    // Inserting at 0 moves a and b up one place, yet c gets ID 2 as the third item made.
    auto* c = static_cast<TTestItem*>(items->Insert(0));
    c->FCaption = "c";
    EXPECT_EQ(Captions(items), (Strings{"c", "a", "b"}));
    EXPECT_EQ(a->Collection(), items);
    EXPECT_EQ(a->Index(), 1);
    // IDs are handed out once and never reused, whatever the order.
    EXPECT_EQ(a->ID(), 0);
    EXPECT_EQ(b->ID(), 1);
    EXPECT_EQ(c->ID(), 2);
    EXPECT_EQ(items->FindItemID(1), b);
    EXPECT_EQ(items->FindItemID(7), nullptr);

    c->SetIndex(99); // clamped to the last place
    EXPECT_EQ(Captions(items), (Strings{"a", "b", "c"}));
    b->SetIndex(0);
    EXPECT_EQ(Captions(items), (Strings{"b", "a", "c"}));

    items->Delete(1);
    EXPECT_EQ(Captions(items), (Strings{"b", "c"}));
    c->Free(); // an item freed on its own leaves its collection
    EXPECT_EQ(Captions(items), (Strings{"b"}));
    // IDs 0 and 2 belonged to deleted items, but the next one is still 3.
    EXPECT_EQ(AddItem(items, "d")->ID(), 3);

    // Two items are left, b and d, so 2 is the first index past the end.
    EXPECT_THROW(items->Items(2), EListError);
    EXPECT_THROW(items->Items(-1), EListError);
    EXPECT_THROW(items->Insert(5), EListError);
    EXPECT_THROW(items->Delete(2), EListError);
}

TEST(Collection, ItemsMoveBetweenCollectionsOfTheirClassOnly) {
    TOwned<TTestHolder> one(TTestHolder::Create(nullptr));
    TOwned<TTestHolder> two(TTestHolder::Create(nullptr));
    TTestItem* item = AddItem(one->Items(), "x");
    // Moves the object itself without a copy, so the pointer stays good and only the collection
    // that frees it changes.
    item->SetCollection(two->Items());
    EXPECT_EQ(one->Items()->Count(), 0);
    ASSERT_EQ(two->Items()->Count(), 1);
    EXPECT_EQ(two->Items()->Items(0), item);

    // A note cannot join a collection of items; it stays where it was.
    TTestNote* note = static_cast<TTestNote*>(item->Notes()->Add());
    EXPECT_THROW(note->SetCollection(one->Items()), EInvalidOperation);
    EXPECT_EQ(note->Collection(), nullptr);
    // The refused note is in no collection, so the test has to free it.
    note->Free();

    TOwned<TTestItem> loose(TTestItem::Create());
    EXPECT_EQ(loose->Collection(), nullptr);
    EXPECT_EQ(loose->Index(), -1);
    loose->SetIndex(3); // nothing to move in
    // Made with a collection, an item joins it once constructed.
    TTestItem* joined = TTestItem::Create(two->Items());
    EXPECT_EQ(joined->Index(), 1);

    // The item class must descend from TCollectionItem, and a component does not. Without an
    // argument, TCollectionItem itself is used.
    EXPECT_THROW(TCollection::Create(TTestHolder::StaticClass()), EInvalidOperation);
    TOwned<TCollection> plain(TCollection::Create());
    EXPECT_EQ(plain->ItemClass(), TCollectionItem::StaticClass());
    EXPECT_EQ(plain->Add()->Collection(), plain.get());
}

TEST(Collection, ChangesNotifyOnceInsideAnUpdate) {
    TOwned<TTestHolder> holder(TTestHolder::Create(nullptr));
    TTestItems* items = holder->Items();
    AddItem(items, "a");
    AddItem(items, "b");
    EXPECT_EQ(items->Log, (Strings{"added 0", "update all", "added 1", "update all"}));

    items->Log.clear();
    // Within an update, added and deleting are still logged at once. Only the update calls are
    // held back and merged into one.
    items->BeginUpdate();
    AddItem(items, "c");
    // IDs 0, 1, 2 become 1, 2, 0, so the Delete(0) that follows removes ID 1. The move leaves no
    // line of its own.
    items->Items(0)->SetIndex(2);
    items->Delete(0);
    items->BeginUpdate();
    items->EndUpdate(); // the inner end does not notify
    EXPECT_EQ(items->Log, (Strings{"added 2", "deleting 1"}));
    items->EndUpdate();
    EXPECT_EQ(items->Log, (Strings{"added 2", "deleting 1", "update all"}));
    items->EndUpdate(); // an unmatched end changes nothing
    EXPECT_EQ(items->Log.size(), 3u);

    items->Log.clear();
    items->Clear();
    // The remaining order is 2, 0, so Clear works from the last item to the first and sends one
    // update at the end.
    EXPECT_EQ(items->Log, (Strings{"deleting 0", "deleting 2", "update all"}));
    items->Log.clear();
    items->Clear(); // nothing to clear: no notification
    EXPECT_TRUE(items->Log.empty());
}

TEST(Collection, AssignCopiesItemsDeeplyAndNamePathsNameTheOwner) {
    TOwned<TTestHolder> source(TTestHolder::Create(nullptr));
    source->SetName("Source");
    TTestItem* a = AddItem(source->Items(), "a");
    a->FWidth = 7;
    a->FChannels = {TTestChannel(1), TTestChannel(16)};
    static_cast<TTestNote*>(a->Notes()->Add())->FText = "note";
    AddItem(source->Items(), "b");

    TOwned<TTestHolder> copy(TTestHolder::Create(nullptr));
    // This item must be gone after the copy, which shows that assigning replaces the contents and
    // does not append.
    AddItem(copy->Items(), "old");
    copy->SetItems(source->Items());
    EXPECT_EQ(Captions(copy->Items()), (Strings{"a", "b"}));
    TTestItem* copied = copy->Items()->Items(0);
    EXPECT_NE(copied, a);
    EXPECT_EQ(copied->FWidth, 7);
    EXPECT_EQ(copied->FChannels, a->FChannels);
    ASSERT_EQ(copied->Notes()->Count(), 1);
    EXPECT_EQ(static_cast<TTestNote*>(copied->Notes()->Items(0))->FText, "note");
    copy->SetItems(copy->Items()); // onto itself: unchanged
    EXPECT_EQ(copy->Items()->Count(), 2);

    // Items without their own Assign cannot be copied: the error names both classes.
    TOwned<TCollection> plain(TCollection::Create());
    plain->Add();
    // TTestItem::Assign does not recognise a plain TCollectionItem and passes it to the inherited
    // Assign, which throws.
    EXPECT_THROW(copy->Items()->Assign(plain.get()), EConvertError);

    EXPECT_EQ(source->Items()->PropName(), "Items");
    EXPECT_EQ(source->Items()->GetNamePath(), "Source.Items");
    EXPECT_EQ(source->Items()->Items(1)->GetNamePath(), "Source.Items[1]");
    EXPECT_EQ(a->DisplayName(), "a");
    // Without a caption, GetDisplayName falls back to the inherited name, here the class name.
    EXPECT_EQ(source->Items()->Add()->DisplayName(), "TTestItem");
    EXPECT_EQ(plain->GetNamePath(), "TCollection");
}
