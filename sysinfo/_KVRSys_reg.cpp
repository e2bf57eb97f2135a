#include "_KVRSys_reg.h"
