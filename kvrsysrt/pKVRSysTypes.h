// The enumerations and set types of the system-information pack. Each set's elements name what
// a component shows, or a capability it reports; sets that select rows are the components'
// `DisplayInfos` (and the locale's three), read-only ones describe what the machine offers.
#pragma once

// The package's interface: seen by the packages and programs built on it.
#pragma GCC visibility push(default)

#include "rtti/TypInfo.h"

// Rows of TKVRSysMouseObject.
KVR_ENUM(TKVRSysMouseDisplayInfo, msiPresent, msiDeviceCount, msiDevices, msiWheel)
KVR_SET(TKVRSysMouseDisplayInfos, TKVRSysMouseDisplayInfo)

KVR_ENUM(TKVRSysTimeZoneDisplayInfo, tziName, tziStandardName, tziDaylightName, tziBias,
         tziDaylightBias, tziDaylightActive)
KVR_SET(TKVRSysTimeZoneDisplayInfos, TKVRSysTimeZoneDisplayInfo)

KVR_ENUM(TKVRSysProcessorDisplayInfo, pdiVendor, pdiModel, pdiArchitecture, pdiCount, pdiOnline,
         pdiSpeed, pdiMaxSpeed, pdiCache, pdiFeatures)
KVR_SET(TKVRSysProcessorDisplayInfos, TKVRSysProcessorDisplayInfo)

KVR_ENUM(TKVRSysPrinterDisplayInfo, pniName, pniInfo, pniLocation, pniDevice, pniState, pniDefault)
KVR_SET(TKVRSysPrinterDisplayInfos, TKVRSysPrinterDisplayInfo)

KVR_ENUM(TKVRSysPowerStatusDisplayInfo, psiACLine, psiBatteryFlags, psiBatteryLifePercent,
         psiBatteryStatus, psiBatteryCount)
KVR_SET(TKVRSysPowerStatusDisplayInfos, TKVRSysPowerStatusDisplayInfo)

KVR_ENUM(TKVRSysModemDisplayInfo, mmiPort, mmiDriver, mmiDevice)
KVR_SET(TKVRSysModemDisplayInfos, TKVRSysModemDisplayInfo)

KVR_ENUM(TKVRSysMemoryDisplayInfo, mdiTotalPhys, mdiAvailPhys, mdiFreePhys, mdiBuffers, mdiCached,
         mdiTotalSwap, mdiFreeSwap, mdiMemoryLoad)
KVR_SET(TKVRSysMemoryDisplayInfos, TKVRSysMemoryDisplayInfo)

KVR_ENUM(TKVRSysLocaleCurrencyInfo, lciSymbol, lciIntlSymbol, lciDecimalSeparator,
         lciThousandSeparator, lciDigits, lciPositiveSign, lciNegativeSign)
KVR_SET(TKVRSysLocaleCurrencyInfos, TKVRSysLocaleCurrencyInfo)

KVR_ENUM(TKVRSysLocaleDateTimeInfo, ldiDateFormat, ldiTimeFormat, ldiDateTimeFormat, ldiAmPm,
         ldiDayNames, ldiMonthNames)
KVR_SET(TKVRSysLocaleDateTimeInfos, TKVRSysLocaleDateTimeInfo)

KVR_ENUM(TKVRSysLocaleNumberInfo, lniDecimalSeparator, lniThousandSeparator, lniGrouping)
KVR_SET(TKVRSysLocaleNumberInfos, TKVRSysLocaleNumberInfo)

KVR_ENUM(TKVRSysKeyboardDisplayInfo, kdiPresent, kdiDeviceCount, kdiDevices, kdiLeds)
KVR_SET(TKVRSysKeyboardDisplayInfos, TKVRSysKeyboardDisplayInfo)

KVR_ENUM(TKVRSysInternetDisplayInfo, idiConnected, idiGateway, idiNameServers, idiDomain, idiSearch,
         idiProxy)
KVR_SET(TKVRSysInternetDisplayInfos, TKVRSysInternetDisplayInfo)

// The columns the event views show.
KVR_ENUM(TKVRSysEventDlgOption, edoTime, edoHost, edoSource, edoMessage)
KVR_SET(TKVRSysEventDlgOptions, TKVRSysEventDlgOption)

KVR_ENUM(TKVRSysDisplayDisplayInfo, ddiWidth, ddiHeight, ddiPixelsPerInch, ddiColorDepth)
KVR_SET(TKVRSysDisplayDisplayInfos, TKVRSysDisplayDisplayInfo)

KVR_ENUM(TKVRSysWindowsDisplayInfo, wdiName, wdiVersion, wdiID, wdiKernel, wdiKernelVersion,
         wdiMachine, wdiProductSuites, wdiHomeURL)
KVR_SET(TKVRSysWindowsDisplayInfos, TKVRSysWindowsDisplayInfo)

KVR_ENUM(TKVRSysSystemInfoDisplayInfo, sdiComputerName, sdiUserName, sdiOperatingSystem, sdiKernel,
         sdiMachine, sdiUptime)
KVR_SET(TKVRSysSystemInfoDisplayInfos, TKVRSysSystemInfoDisplayInfo)

// What the power supply reports of the batteries.
KVR_ENUM(TKVRBatteryFlag, bfHigh, bfLow, bfCritical, bfCharging, bfNoBattery, bfUnknown)
KVR_SET(TKVRBatteryFlags, TKVRBatteryFlag)

// The network enumerator's settings (each one byte).
KVR_ENUM(TKVRSysNetResourceType, nrtAny, nrtDisk, nrtPrint)
KVR_ENUM(TKVRSysNetScope, nsConnected, nsGlobalNet, nsRemembered)
KVR_ENUM(TKVRSysNetUsage, nuConnectable, nuContainer)
KVR_SET(TKVRSysNetUsages, TKVRSysNetUsage)

// Joystick axes and hat, from the input device's absolute-axis bits.
KVR_ENUM(TKVRjoyCap, jcHasZ, jcHasR, jcHasU, jcHasV, jcHasPOV)
KVR_SET(TKVRjoyCaps, TKVRjoyCap)

KVR_ENUM(TKVRmidiOutSupport, mosVolume, mosLRVolume, mosCache, mosStream)
KVR_SET(TKVRmidiOutSupports, TKVRmidiOutSupport)

KVR_ENUM(TKVRwaveOutSupport, wosPitch, wosPlaybackRate, wosVolume, wosLRVolume, wosSync,
         wosSampleAccurate)
KVR_SET(TKVRwaveOutSupports, TKVRwaveOutSupport)

// MIDI channels, numbered 1 to 16.
KVR_SUBRANGE(TKVRMIDIChannel, 1, 16)
KVR_SET(TKVRMIDIChannels, TKVRMIDIChannel)

// Sample rate (1 = 11.025 kHz, 2 = 22.05 kHz, 4 = 44.1 kHz), mono or stereo, 8 or 16 bits.
KVR_ENUM(TKVRwaveFormat, wf1M08, wf1S08, wf1M16, wf1S16, wf2M08, wf2S08, wf2M16, wf2S16, wf4M08,
         wf4S08, wf4M16, wf4S16)
KVR_SET(TKVRwaveFormats, TKVRwaveFormat)

// Font kinds, as fontconfig describes a face.
KVR_ENUM(TtmFlag, tmfFixedPitch, tmfScalable, tmfTrueType, tmfBitmap)
KVR_SET(TtmFlags, TtmFlag)

// Mount options of a file system.
KVR_ENUM(TKVRSysFileSystemOption, fsoReadOnly, fsoNoSuid, fsoNoDev, fsoNoExec, fsoSynchronous,
         fsoNoAtime)
KVR_SET(TKVRSysFileSystemOptions, TKVRSysFileSystemOption)

// The variants os-release names (VARIANT_ID).
KVR_ENUM(TKVRSysProductSuite, spsServer, spsWorkstation, spsDesktop, spsContainer, spsEmbedded,
         spsCloud)
KVR_SET(TKVRSysProductSuites, TKVRSysProductSuite)

#pragma GCC visibility pop
