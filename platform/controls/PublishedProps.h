// The published properties that most controls share, for the controls' property tables.
#pragma once

#include <initializer_list>
#include <vector>

#include "controls/Controls.h"

namespace kvr_detail {

// Properties by name from the shared set below, in the order given.
std::vector<TPropInfo> CommonProps(std::initializer_list<const char*> names);
// Appends props to list.
void AddProps(std::vector<TPropInfo>& list, std::vector<TPropInfo> props);

// The properties an edit shares with a memo (memo: the memo's cut of them), and a list box
// with a check-list box (CustomEdit.cpp, ListBox.cpp).
std::vector<TPropInfo> EditProps(bool memo);
std::vector<TPropInfo> ListProps(bool checkList);

} // namespace kvr_detail
