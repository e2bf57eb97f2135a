/*
 * Keeps the items in one vector of records and reports each change through OnItemsChange after the
 * vector has been altered, so a listener reads the new state. Sorting is a property of adding, not
 * of the list: Add, AddBatch and AddFrom place items in order when FSorted is set, while Insert,
 * Put and Exchange can break that order. The bulk paths therefore check InOrder before merging and
 * otherwise fall back to the base class. The message helpers answer a bad index with the control's
 * error value instead of going through CheckIndex.
 */
#include "controls/ItemStrings.h"

#include <algorithm>
#include <cstring>

namespace kvr_detail {

KVR_IMPLEMENT_CLASS(TItemStrings, TStrings) {}

// Callers index FItems right after this, so Error must not return.
void TItemStrings::CheckIndex(int index) const {
    if (!ValidIndex(index)) Error("List index out of bounds", index);
}

std::string TItemStrings::Get(int index) const {
    CheckIndex(index);
    return FItems[static_cast<size_t>(index)].Text;
}

TObject* TItemStrings::GetObject(int index) const {
    CheckIndex(index);
    return FItems[static_cast<size_t>(index)].Object;
}

// Hands out the record itself: writes through it notify nobody, and the reference dies when the
// vector is next reallocated.
TItemRecord& TItemStrings::Item(int index) {
    CheckIndex(index);
    return FItems[static_cast<size_t>(index)];
}

const TItemRecord& TItemStrings::Item(int index) const {
    CheckIndex(index);
    return FItems[static_cast<size_t>(index)];
}

void TItemStrings::Put(int index, const std::string& s) {
    CheckIndex(index);
    // The platform's list controls replace an item by deleting and inserting it, keeping its
    // object.
    TItemRecord& item = FItems[static_cast<size_t>(index)];
    item.Text = s;
    // New text needs measuring again, and 0 means not yet measured. Check state, selection and the
    // object stay with the record.
    item.Height = 0;
    Notify(TItemsChange::Changed, index);
}

void TItemStrings::PutObject(int index, TObject* object) {
    CheckIndex(index);
    FItems[static_cast<size_t>(index)].Object = object;
    Notify(TItemsChange::Changed, index);
}

// A binary search, valid only while the items are in order. upper_bound lands after equal texts:
// "b" into a, b, b, c gives 3.
int TItemStrings::SortedIndex(const std::string& s) const {
    auto it = std::upper_bound(FItems.begin(), FItems.end(), s,
                               [this](const std::string& v, const TItemRecord& item) {
                                   return CompareStrings(v, item.Text) < 0;
                               });
    return static_cast<int>(it - FItems.begin());
}

void TItemStrings::Insert(int index, const std::string& s) {
    // Unlike CheckIndex this accepts Count(), which appends.
    if (index < 0 || index > Count()) Error("List index out of bounds", index);
    TItemRecord item;
    item.Text = s;
    FItems.insert(FItems.begin() + index, item);
    Notify(TItemsChange::Inserted, index);
}

int TItemStrings::Add(const std::string& s) {
    int index = FSorted ? SortedIndex(s) : Count();
    Insert(index, s);
    return index;
}

void TItemStrings::AddBatch(const TPackedStrings& strings) {
    const size_t count = strings.Count();
    if (count == 0) return;
    // Items put out of order by Insert or Put: each new one goes where Add would put it.
    if (FSorted && !InOrder()) return TStrings::AddBatch(strings);
    if (!FSorted) {
        const size_t first = FItems.size();
        const size_t needed = first + count;
        // Reserving just what is needed would reallocate on every small batch. Doubling keeps
        // growth geometric: 100 items in a capacity of 100 plus one more reserve 200.
        if (needed > FItems.capacity()) FItems.reserve(std::max(needed, 2 * FItems.capacity()));
        for (size_t i = 0; i < count; ++i)
            FItems.emplace_back().Text = strings[i];
        // Notified only once the batch is complete, so at the first Inserted the listener already
        // sees the final Count().
        for (size_t i = first; i < FItems.size(); ++i)
            Notify(TItemsChange::Inserted, static_cast<int>(i));
        return;
    }
    std::vector<TItemRecord> added(count);
    for (size_t i = 0; i < count; ++i)
        added[i].Text = strings[i];
    MergeSorted(std::move(added));
}

bool TItemStrings::Before(const TItemRecord& a, const TItemRecord& b) const {
    return CompareStrings(a.Text, b.Text) < 0;
}

bool TItemStrings::InOrder() const {
    return std::is_sorted(
        FItems.begin(), FItems.end(),
        [this](const TItemRecord& a, const TItemRecord& b) { return Before(a, b); });
}

void TItemStrings::AddFrom(const TStrings* strings) {
    // Into sorted items: one merge, not a search and an insertion each.
    if (!FSorted || !InOrder()) return TStrings::AddFrom(strings);
    const int count = strings->Count();
    // Copied out before FItems is touched, so in this path the source may even be this same list.
    std::vector<TItemRecord> added(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        added[static_cast<size_t>(i)].Text = strings->Get(i);
        added[static_cast<size_t>(i)].Object = strings->GetObject(i);
    }
    MergeSorted(std::move(added));
}

// A new item goes after the items equal to it, old and new, as each Add in turn would place
// it; the control hears of each at its final index, in order.
void TItemStrings::MergeSorted(std::vector<TItemRecord> added) {
    auto sortedByText = [this](const TItemRecord& a, const TItemRecord& b) { return Before(a, b); };
    const size_t count = added.size();
    if (count == 0) return;
    std::stable_sort(added.begin(), added.end(), sortedByText);
    std::vector<TItemRecord> merged;
    merged.reserve(FItems.size() + count);
    std::vector<int> at;
    at.reserve(count);
    size_t i = 0, j = 0;
    while (i < FItems.size() || j < count) {
        // The comparison is strict, so on a tie the old item goes first. Old b, d with new d, a, b
        // (sorted to a, b, d) merge to a, b, b, d, d, and the new ones land at 0, 2 and 4.
        if (j < count && (i == FItems.size() || sortedByText(added[j], FItems[i]))) {
            at.push_back(static_cast<int>(merged.size()));
            merged.push_back(std::move(added[j++]));
        } else {
            merged.push_back(std::move(FItems[i++]));
        }
    }
    // The swap must precede the notifications, since the merge has moved the records out of
    // FItems. The indexes rise, so a control inserting one row per call finds each in range.
    FItems.swap(merged);
    for (int index : at)
        Notify(TItemsChange::Inserted, index);
}

void TItemStrings::Delete(int index) {
    CheckIndex(index);
    FItems.erase(FItems.begin() + index);
    // The record is already gone, so the index now names the item that followed, or none if it was
    // the last.
    Notify(TItemsChange::Deleted, index);
}

void TItemStrings::Clear() {
    FItems.clear();
    Notify(TItemsChange::Cleared, -1);
}

void TItemStrings::Exchange(int index1, int index2) {
    CheckIndex(index1);
    CheckIndex(index2);
    // Whole records change places, so object, check state and selection travel with the text.
    std::swap(FItems[static_cast<size_t>(index1)], FItems[static_cast<size_t>(index2)]);
    Notify(TItemsChange::Changed, index1);
    Notify(TItemsChange::Changed, index2);
}

void TItemStrings::SetSorted(bool sorted) {
    if (FSorted == sorted) return;
    FSorted = sorted;
    // Switching sorting off leaves the items where they are, so there is nothing to report.
    if (!sorted) return;
    std::stable_sort(FItems.begin(), FItems.end(),
                     [this](const TItemRecord& a, const TItemRecord& b) { return Before(a, b); });
    // An index of -1 stands for the list as a whole, as it does for Cleared and the update
    // notices.
    Notify(TItemsChange::Changed, -1);
}

void TItemStrings::SetUpdateState(bool updating) {
    Notify(updating ? TItemsChange::BeginUpdate : TItemsChange::EndUpdate, -1);
}

LRESULT TItemStrings::TextMessage(WPARAM index, LPARAM buffer, LRESULT error) const {
    int i = static_cast<int>(index);
    if (!ValidIndex(i) || !buffer) return error;
    const std::string s = Get(i);
    // Copies the terminating zero too but leaves it out of the result: "abc" writes 4 bytes and
    // returns 3. No buffer size comes with the message, so the caller must provide
    // TextLengthMessage plus one.
    std::memcpy(reinterpret_cast<char*>(buffer), s.c_str(), s.size() + 1);
    return static_cast<LRESULT>(s.size());
}

LRESULT TItemStrings::TextLengthMessage(WPARAM index, LRESULT error) const {
    int i = static_cast<int>(index);
    return ValidIndex(i) ? static_cast<LRESULT>(Get(i).size()) : error;
}

LRESULT TItemStrings::DataMessage(WPARAM index, LRESULT error) const {
    int i = static_cast<int>(index);
    return ValidIndex(i) ? reinterpret_cast<LRESULT>(GetObject(i)) : error;
}

LRESULT TItemStrings::SetDataMessage(WPARAM index, LPARAM data, LRESULT error) {
    int i = static_cast<int>(index);
    if (!ValidIndex(i)) return error;
    // Going through PutObject means the control also gets a Changed notice.
    PutObject(i, reinterpret_cast<TObject*>(data));
    return 0;
}

} // namespace kvr_detail
