// The item storage of list boxes and combo boxes: the strings, their objects and per-item
// state (check state, enabled, measured height, multi-selection), held by the control so that
// they live through a re-creation of its window. `Items` of those controls is this list.
#pragma once

// The platform's interface, seen by every library (packages hide their own by default).
#pragma GCC visibility push(default)

#include <functional>
#include <string>
#include <vector>

#include "classes/Strings.h"
#include "controls/WinManager.h"

namespace kvr_detail {

enum class TItemsChange { Inserted, Deleted, Cleared, Changed, BeginUpdate, EndUpdate };

struct TItemRecord {
    std::string Text;
    TObject* Object = nullptr;
    int State = 0;       // check state of check-list items (0 unchecked, 1 checked, 2 grayed)
    bool Enabled = true; // check-list items
    bool Selected = false;
    bool Header = false; // check-list header rows
    int Height = 0;      // measured height of variable owner-draw items, 0 until measured
};

class TItemStrings : public TStrings {
    KVR_CLASS(TItemStrings, TStrings)
public:
    int Count() const override { return static_cast<int>(FItems.size()); }
    std::string Get(int index) const override;
    TObject* GetObject(int index) const override;
    void Put(int index, const std::string& s) override;
    void PutObject(int index, TObject* object) override;
    void Insert(int index, const std::string& s) override;
    void Delete(int index) override;
    void Clear() override;
    int Add(const std::string& s) override;
    void Exchange(int index1, int index2) override;

    bool Sorted() const { return FSorted; }
    void SetSorted(bool sorted);

    TItemRecord& Item(int index);
    const TItemRecord& Item(int index) const;
    bool ValidIndex(int index) const { return index >= 0 && index < Count(); }

    // What list and combo boxes both answer to their item messages (LB_GETTEXT and
    // CB_GETLBTEXT, ...); `error` is the control's LB_ERR or CB_ERR.
    LRESULT TextMessage(WPARAM index, LPARAM buffer, LRESULT error) const;
    LRESULT TextLengthMessage(WPARAM index, LRESULT error) const;
    LRESULT DataMessage(WPARAM index, LRESULT error) const;
    LRESULT SetDataMessage(WPARAM index, LPARAM data, LRESULT error);

    // The control hears of every change: (kind, index).
    std::function<void(TItemsChange, int)> OnItemsChange;

protected:
    void SetUpdateState(bool updating) override;
    void AddBatch(const TPackedStrings& strings) override;
    void AddFrom(const TStrings* strings) override;

private:
    void Notify(TItemsChange change, int index) {
        if (OnItemsChange) OnItemsChange(change, index);
    }
    void CheckIndex(int index) const;
    int SortedIndex(const std::string& s) const;
    bool Before(const TItemRecord& a, const TItemRecord& b) const; // by text, as sorted
    // The items are in the order of their texts (Insert and Put may have broken it).
    bool InOrder() const;
    void MergeSorted(std::vector<TItemRecord> added);

    std::vector<TItemRecord> FItems;
    bool FSorted = false;
};

} // namespace kvr_detail

#pragma GCC visibility pop
