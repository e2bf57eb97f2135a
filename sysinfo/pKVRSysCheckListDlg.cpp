#include "pKVRSysCheckListDlg.h"
