#include "pKVRSys_PE.h"
