#include "pKVRSysViewDlg.h"
