// Grid types the Object Inspector meets on forms.
#pragma once

#include "rtti/TypInfo.h"

KVR_ENUM(TGridOption, goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect,
         goDrawFocusSelected, goRowSizing, goColSizing, goRowMoving, goColMoving, goEditing, goTabs,
         goRowSelect, goAlwaysShowEditor, goThumbTracking)
KVR_SET(TGridOptions, TGridOption)
