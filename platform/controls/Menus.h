// Menu types the Object Inspector meets on forms.
#pragma once

#include "rtti/TypInfo.h"

// The platform names the element type in the plural and the set in the singular.
KVR_ENUM(TMenuAnimations, maLeftToRight, maRightToLeft, maTopToBottom, maBottomToTop, maNone)
KVR_SET(TMenuAnimation, TMenuAnimations)
