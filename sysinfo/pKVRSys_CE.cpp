#include "pKVRSys_CE.h"
