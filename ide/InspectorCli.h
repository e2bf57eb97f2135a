// kvride inspect, paint and set: the Object Inspector of components of a form file.
#pragma once

#include "Cli.h"

TCliCommand InspectCommand();
TCliCommand PaintCommand();
TCliCommand SetCommand();
