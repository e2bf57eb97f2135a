// The option sets of the platform's common dialogs, with their type records (the Object
// Inspector and property editors of other packages work from them).
#pragma once

// The platform's interface, seen by every library (packages hide their own by default).
#pragma GCC visibility push(default)

#include "rtti/TypInfo.h"

KVR_ENUM(TColorDialogOption, cdFullOpen, cdPreventFullOpen, cdShowHelp, cdSolidColor, cdAnyColor)
KVR_SET(TColorDialogOptions, TColorDialogOption)

KVR_ENUM(TOpenOption, ofReadOnly, ofOverwritePrompt, ofHideReadOnly, ofNoChangeDir, ofShowHelp,
         ofNoValidate, ofAllowMultiSelect, ofExtensionDifferent, ofPathMustExist, ofFileMustExist,
         ofCreatePrompt, ofShareAware, ofNoReadOnlyReturn, ofNoTestFileCreate, ofNoNetworkButton,
         ofNoLongNames, ofOldStyleDialog, ofNoDereferenceLinks, ofEnableIncludeNotify,
         ofEnableSizing)
KVR_SET(TOpenOptions, TOpenOption)

KVR_ENUM(TFontDialogOption, fdAnsiOnly, fdTrueTypeOnly, fdEffects, fdFixedPitchOnly,
         fdForceFontExist, fdNoFaceSel, fdNoOEMFonts, fdNoSimulations, fdNoSizeSel, fdNoStyleSel,
         fdNoVectorFonts, fdShowHelp, fdWysiwyg, fdLimitSize, fdScalableOnly, fdApplyButton)
KVR_SET(TFontDialogOptions, TFontDialogOption)
KVR_ENUM(TFontDialogDevice, fdScreen, fdPrinter, fdBoth)

KVR_ENUM(TPrintDialogOption, poPrintToFile, poPageNums, poSelection, poWarning, poHelp,
         poDisablePrintToFile)
KVR_SET(TPrintDialogOptions, TPrintDialogOption)

KVR_ENUM(TFindOption, frDown, frFindNext, frHideMatchCase, frHideWholeWord, frHideUpDown,
         frMatchCase, frDisableMatchCase, frDisableUpDown, frDisableWholeWord, frReplace,
         frReplaceAll, frWholeWord, frShowHelp)
KVR_SET(TFindOptions, TFindOption)

#pragma GCC visibility pop
