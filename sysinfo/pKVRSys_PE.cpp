/*
 * Edits a set property as a whole in a check-list dialog. Filling and reading back share one
 * mapping, row = ordinal - lowest, and the property is written only after OK.
 */
#include "pKVRSys_PE.h"

#include "pKVRSysCheckListDlg.h"

KVR_IMPLEMENT_DESIGN_CLASS(TKVRSysSetProperty, TKVRSetProperty) {}

TPropertyAttributes TKVRSysSetProperty::GetAttributes() {
    TPropertyAttributes attributes = inherited::GetAttributes();
    attributes.Include(paDialog);
    return attributes;
}

void TKVRSysSetProperty::Edit() {
    TOwned<TfrmKVRSysOptionsEditor> dialog(TfrmKVRSysOptionsEditor::Create(nullptr));
    const TTypeData* data = GetTypeData(FElementType);
    const int lowest = static_cast<int>(data->MinValue);
    const int highest = static_cast<int>(data->MaxValue);
    // Must come before the loops, which use the ordinal as an index into the bits.
    if (lowest < 0 || highest > 255)
        throw EPropertyError("The elements of the set type " + GetPropType()->Name +
                             " have ordinals outside 0 to 255");
    // The whole set, not its 32-bit ordinal form: elements above 31 are kept too.
    const TSetBits value = GetSetValueAt(0);
    // With ordinals 3 to 5, element 4 goes to row 1.
    for (int o = lowest; o <= highest; ++o) {
        dialog->lb->Items()->Add(GetEnumName(FElementType, o));
        if (value[static_cast<size_t>(o)]) dialog->lb->SetChecked(o - lowest, true);
    }
    if (dialog->ShowModal() != mrOk) return;
    // Starts empty, so an unchecked element drops out without being cleared.
    TSetBits result;
    for (int o = lowest; o <= highest; ++o)
        if (dialog->lb->Checked(o - lowest)) result.set(static_cast<size_t>(o));
    SetSetValue(result);
}
