// The seven editor switches of the package, their registry value and the routines that read
// and convert it.
#pragma once

// The package's interface: seen by the packages and programs built on it.
#pragma GCC visibility push(default)

#include <cstdint>

#include "classes/Resources.h"
#include "rtti/TypInfo.h"

class TPicture;

KVR_ENUM(TKVRDsgnGlobalEditorOption, geoBrushEditor, geoCaptionEditor, geoHintEditor,
         geoStringEditor, geoFontOI, geoBooleanOI, geoSetOI)
KVR_SET(TKVRDsgnGlobalEditorOptions, TKVRDsgnGlobalEditorOption)

// Where the switches are stored: an integer mask, bit n = the switch of ordinal n.
inline constexpr const char* KVRDsgnOptionsKey = "SOFTWARE\\Tarvique\\Brixo 2003";
inline constexpr const char* KVRDsgnOptionsSection = "Shared";
inline constexpr const char* KVRDsgnOptionsValue = "EditorOptions";
inline constexpr int32_t KVRDsgnOptionsDefault = 127; // all on, when nothing is stored

// The switches as the registry holds them now (read afresh on every call); a registry error
// passes to the caller.
TKVRDsgnGlobalEditorOptions KVRDsgnGetOptions();
// Bits 0 to 6 of the mask; the others are ignored.
TKVRDsgnGlobalEditorOptions KVRDsgnIntToOptions(int32_t mask);
// 0 to 127.
int32_t KVRDsgnOptionsToInt(const TKVRDsgnGlobalEditorOptions& options);

// Loads the JPEG resource of that name of the module into the picture.
void KVRDsgnGetJPEGResource(HMODULE instance, const std::string& resourceName, TPicture* picture);

#pragma GCC visibility pop
