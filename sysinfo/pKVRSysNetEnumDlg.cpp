#include "pKVRSysNetEnumDlg.h"
