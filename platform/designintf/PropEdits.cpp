/*
 * Editors that turn published properties into text and back for a design host, each holding one
 * entry (instance plus property descriptor) per selected object. GetComponentProperties finds the
 * properties a selection shares, gets a class from GetEditorClass, where an installed resolver
 * goes before the defaults by type kind, fills the entries, calls Initialize and hands the editor
 * to the callback. From then on values are shown from the first entry, while a new value is
 * written to all entries and reported to the designer through Modified. Dialogs come from a
 * replaceable table shared by the editors.
 */
#include "designintf/PropEdits.h"

#include "classes/Reader.h"
#include "controls/Menus.h"
#include "designintf/PropEditDialogs.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

KVR_IMPLEMENT_DESIGN_CLASS(TPropertyEditor, TObject) {}
KVR_IMPLEMENT_DESIGN_CLASS(TOrdinalProperty, TPropertyEditor) {}
KVR_IMPLEMENT_DESIGN_CLASS(TIntegerProperty, TOrdinalProperty) {}
KVR_IMPLEMENT_DESIGN_CLASS(TCharProperty, TOrdinalProperty) {}
KVR_IMPLEMENT_DESIGN_CLASS(TEnumProperty, TOrdinalProperty) {}
KVR_IMPLEMENT_DESIGN_CLASS(TBoolProperty, TOrdinalProperty) {}
KVR_IMPLEMENT_DESIGN_CLASS(TFloatProperty, TPropertyEditor) {}
KVR_IMPLEMENT_DESIGN_CLASS(TStringProperty, TPropertyEditor) {}
KVR_IMPLEMENT_DESIGN_CLASS(TCaptionProperty, TStringProperty) {}
KVR_IMPLEMENT_DESIGN_CLASS(TComponentNameProperty, TStringProperty) {}
KVR_IMPLEMENT_DESIGN_CLASS(TSetProperty, TOrdinalProperty) {}
KVR_IMPLEMENT_DESIGN_CLASS(TSetElementProperty, TPropertyEditor) {}
KVR_IMPLEMENT_DESIGN_CLASS(TClassProperty, TPropertyEditor) {}
KVR_IMPLEMENT_DESIGN_CLASS(TComponentProperty, TPropertyEditor) {}
KVR_IMPLEMENT_DESIGN_CLASS(TMethodProperty, TPropertyEditor) {}
KVR_IMPLEMENT_DESIGN_CLASS(TColorProperty, TIntegerProperty) {}
KVR_IMPLEMENT_DESIGN_CLASS(TCursorProperty, TIntegerProperty) {}
KVR_IMPLEMENT_DESIGN_CLASS(TFontCharsetProperty, TIntegerProperty) {}
KVR_IMPLEMENT_DESIGN_CLASS(TFontProperty, TClassProperty) {}
KVR_IMPLEMENT_DESIGN_CLASS(TGraphicProperty, TClassProperty) {}
KVR_IMPLEMENT_DESIGN_CLASS(TPictureProperty, TClassProperty) {}

namespace {
// Marked noreturn so that callers can use it as the last branch of a choice without giving their
// variables a value there.
[[noreturn]] void InvalidValue() {
    throw EPropertyError("Invalid property value");
}

// Tries the 32-bit conversion first, so whatever notation TryStrToInt accepts keeps working, and
// falls back to strtoll for larger numbers. "3000000000" passes through the fallback; "12x" fails
// because end stops at the x, and a number beyond 64 bits fails through errno. On failure value is
// left unchanged.
bool ParseInt64(const std::string& text, int64_t& value) {
    int32_t small = 0;
    if (TryStrToInt(text, small)) {
        value = small;
        return true;
    }
    // Beyond 32 bits (Cardinal, Int64): plain decimal only.
    if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '-'))
        return false;
    // errno has to be cleared beforehand, since strtoll sets it on overflow but never resets it;
    // an older error would otherwise reject a good number.
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || end == text.c_str() || *end != '\0') return false;
    value = v;
    return true;
}

TPropertyAttributes Attrs(std::initializer_list<TPropertyAttribute> a) {
    return TPropertyAttributes(a);
}
} // namespace

// ---- TPropertyEditor

TPropertyEditor::TPropertyEditor(IFormDesigner* designer, int propCount)
    : FDesigner(designer), FPropList(static_cast<size_t>(std::max(propCount, 0))) {}

// The base class can't compare values of an unknown type, so it claims equality only for a single
// object. GetVisualValue then shows a blank for a larger selection until a subclass overrides
// this.
bool TPropertyEditor::AllEqual() {
    return PropCount() == 1;
}

// Steps to the next value of the list, in the same order the host shows when paSortList is set,
// and wraps at the end. With False and True and the current value True, i is 1 and next becomes (1
// + 1) % 2 = 0, so False is set. A current value that isn't in the list leads to the first one,
// and an editor that lists no values changes nothing.
void TPropertyEditor::Edit() {
    std::vector<std::string> values;
    GetValues([&](const std::string& v) { values.push_back(v); });
    if (values.empty()) return;
    if (GetAttributes().Contains(paSortList))
        std::stable_sort(
            values.begin(), values.end(),
            [](const std::string& a, const std::string& b) { return CompareText(a, b) < 0; });
    std::string current = GetValue();
    size_t next = 0;
    for (size_t i = 0; i < values.size(); ++i)
        if (SameText(values[i], current)) next = (i + 1) % values.size();
    SetValue(values[next]);
}

TPropertyAttributes TPropertyEditor::GetAttributes() {
    return Attrs({paMultiSelect, paRevertable});
}

std::string TPropertyEditor::GetName() {
    const TPropInfo* p = GetPropInfo();
    return p ? p->Name : std::string();
}

void TPropertyEditor::GetProperties(const TGetPropEditProc& /*proc*/) {}
std::string TPropertyEditor::GetValue() {
    return "(Unknown)";
}
void TPropertyEditor::GetValues(const TGetStrProc& /*proc*/) {}
void TPropertyEditor::SetValue(const std::string& /*value*/) {}

// Common bounds check of the indexed getters: an index outside 0 to PropCount() - 1 raises
// EListError instead of reading past the vector.
const TInstProp& TPropertyEditor::Entry(int index) const {
    if (index < 0 || index >= PropCount())
        throw EListError("Property editor component index out of bounds (" + IntToStr(index) + ")");
    return FPropList[static_cast<size_t>(index)];
}

TPersistent* TPropertyEditor::GetComponent(int index) const {
    return Entry(index).Instance;
}

// The first entry speaks for the whole selection in name and type. That holds because
// GetComponentProperties admits only properties whose name and type agree in each selected class.
const TPropInfo* TPropertyEditor::GetPropInfo() const {
    return FPropList.empty() ? nullptr : FPropList[0].PropInfo;
}

PTypeInfo TPropertyEditor::GetPropType() const {
    const TPropInfo* p = GetPropInfo();
    return p ? p->PropType : nullptr;
}

// Each instance is stored with the descriptor found in its own class, as objects of different
// classes may publish the same property through different descriptors. The entries have to be
// filled before values are read or written.
void TPropertyEditor::SetPropEntry(int index, TPersistent* instance, const TPropInfo* propInfo) {
    if (index < 0 || index >= PropCount())
        throw EListError("Property editor entry index out of bounds (" + IntToStr(index) + ")");
    FPropList[static_cast<size_t>(index)] = {instance, propInfo};
}

// Gives an empty text when the selected objects differ, so a mixed selection isn't shown with the
// first object's value as if it were common.
std::string TPropertyEditor::GetVisualValue() {
    return AllEqual() ? GetValue() : std::string();
}

void TPropertyEditor::Modified() {
    if (FDesigner) FDesigner->Modified();
}

int64_t TPropertyEditor::GetOrdValueAt(int index) const {
    const TInstProp& e = Entry(index);
    return GetOrdProp(e.Instance, e.PropInfo);
}
// Writes the same value to each entry and calls Modified once at the end, so the designer hears of
// one change per edit, after the objects hold the new value. The other setters below follow the
// same pattern.
void TPropertyEditor::SetOrdValue(int64_t value) {
    for (const TInstProp& e : FPropList)
        SetOrdProp(e.Instance, e.PropInfo, value);
    Modified();
}
std::string TPropertyEditor::GetStrValueAt(int index) const {
    const TInstProp& e = Entry(index);
    return GetStrProp(e.Instance, e.PropInfo);
}
void TPropertyEditor::SetStrValue(const std::string& value) {
    for (const TInstProp& e : FPropList)
        SetStrProp(e.Instance, e.PropInfo, value);
    Modified();
}
double TPropertyEditor::GetFloatValueAt(int index) const {
    const TInstProp& e = Entry(index);
    return GetFloatProp(e.Instance, e.PropInfo);
}
void TPropertyEditor::SetFloatValue(double value) {
    for (const TInstProp& e : FPropList)
        SetFloatProp(e.Instance, e.PropInfo, value);
    Modified();
}
TMethod TPropertyEditor::GetMethodValueAt(int index) const {
    const TInstProp& e = Entry(index);
    return GetMethodProp(e.Instance, e.PropInfo);
}
void TPropertyEditor::SetMethodValue(const TMethod& value) {
    for (const TInstProp& e : FPropList)
        SetMethodProp(e.Instance, e.PropInfo, value);
    Modified();
}
TObject* TPropertyEditor::GetObjectValueAt(int index) const {
    const TInstProp& e = Entry(index);
    return GetObjectProp(e.Instance, e.PropInfo);
}
void TPropertyEditor::SetObjectValue(TObject* value) {
    for (const TInstProp& e : FPropList)
        SetObjectProp(e.Instance, e.PropInfo, value);
    Modified();
}
namespace {
// Through the set accessors when the property has them; the ordinal form holds 32 elements.
void WriteSet(const TInstProp& entry, const TSetBits& value) {
    if (entry.PropInfo && entry.PropInfo->SetSet)
        SetSetProp(entry.Instance, entry.PropInfo, value);
    else
        SetOrdProp(entry.Instance, entry.PropInfo,
                   static_cast<int64_t>((value & TSetBits(0xFFFFFFFFu)).to_ulong()));
}
} // namespace

// Mirrors WriteSet in choosing between accessor and ordinal form. The cast to uint32_t keeps just
// the low 32 bits, so an ordinal that comes back negative because element 31 is set doesn't turn
// on higher elements through sign extension.
TSetBits TPropertyEditor::GetSetValueAt(int index) const {
    const TInstProp& e = Entry(index);
    if (e.PropInfo && e.PropInfo->GetSet) return GetSetProp(e.Instance, e.PropInfo);
    return TSetBits(static_cast<uint32_t>(GetOrdProp(e.Instance, e.PropInfo)));
}
void TPropertyEditor::SetSetValue(const TSetBits& value) {
    for (const TInstProp& e : FPropList)
        WriteSet(e, value);
    Modified();
}

// ---- Ordinal editors

bool TOrdinalProperty::AllEqual() {
    if (PropCount() > 1) {
        int64_t v = GetOrdValue();
        for (int i = 1; i < PropCount(); ++i)
            if (GetOrdValueAt(i) != v) return false;
    }
    return true;
}

std::string TIntegerProperty::GetValue() {
    return IntToStr(GetOrdValue());
}

// Parses the text, then checks it against the type's limits. The check runs only when the minimum
// lies below the maximum, so a type whose data describes no such range takes any number that
// parsed.
void TIntegerProperty::SetValue(const std::string& value) {
    int64_t v = 0;
    if (!ParseInt64(value, v)) StrToInt(value); // raises the conversion error with its text
    const TTypeData* data = GetTypeData(GetPropType());
    if (data && data->MinValue < data->MaxValue && (v < data->MinValue || v > data->MaxValue))
        throw EPropertyError(
            Format("Value must be between %d and %d", {data->MinValue, data->MaxValue}));
    SetOrdValue(v);
}

// Codes 33 to 126 are shown as the character itself, the rest as "#" and the number: 65 gives "A",
// a space gives "#32". This keeps blanks and control characters visible.
std::string TCharProperty::GetValue() {
    int64_t ch = GetOrdValue();
    if (ch > 32 && ch < 127) return std::string(1, static_cast<char>(ch));
    return "#" + IntToStr(ch);
}

// A single character always stands for itself, so "7" sets code 55 and a lone "#" sets 35. Only a
// longer text starting with "#" is read as a number: "#65" sets 65. Empty text and codes outside
// the type's limits raise EPropertyError.
void TCharProperty::SetValue(const std::string& value) {
    int64_t ch = 0;
    if (value.size() == 1)
        ch = static_cast<unsigned char>(value[0]);
    else if (value.size() > 1 && value[0] == '#') {
        int32_t code = 0;
        if (!TryStrToInt(value.substr(1), code)) InvalidValue();
        ch = code;
    } else
        InvalidValue();
    const TTypeData* data = GetTypeData(GetPropType());
    if (data && (ch < data->MinValue || ch > data->MaxValue)) InvalidValue();
    SetOrdValue(ch);
}

TPropertyAttributes TEnumProperty::GetAttributes() {
    return Attrs({paMultiSelect, paValueList, paSortList, paRevertable});
}

std::string TEnumProperty::GetValue() {
    int64_t v = GetOrdValue();
    const TTypeData* data = GetTypeData(GetPropType());
    // An ordinal outside the enumeration has no name, so it is shown as a number and the name
    // lookup is skipped.
    if (data && v >= data->MinValue && v <= data->MaxValue)
        return GetEnumName(GetPropType(), static_cast<int>(v));
    return IntToStr(v);
}

void TEnumProperty::GetValues(const TGetStrProc& proc) {
    const TTypeData* data = GetTypeData(GetPropType());
    if (!data) return;
    for (int64_t i = data->MinValue; i <= data->MaxValue; ++i)
        proc(GetEnumName(GetPropType(), static_cast<int>(i)));
}

// A negative result of GetEnumValue means that no element matches, and nothing is written in that
// case.
void TEnumProperty::SetValue(const std::string& value) {
    int v = GetEnumValue(GetPropType(), value);
    if (v < 0) InvalidValue();
    SetOrdValue(v);
}

TPropertyAttributes TBoolProperty::GetAttributes() {
    return Attrs({paMultiSelect, paValueList, paSortList, paRevertable});
}

std::string TBoolProperty::GetValue() {
    return BooleanIdents[GetOrdValue() != 0 ? 1 : 0];
}

void TBoolProperty::GetValues(const TGetStrProc& proc) {
    proc(BooleanIdents[0]);
    proc(BooleanIdents[1]);
}

// True is stored as -1, all bits set, which is the convention of the ByteBool, WordBool and
// LongBool types this editor is chosen for. Other text is read as a number and stored as it
// stands; GetValue shows whatever isn't 0 as True.
void TBoolProperty::SetValue(const std::string& value) {
    if (SameText(value, BooleanIdents[0]))
        SetOrdValue(0);
    else if (SameText(value, BooleanIdents[1]))
        SetOrdValue(-1);
    else
        SetOrdValue(StrToInt(value));
}

// ---- Floats and strings

bool TFloatProperty::AllEqual() {
    if (PropCount() > 1) {
        double v = GetFloatValue();
        for (int i = 1; i < PropCount(); ++i)
            if (GetFloatValueAt(i) != v) return false;
    }
    return true;
}

std::string TFloatProperty::GetValue() {
    const TTypeData* data = GetTypeData(GetPropType());
    // The digits follow the precision of the stored type, so rounding noise stays hidden: a Single
    // holding 0.1 is 0.100000001490116 at 15 digits but "0.1" at 7.
    int precision = 15;
    if (data && data->FloatType == ftSingle) precision = 7;
    if (data && data->FloatType == ftExtended) precision = 18;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*g", precision, GetFloatValue());
    return buffer;
}

void TFloatProperty::SetValue(const std::string& value) {
    double v = StrToFloat(Trim(value));
    // Infinity and NaN are refused even if the conversion lets them through.
    if (!std::isfinite(v)) InvalidValue();
    SetFloatValue(v);
}

bool TStringProperty::AllEqual() {
    if (PropCount() > 1) {
        std::string v = GetStrValue();
        for (int i = 1; i < PropCount(); ++i)
            if (GetStrValueAt(i) != v) return false;
    }
    return true;
}

// Adds paAutoUpdate, which asks the host to apply the text while it is being typed instead of
// waiting for the end of the edit.
TPropertyAttributes TCaptionProperty::GetAttributes() {
    return Attrs({paMultiSelect, paAutoUpdate, paRevertable});
}

// Without paMultiSelect, GetComponentProperties leaves the name out when several components are
// selected, since one name can't be given to all of them.
TPropertyAttributes TComponentNameProperty::GetAttributes() {
    return Attrs({paRevertable});
}

void TComponentNameProperty::SetValue(const std::string& value) {
    if (!IsValidIdent(value))
        throw EComponentError("'" + value + "' is not a valid component name");
    TStringProperty::SetValue(value);
}

// ---- Sets

bool TSetProperty::AllEqual() {
    if (PropCount() > 1) {
        TSetBits v = GetSetValueAt(0);
        for (int i = 1; i < PropCount(); ++i)
            if (GetSetValueAt(i) != v) return false;
    }
    return true;
}

// The set is shown as one read-only line in the host, and the elements are edited through the
// sub-properties. SetValue still takes the text form for callers that set the value directly.
TPropertyAttributes TSetProperty::GetAttributes() {
    return Attrs({paMultiSelect, paSubProperties, paReadOnly, paRevertable});
}

// Makes one element editor per ordinal of the set's base type, so an enumeration running from 0 to
// 3 gives four. Each new editor is handed to the callback, and this method keeps no pointer to it.
void TSetProperty::GetProperties(const TGetPropEditProc& proc) {
    const TTypeData* data = GetTypeData(GetPropType());
    PTypeInfo element = data ? data->CompType : nullptr;
    const TTypeData* ed = GetTypeData(element);
    if (!ed) return;
    for (int64_t i = ed->MinValue; i <= ed->MaxValue; ++i)
        proc(TSetElementProperty::Create(this, static_cast<int>(i)));
}

std::string TSetProperty::GetValue() {
    return SetToString(GetPropType(), GetSetValueAt(0));
}

void TSetProperty::SetValue(const std::string& value) {
    SetSetValue(StringToSet(GetPropType(), Trim(value)));
}

// Copies the designer and the parent's entries, so the element editor reads and writes the whole
// set property of each object by itself and keeps no pointer to the parent. A null parent gives an
// editor without entries.
TSetElementProperty::TSetElementProperty(TPropertyEditor* parent, int element)
    : TPropertyEditor(parent ? parent->Designer() : nullptr, parent ? parent->PropCount() : 0),
      FElement(element) {
    if (parent)
        for (int i = 0; i < parent->PropCount(); ++i)
            SetPropEntry(i, parent->PropList()[static_cast<size_t>(i)].Instance,
                         parent->PropList()[static_cast<size_t>(i)].PropInfo);
}

PTypeInfo TSetElementProperty::ElementType() const {
    const TTypeData* data = GetTypeData(GetPropType());
    return data ? data->CompType : nullptr;
}

// The range test goes first because it guards the index into the bits; an element outside 0 to 255
// counts as not contained.
bool TSetElementProperty::Contains(int index) const {
    return FElement >= 0 && FElement < 256 && GetSetValueAt(index)[static_cast<size_t>(FElement)];
}

// Compares this element alone: two objects with the sets [a, b] and [a, c] agree on a, though the
// set editor above them reports a difference.
bool TSetElementProperty::AllEqual() {
    for (int i = 1; i < PropCount(); ++i)
        if (Contains(i) != Contains(0)) return false;
    return true;
}

TPropertyAttributes TSetElementProperty::GetAttributes() {
    return Attrs({paMultiSelect, paValueList, paSortList});
}

std::string TSetElementProperty::GetName() {
    return GetEnumName(ElementType(), FElement);
}

std::string TSetElementProperty::GetValue() {
    return BooleanIdents[Contains(0) ? 1 : 0];
}

void TSetElementProperty::GetValues(const TGetStrProc& proc) {
    proc(BooleanIdents[0]);
    proc(BooleanIdents[1]);
}

void TSetElementProperty::SetValue(const std::string& value) {
    // Can stay without a starting value, because the branch that doesn't set it ends in
    // InvalidValue, which never returns.
    bool on;
    if (SameText(value, BooleanIdents[1]))
        on = true;
    else if (SameText(value, BooleanIdents[0]))
        on = false;
    else
        InvalidValue();
    if (FElement < 0 || FElement >= 256) InvalidValue();
    // Reads, changes and writes each object's own set instead of sending one value to all. Turning
    // element 3 on in {0} and {1} gives {0, 3} and {1, 3}; a call to SetSetValue would make the
    // other elements equal as well.
    for (int i = 0; i < PropCount(); ++i) {
        TSetBits bits = GetSetValueAt(i);
        bits.set(static_cast<size_t>(FElement), on);
        WriteSet(PropList()[static_cast<size_t>(i)], bits);
    }
    Modified();
}

// ---- Objects, components and methods

bool TClassProperty::AllEqual() {
    TObject* first = GetObjectValue();
    for (int i = 1; i < PropCount(); ++i) {
        TObject* other = GetObjectValueAt(i);
        if ((first == nullptr) != (other == nullptr)) return false;
        if (first && first->ClassType() != other->ClassType()) return false;
    }
    return true;
}

TPropertyAttributes TClassProperty::GetAttributes() {
    return Attrs({paMultiSelect, paSubProperties, paReadOnly});
}

// Treats the objects behind the property as a new selection, so a font's own properties are found
// by the same rules as a component's. If one of them is null or not a TPersistent, no
// sub-properties are given at all, since each entry needs an instance.
void TClassProperty::GetProperties(const TGetPropEditProc& proc) {
    std::vector<TPersistent*> objects;
    for (int i = 0; i < PropCount(); ++i) {
        TObject* o = GetObjectValueAt(i);
        if (!o || !o->Is<TPersistent>()) return;
        objects.push_back(static_cast<TPersistent*>(o));
    }
    GetComponentProperties(objects, Designer(), proc);
}

std::string TClassProperty::GetValue() {
    PTypeInfo type = GetPropType();
    return "(" + (type ? type->Name : std::string()) + ")";
}

// Compares identity, unlike TClassProperty: the value is a reference, so two components of one
// class are still different values.
bool TComponentProperty::AllEqual() {
    TObject* first = GetObjectValue();
    for (int i = 1; i < PropCount(); ++i)
        if (GetObjectValueAt(i) != first) return false;
    return true;
}

TPropertyAttributes TComponentProperty::GetAttributes() {
    return Attrs({paMultiSelect, paValueList, paSortList, paRevertable});
}

std::string TComponentProperty::GetValue() {
    TObject* o = GetObjectValue();
    if (!o || !o->Is<TComponent>()) return "";
    TComponent* c = static_cast<TComponent*>(o);
    return Designer() ? Designer()->GetComponentName(c) : c->Name();
}

// Offers only components that fit the declared class of the property; without a designer there is
// no source of names and the list stays empty.
void TComponentProperty::GetValues(const TGetStrProc& proc) {
    if (!Designer()) return;
    const TTypeData* data = GetTypeData(GetPropType());
    Designer()->GetComponentNames(data ? data->ClassType() : nullptr, proc);
}

// Empty text clears the reference. A name has to resolve through the designer to a component of
// the declared class, otherwise EPropertyError is raised and the old reference stays; without a
// designer, no name can resolve.
void TComponentProperty::SetValue(const std::string& value) {
    std::string name = Trim(value);
    if (name.empty()) return SetObjectValue(nullptr);
    TComponent* c = Designer() ? Designer()->GetComponent(name) : nullptr;
    const TTypeData* data = GetTypeData(GetPropType());
    TClass wanted = data ? data->ClassType() : nullptr;
    if (!c || (wanted && !c->InheritsFrom(wanted))) InvalidValue();
    SetObjectValue(c);
}

bool TMethodProperty::AllEqual() {
    TMethod first = GetMethodValue();
    for (int i = 1; i < PropCount(); ++i)
        if (!(GetMethodValueAt(i) == first)) return false;
    return true;
}

TPropertyAttributes TMethodProperty::GetAttributes() {
    return Attrs({paMultiSelect, paValueList, paSortList, paRevertable});
}

std::string TMethodProperty::GetValue() {
    return Designer() ? Designer()->GetMethodName(GetMethodValue()) : std::string();
}

void TMethodProperty::GetValues(const TGetStrProc& proc) {
    if (Designer()) Designer()->GetMethods(GetPropType(), proc);
}

// Empty text detaches the handler. Otherwise the designer supplies the method for that name and
// event type, and the same method value goes to each selected object. Both checks come before
// CreateMethod, so a bad name creates nothing.
void TMethodProperty::SetValue(const std::string& value) {
    std::string name = Trim(value);
    if (name.empty()) return SetMethodValue(TMethod{});
    if (!IsValidIdent(name)) throw EPropertyError("'" + name + "' is not a valid method name");
    if (!Designer()) throw EPropertyError("There is no form to hold the method " + name);
    SetMethodValue(Designer()->CreateMethod(name, GetPropType()));
}

// Without a handler, a name is built from the first object and the event: Button1 with OnClick
// gives Button1Click. An instance that isn't a component contributes no name, leaving just
// "Click". SetValue creates and attaches the method before ShowMethod is asked to show it, and it
// raises when there is no designer.
void TMethodProperty::Edit() {
    std::string name = GetValue();
    if (name.empty()) {
        TPersistent* p = GetComponent(0);
        std::string owner = p && p->Is<TComponent>() ? static_cast<TComponent*>(p)->Name() : "";
        std::string suffix = GetName();
        if (suffix.size() > 2 && SameText(suffix.substr(0, 2), "On")) suffix = suffix.substr(2);
        name = owner + suffix;
        SetValue(name);
    }
    if (Designer()) Designer()->ShowMethod(name);
}

// ---- Colours, cursors, fonts and pictures

void TColorProperty::Edit() {
    const TDesignDialogs& dialogs = GetDesignDialogs();
    if (!dialogs.ExecuteColor) return;
    TColor color = static_cast<TColor>(GetOrdValue());
    if (dialogs.ExecuteColor(color)) SetOrdValue(color);
}

// No paSortList here, so the values keep the order in which GetColorValues delivers them.
TPropertyAttributes TColorProperty::GetAttributes() {
    return Attrs({paMultiSelect, paDialog, paValueList, paRevertable});
}

std::string TColorProperty::GetValue() {
    return ColorToString(static_cast<TColor>(GetOrdValue()));
}

void TColorProperty::GetValues(const TGetStrProc& proc) {
    GetColorValues(proc);
}

void TColorProperty::SetValue(const std::string& value) {
    SetOrdValue(StringToColor(Trim(value)));
}

TPropertyAttributes TCursorProperty::GetAttributes() {
    return Attrs({paMultiSelect, paSortList, paValueList, paRevertable});
}

std::string TCursorProperty::GetValue() {
    return CursorToString(static_cast<TCursor>(GetOrdValue()));
}

void TCursorProperty::GetValues(const TGetStrProc& proc) {
    GetCursorValues(proc);
}

void TCursorProperty::SetValue(const std::string& value) {
    SetOrdValue(StringToCursor(Trim(value)));
}

TPropertyAttributes TFontCharsetProperty::GetAttributes() {
    return Attrs({paMultiSelect, paSortList, paValueList, paRevertable});
}

std::string TFontCharsetProperty::GetValue() {
    std::string ident;
    // Uses the identifier registered for the type; a charset without one is shown as a number by
    // the inherited method.
    if (TIntToIdent toIdent = FindIntToIdent(GetPropType()))
        if (toIdent(static_cast<int32_t>(GetOrdValue()), ident)) return ident;
    return TIntegerProperty::GetValue();
}

void TFontCharsetProperty::GetValues(const TGetStrProc& proc) {
    static const char* const names[] = {
        "ANSI_CHARSET",        "DEFAULT_CHARSET",    "SYMBOL_CHARSET",  "MAC_CHARSET",
        "SHIFTJIS_CHARSET",    "HANGEUL_CHARSET",    "JOHAB_CHARSET",   "GB2312_CHARSET",
        "CHINESEBIG5_CHARSET", "GREEK_CHARSET",      "TURKISH_CHARSET", "VIETNAMESE_CHARSET",
        "HEBREW_CHARSET",      "ARABIC_CHARSET",     "BALTIC_CHARSET",  "RUSSIAN_CHARSET",
        "THAI_CHARSET",        "EASTEUROPE_CHARSET", "OEM_CHARSET"};
    TIdentToInt toInt = FindIdentToInt(GetPropType());
    if (!toInt) return;
    for (const char* name : names) {
        int32_t v = 0;
        // Offers only names the registered conversion recognises, so that each listed value can be
        // set again through SetValue.
        if (toInt(name, v)) proc(name);
    }
}

void TFontCharsetProperty::SetValue(const std::string& value) {
    int32_t v = 0;
    if (TIdentToInt toInt = FindIdentToInt(GetPropType()))
        if (toInt(Trim(value), v)) return SetOrdValue(v);
    TIntegerProperty::SetValue(value);
}

// The first font fills a temporary copy, which the dialog edits. On OK the copy is assigned into
// each object's existing font, so the owners keep their TFont objects and no ownership changes
// hands. SetObjectValue isn't used, so Modified has to be called here.
void TFontProperty::Edit() {
    const TDesignDialogs& dialogs = GetDesignDialogs();
    TObject* current = GetObjectValue();
    if (!dialogs.ExecuteFont || !current || !current->Is<TFont>()) return;
    TOwned<TFont> font(TFont::Create());
    font->Assign(static_cast<TFont*>(current));
    if (!dialogs.ExecuteFont(font.get())) return;
    for (int i = 0; i < PropCount(); ++i)
        if (TObject* o = GetObjectValueAt(i); o && o->Is<TFont>())
            static_cast<TFont*>(o)->Assign(font.get());
    Modified();
}

TPropertyAttributes TFontProperty::GetAttributes() {
    return Attrs({paMultiSelect, paSubProperties, paDialog, paReadOnly});
}

namespace {
std::string GraphicValueText(TGraphic* graphic) {
    if (!graphic || graphic->Empty()) return "(None)";
    return "(" + graphic->ClassName() + ")";
}
TGraphic* AsGraphic(TObject* o) {
    return o && o->Is<TGraphic>() ? static_cast<TGraphic*>(o) : nullptr;
}
TPicture* AsPicture(TObject* o) {
    return o && o->Is<TPicture>() ? static_cast<TPicture*>(o) : nullptr;
}
} // namespace

// Only a dialog is offered. Lacking paMultiSelect, the property is left out by
// GetComponentProperties when more than one object is selected.
TPropertyAttributes TGraphicProperty::GetAttributes() {
    return Attrs({paDialog});
}

std::string TGraphicProperty::GetValue() {
    return GraphicValueText(AsGraphic(GetObjectValue()));
}

// Wraps the graphic in a temporary picture, because the dialog works on a TPicture. The result is
// copied into the graphic the object already has, whose class decides what it can take.
void TGraphicProperty::Edit() {
    const TDesignDialogs& dialogs = GetDesignDialogs();
    TGraphic* graphic = AsGraphic(GetObjectValue());
    if (!dialogs.ExecutePicture || !graphic) return;
    TOwned<TPicture> picture(TPicture::Create());
    // An empty graphic is not copied, so the dialog starts with a picture that holds no graphic.
    if (!graphic->Empty()) picture->Assign(graphic);
    if (!dialogs.ExecutePicture(picture.get())) return;
    for (int i = 0; i < PropCount(); ++i) {
        TGraphic* target = AsGraphic(GetObjectValueAt(i));
        if (!target) continue;
        if (picture->Graphic()) {
            target->Assign(picture->Graphic());
        } else {
            // Cleared: an empty graphic of the property's own class.
            TOwned<TGraphic> empty(
                static_cast<TGraphic*>(target->ClassType()->NewInstance(nullptr)));
            target->Assign(empty.get());
        }
    }
    Modified();
}

TPropertyAttributes TPictureProperty::GetAttributes() {
    return Attrs({paDialog});
}

std::string TPictureProperty::GetValue() {
    TPicture* picture = AsPicture(GetObjectValue());
    return GraphicValueText(picture ? picture->Graphic() : nullptr);
}

void TPictureProperty::Edit() {
    const TDesignDialogs& dialogs = GetDesignDialogs();
    TPicture* current = AsPicture(GetObjectValue());
    if (!dialogs.ExecutePicture || !current) return;
    TOwned<TPicture> picture(TPicture::Create());
    picture->Assign(current);
    if (!dialogs.ExecutePicture(picture.get())) return;
    for (int i = 0; i < PropCount(); ++i)
        if (TPicture* target = AsPicture(GetObjectValueAt(i))) target->Assign(picture.get());
    Modified();
}

namespace {
// Filled with the platform dialogs on first use, which makes it ready even for a call made during
// static initialisation. GetDesignDialogs returns a reference to this one table, so a later
// SetDesignDialogs shows through references already held.
TDesignDialogs& Dialogs() {
    static TDesignDialogs dialogs = kvr_detail::PlatformDesignDialogs();
    return dialogs;
}
} // namespace

void SetDesignDialogs(const TDesignDialogs& dialogs) {
    Dialogs() = dialogs;
}
const TDesignDialogs& GetDesignDialogs() {
    return Dialogs();
}

// ---- Painting

void TPropertyEditor::PropDrawName(TCanvas* canvas, const TRect& rect, bool /*selected*/) {
    canvas->TextRect(rect, rect.Left + 2, rect.Top + 1, GetName());
}

// Draws the visual value, so objects with different values get a blank cell.
void TPropertyEditor::PropDrawValue(TCanvas* canvas, const TRect& rect, bool /*selected*/) {
    canvas->TextRect(rect, rect.Left + 1, rect.Top + 1, GetVisualValue());
}

// ---- Choosing editors

namespace {
TPropertyEditorResolver& Resolver() {
    static TPropertyEditorResolver resolver;
    return resolver;
}
} // namespace

// The static object gives the type one fixed address for the whole run. DefaultPropertyEditorClass
// depends on that, since it recognises the type by comparing pointers.
PTypeInfo TypeInfoTComponentName() {
    static const TTypeInfo info = kvr_detail::MakeNamedTypeInfo(tkLString, "TComponentName");
    return &info;
}

void SetPropertyEditorResolver(TPropertyEditorResolver resolver) {
    Resolver() = std::move(resolver);
}

// Chooses by kind first and then by the particular type, with the general editor of the kind as
// the last resort. A TColor is an integer by kind but gets the colour editor, while an integer
// type with no match gets TIntegerProperty. A null type or an unlisted kind gets the base editor,
// which shows "(Unknown)" and ignores new values.
TPropertyEditorClass DefaultPropertyEditorClass(PTypeInfo type) {
    if (!type) return TPropertyEditor::StaticClass();
    switch (type->Kind) {
    case tkInteger:
    case tkInt64:
        // The name is compared too, so a type described by another type info object under the same
        // name still gets its editor.
        if (type == TypeInfoTColor() || type->Name == "TColor")
            return TColorProperty::StaticClass();
        if (type == TypeInfoTCursor() || type->Name == "TCursor")
            return TCursorProperty::StaticClass();
        if (type == TypeInfoTFontCharset()) return TFontCharsetProperty::StaticClass();
        if (type == TypeInfoTShortCut() || type->Name == "TShortCut")
            return TShortCutProperty::StaticClass();
        return TIntegerProperty::StaticClass();
    case tkChar:
    case tkWChar:
        return TCharProperty::StaticClass();
    case tkEnumeration:
        if (type->Name == "ByteBool" || type->Name == "WordBool" || type->Name == "LongBool")
            return TBoolProperty::StaticClass();
        return TEnumProperty::StaticClass();
    case tkFloat:
        return TFloatProperty::StaticClass();
    case tkString:
    case tkLString:
    case tkWString:
        if (type == TypeInfoTCaption()) return TCaptionProperty::StaticClass();
        if (type == TypeInfoTComponentName()) return TComponentNameProperty::StaticClass();
        return TStringProperty::StaticClass();
    case tkSet:
        return TSetProperty::StaticClass();
    case tkClass: {
        TClass c = type->Data.ClassType();
        // Component classes are split off because their value is a reference chosen by name; the
        // other classes here are edited through their contents.
        if (c && c->InheritsFrom(TComponent::StaticClass()))
            return TComponentProperty::StaticClass();
        if (c && c->InheritsFrom(TFont::StaticClass())) return TFontProperty::StaticClass();
        if (c && c->InheritsFrom(TPicture::StaticClass())) return TPictureProperty::StaticClass();
        if (c && c->InheritsFrom(TGraphic::StaticClass())) return TGraphicProperty::StaticClass();
        return TClassProperty::StaticClass();
    }
    case tkMethod:
        return TMethodProperty::StaticClass();
    default:
        return TPropertyEditor::StaticClass();
    }
}

PTypeInfo EditorPropType(const TPropInfo* propInfo) {
    if (!propInfo) return nullptr;
    // TComponent publishes its Name as a String; to editors it is a TComponentName.
    static const TPropInfo* nameProp = TComponent::StaticClass()->FindProperty("Name");
    // Matches the very descriptor TComponent publishes, not the text "Name", so a property called
    // Name in an unrelated class keeps its own type.
    if (propInfo == nameProp) return TypeInfoTComponentName();
    return propInfo->PropType;
}

// The resolver sees the type after EditorPropType has translated it, so it can match
// TComponentName. If it returns null, the default for the type applies; a null result here
// therefore points to a null propInfo.
TPropertyEditorClass GetEditorClass(const TPropInfo* propInfo, TClass componentClass) {
    if (!propInfo) return nullptr;
    PTypeInfo type = EditorPropType(propInfo);
    if (Resolver())
        if (TPropertyEditorClass found = Resolver()(type, componentClass, propInfo->Name))
            return found;
    return DefaultPropertyEditorClass(type);
}

// Walks the properties of the first object's class and keeps those that each other object shares.
// The callback receives one editor per kept property, with an entry for each object in selection
// order.
void GetComponentProperties(const std::vector<TPersistent*>& selection, IFormDesigner* designer,
                            const TGetPropEditProc& proc) {
    if (selection.empty() || !selection[0]) return;
    const int count = static_cast<int>(selection.size());
    TClass firstClass = selection[0]->ClassType();
    for (const TPropInfo* prop : firstClass->AllProperties()) {
        // A read-only property is skipped unless it holds an object, whose own properties may
        // still be editable.
        if (!prop->Writable() && PropType(prop) != tkClass) continue;
        TPropertyEditorClass editorClass = GetEditorClass(prop, firstClass);
        if (!editorClass) continue;
        std::vector<const TPropInfo*> infos{prop};
        bool common = true;
        // The loop stops at the first object that lacks the property or has it with another type,
        // another editor class or no write access. A null item in the selection counts as lacking
        // it. With one object selected, the loop doesn't run and the property is kept.
        for (int i = 1; i < count && common; ++i) {
            TClass c = selection[static_cast<size_t>(i)]
                           ? selection[static_cast<size_t>(i)]->ClassType()
                           : nullptr;
            const TPropInfo* other = c ? c->FindProperty(prop->Name) : nullptr;
            common = other && other->PropType == prop->PropType &&
                     GetEditorClass(other, c) == editorClass &&
                     (other->Writable() || PropType(other) == tkClass);
            infos.push_back(other);
        }
        if (!common) continue;
        // Held in a TOwned so that an editor dropped below, or one whose Initialize raises, is
        // freed.
        TOwned<TPropertyEditor> editor(CreatePropertyEditor(editorClass, designer, count));
        for (int i = 0; i < count; ++i)
            editor->SetPropEntry(i, selection[static_cast<size_t>(i)],
                                 infos[static_cast<size_t>(i)]);
        // Comes after the entries are filled, so that an Initialize override can already read the
        // values.
        editor->Initialize();
        // Asked of the finished editor because GetAttributes is virtual; for a single object the
        // attribute doesn't matter.
        if (count > 1 && !editor->GetAttributes().Contains(paMultiSelect)) continue;
        // Releasing hands ownership to the callback, which has to free the editor.
        proc(editor.release());
    }
}
