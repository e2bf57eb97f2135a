// The package kvrsysrt: the system-information components, their views, and its entry point.
//
// Layout, one header/source pair per unit:
//   pKVRSysTypes.h     the enumerations and set types (display sets, capability sets, the
//                      network enumerator's settings)
//   pKVRSysBase.h      TKVRSysAboutVar, TKVRSysBaseComponent (Refresh, GetInfo: name/value rows
//                      in groups), the root folder the components read under, EKVRSysError
//   pKVRSysSystem.h    TKVRSysSystemInfo, TKVRSysWindows(Object), TKVRSysTimeZone(Object),
//                      TKVRSysLocale(Object)
//   pKVRSysHardware.h  TKVRSysMouse(Object), TKVRSysKeyboard(Object), TKVRSysDisplay(Object),
//                      TKVRSysPowerStatus(Object), TKVRSysProcessor(Object),
//                      TKVRSysMemory(Object), TKVRSysMultimedia, TKVRSysModem, TKVRSysPrinters
//   pKVRSysSoftware.h  TKVRSysDrive, TKVRSysDrives, TKVRSysUninstall, TKVRSysFonts,
//                      TKVRSysFileAssoc, TKVRSysLog, TKVRSysEventLog
//   pKVRSysNet.h       TKVRSysInternet(Object), TKVRSysNetwork, TKVRSysNetworkEnumerator
//   pKVRSysViews.h     TKVRSysInfoListView, TKVRSysInfoTreeView, TKVRSysNetTreeView,
//                      TKVRSysEventListView
//   pKVRSysParse.h     the bounded parsers of system text
// A `...Object` class is the ancestor of its component and holds the component's display sets.
#pragma once

// The package's interface: seen by the packages and programs built on it.
#pragma GCC visibility push(default)

#include <vector>

#include "rtl/SysInit.h"

// The 27 component classes in palette order.
const std::vector<TClass>& KVRSysComponentClasses();

// The export KVRSysReadInfo of the entry point record (what `kvride sysinfo` calls): reads one
// information component (a class name) or every one of them (nullptr or ""), in palette order,
// under the root folder (nullptr or "": "/"), and hands each row to `row` with error nullptr; a
// component that could not read gives one call with group, name and value nullptr and the error.
// Returns 0, or 1 when the class is not one of the pack's information components (no call is made
// then).
using TKVRSysRowProc = void (*)(void* context, const char* className, const char* group,
                                const char* name, const char* value, const char* error);
extern "C" int KVRSysReadInfo(const char* className, const char* root, TKVRSysRowProc row,
                              void* context);

#pragma GCC visibility pop
