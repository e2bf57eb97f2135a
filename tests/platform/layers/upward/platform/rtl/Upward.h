// A run-time library header that reaches up into the controls: the layer check refuses it.
#pragma once

#include "controls/Controls.h"
#include "rtl/System.h"
