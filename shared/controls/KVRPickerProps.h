// The inherited properties that the colour box and the image pickers publish, in their order.
#pragma once

#include <vector>

#include "rtti/TypInfo.h"

enum class TKVRPickerKind { ComboBox, ListBox };

// The list box publishes the same as the combo box less DropDownCount, OnChange and
// OnDropDown.
std::vector<TPropInfo> KVRPickerInheritedProps(TKVRPickerKind kind);
