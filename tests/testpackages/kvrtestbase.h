// A test package: units that count their start-ups, and one registration of every kind.
#pragma once

#include "rtl/SysInit.h"

extern __attribute__((visibility("default"))) TUnitInfo KvrUnit_TestBaseCounted;

extern "C" {
// How often the counted unit's initialization and finalization have run.
__attribute__((visibility("default"))) int KvrTestBaseInitCalls();
__attribute__((visibility("default"))) int KvrTestBaseFiniCalls();
}
