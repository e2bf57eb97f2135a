// What the colour box and the image pickers share: the inherited properties they publish, in
// their order, and the update bracket around refilling their items.
#pragma once

// The package's interface: seen by the packages and programs built on it.
#pragma GCC visibility push(default)

#include <vector>

#include "classes/Classes.h"
#include "rtti/TypInfo.h"

enum class TKVRPickerKind { ComboBox, ListBox };

// The list box publishes the same as the combo box less DropDownCount, OnChange and
// OnDropDown.
std::vector<TPropInfo> KVRPickerInheritedProps(TKVRPickerKind kind);

// BeginUpdate of the items now, EndUpdate when the scope ends (also when an exception passes).
class TKVRItemsUpdate {
public:
    explicit TKVRItemsUpdate(TStrings* items) : FItems(items) { FItems->BeginUpdate(); }
    ~TKVRItemsUpdate() { FItems->EndUpdate(); }
    TKVRItemsUpdate(const TKVRItemsUpdate&) = delete;
    TKVRItemsUpdate& operator=(const TKVRItemsUpdate&) = delete;

private:
    TStrings* FItems;
};

#pragma GCC visibility pop
