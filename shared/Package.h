// The package kvrshared: its entry point and the start-up records of its units, which
// packages that use these units list in their own initialization order.
#pragma once

// The package's interface: seen by the packages and programs built on it.
#pragma GCC visibility push(default)

#include "rtl/SysInit.h"

#define KVR_SHARED_UNIT(Name) extern __attribute__((visibility("default"))) TUnitInfo KvrUnit_##Name

KVR_SHARED_UNIT(pKVRSpinEdit);
KVR_SHARED_UNIT(pKVRImageBox);
KVR_SHARED_UNIT(pKVRColorBox);
KVR_SHARED_UNIT(pKVRDsgnCategories);
KVR_SHARED_UNIT(pKVRCom70);
KVR_SHARED_UNIT(pKVRCst);
KVR_SHARED_UNIT(KVRCPGetBase);
KVR_SHARED_UNIT(KVRRegDsgnEnh); // the unit _KVRRegDsgnEnh
KVR_SHARED_UNIT(pKVRGlobalEditors);
KVR_SHARED_UNIT(pKVROIEnh);
KVR_SHARED_UNIT(pKVRComAboutDlg);
KVR_SHARED_UNIT(pKVRURLLabel);

#undef KVR_SHARED_UNIT

#pragma GCC visibility pop
