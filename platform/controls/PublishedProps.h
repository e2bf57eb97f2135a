// The published properties that most controls share, for the controls' property tables.
#pragma once

// The platform's interface, seen by every library (packages hide their own by default).
#pragma GCC visibility push(default)

#include <initializer_list>
#include <vector>

#include "controls/Controls.h"

namespace kvr_detail {

// What a class's constructor gives the shared properties that differ between classes: a value
// equal to it is not written to form files.
struct TCommonDefaults {
    TColor Color = clWindow;
    bool ParentColor = true;
    bool TabStop = false;
};
// Controls that take input in a window of their own colour: edits, lists, views.
inline constexpr TCommonDefaults InputDefaults{clWindow, false, true};
// Buttons and boxes: the parent's colour, reached by Tab.
inline constexpr TCommonDefaults ButtonDefaults{clWindow, true, true};
// Bars along a form's edge: button-face coloured of their own, not reached by Tab.
inline constexpr TCommonDefaults BarDefaults{clBtnFace, false, false};

// Properties by name from the shared set below, in the order given.
std::vector<TPropInfo> CommonProps(std::initializer_list<const char*> names,
                                   const TCommonDefaults& defaults = {});
// Appends props to list.
void AddProps(std::vector<TPropInfo>& list, std::vector<TPropInfo> props);

// The properties an edit shares with a memo (memo: the memo's cut of them), and a list box
// with a check-list box (CustomEdit.cpp, ListBox.cpp).
// A memo's own properties go at their places among an edit's: Lines after ImeName, ScrollBars
// after ReadOnly, the rest after Visible.
struct TMemoProps {
    std::vector<TPropInfo> Lines, ScrollBars, Rest;
};
std::vector<TPropInfo> EditProps(const TMemoProps* memo);
std::vector<TPropInfo> ListProps(bool checkList);

} // namespace kvr_detail

#pragma GCC visibility pop
