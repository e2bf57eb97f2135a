/*
 * Turns the stored editor switches into property editor registrations. Register takes one snapshot
 * of the switches and walks the table, passing over the rows whose switch is off. The rows hold
 * functions for types and classes, and these are called only when a row is registered. A switch
 * changed later has no effect until Register runs again.
 */
#include "options/_KVRRegDsgnEnh.h"

#include "controls/Controls.h"
#include "controls/Dialogs.h"
#include "controls/Forms.h"
#include "controls/Grids.h"
#include "controls/Menus.h"
#include "designintf/DsgnIntf.h"
#include "editors/pKVRGlobalEditors.h"
#include "editors/pKVROIEnh.h"

namespace KVRRegDsgnEnh {

// Built on the first call and then shared, so the returned reference stays valid. The hint row is
// narrowed to the Hint property of TControl descendants; it has its own switch and is registered
// even when the general string editor is off.
const std::vector<TEnhancement>& Enhancements() {
    // The brush editor's registration comes first: its switch is tested first.
    static const std::vector<TEnhancement> table = {
        {geoBrushEditor, &ClassTypeInfo<TBrush>, nullptr, "", &TKVRBrushProperty::StaticClass},
        {geoStringEditor, &TypeInfoString, nullptr, "", &TKVRStringProperty::StaticClass},
        {geoHintEditor, &TypeInfoString, &TControl::StaticClass, "Hint",
         &TKVRHintProperty::StaticClass},
        {geoCaptionEditor, &TypeInfoTCaption, nullptr, "", &TKVRStdCaptionProperty::StaticClass},
        {geoFontOI, &ClassTypeInfo<TFont>, nullptr, "", &TKVRFontProperty::StaticClass},
        {geoBooleanOI, &TypeInfo<ByteBool>, nullptr, "", &TKVRBoolProperty::StaticClass},
        {geoBooleanOI, &TypeInfo<bool>, nullptr, "", &TKVRBooleanProperty::StaticClass},
        {geoBooleanOI, &TypeInfo<LongBool>, nullptr, "", &TKVRBoolProperty::StaticClass},
        {geoBooleanOI, &TypeInfo<WordBool>, nullptr, "", &TKVRBoolProperty::StaticClass},
        {geoSetOI, &TypeInfo<TFontStyles>, nullptr, "", &TKVRSetProperty::StaticClass},
        {geoSetOI, &TypeInfo<TBorderIcons>, nullptr, "", &TKVRSetProperty::StaticClass},
        {geoSetOI, &TypeInfo<TMenuAnimation>, nullptr, "", &TKVRSetProperty::StaticClass},
        {geoSetOI, &TypeInfo<TAnchors>, nullptr, "", &TKVRSetProperty::StaticClass},
        {geoSetOI, &TypeInfo<TGridOptions>, nullptr, "", &TKVRSetProperty::StaticClass},
        {geoSetOI, &TypeInfo<TOpenOptions>, nullptr, "", &TKVRSetProperty::StaticClass},
        {geoSetOI, &TypeInfo<TFontDialogOptions>, nullptr, "", &TKVRSetProperty::StaticClass},
        {geoSetOI, &TypeInfo<TColorDialogOptions>, nullptr, "", &TKVRSetProperty::StaticClass},
        {geoSetOI, &TypeInfo<TPrintDialogOptions>, nullptr, "", &TKVRSetProperty::StaticClass},
        {geoSetOI, &TypeInfo<TFindOptions>, nullptr, "", &TKVRSetProperty::StaticClass},
    };
    return table;
}

void Register() {
    const TKVRDsgnGlobalEditorOptions options = KVRDsgnGetOptions();
    for (const TEnhancement& e : Enhancements()) {
        // One switch can govern several rows: mask 32 sets only geoBooleanOI and makes the four
        // boolean registrations, while mask 2 makes the caption one alone.
        if (!options.Contains(e.Option)) continue;
        RegisterPropertyEditor(e.PropertyType(), e.ComponentClass ? e.ComponentClass() : nullptr,
                               e.PropertyName, e.EditorClass());
    }
}

} // namespace KVRRegDsgnEnh
