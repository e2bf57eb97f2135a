// A test package: units that count their start-ups, and one registration of every kind.
#pragma once

#include "rtl/SysInit.h"

extern KVR_SHARED TUnitInfo KvrUnit_TestBaseCounted;

extern "C" {
// How often the counted unit's initialization and finalization have run.
KVR_SHARED int KvrTestBaseInitCalls();
KVR_SHARED int KvrTestBaseFiniCalls();
// Raises from inside the package: 0 a platform exception (EConvertError), 1 one of the
// package's own classes derived from Exception.
KVR_SHARED void KvrTestBaseRaise(int kind);
// Whether the object is one of the package's test components (a dynamic_cast in the package).
KVR_SHARED bool KvrTestBaseIsOwnComponent(TObject* object);
}
