// Property editors: one editor object per Object Inspector row, covering the whole selection
// (it reads the first selected component and writes to all of them).
//
// The virtual operations, in slot order: the constructor (designer, property count), Activate,
// AllEqual, AutoFill, Edit, GetAttributes, GetEditLimit, GetName, GetProperties, GetValue,
// GetValues, Initialize, SetValue; then the painting operations PropDrawName and PropDrawValue.
// The host creates an editor through its metaclass (CreatePropertyEditor in CompEdits.h), gives
// it one SetPropEntry per selected component, then calls Initialize. Editor classes are
// implemented with KVR_IMPLEMENT_DESIGN_CLASS so that the host can create them.
#pragma once

// The platform's interface, seen by every library (packages hide their own by default).
#pragma GCC visibility push(default)

#include <functional>
#include <string>
#include <vector>

#include "classes/Component.h"
#include "designintf/CompEdits.h"
#include "graphics/Graphics.h"

KVR_ENUM(TPropertyAttribute, paValueList, paSubProperties, paDialog, paMultiSelect, paAutoUpdate,
         paSortList, paReadOnly, paRevertable)
KVR_SET(TPropertyAttributes, TPropertyAttribute)

// The receiver takes ownership of the editor it is given.
using TGetPropEditProc = std::function<void(TPropertyEditor*)>;

struct TInstProp {
    TPersistent* Instance = nullptr;
    const TPropInfo* PropInfo = nullptr;
};

class TPropertyEditor : public TObject {
    KVR_CLASS(TPropertyEditor, TObject)
public:
    TPropertyEditor(IFormDesigner* designer, int propCount);

    virtual void Activate() {}
    // True when every selected component holds the same value; the base knows only that a
    // single component agrees with itself.
    virtual bool AllEqual();
    virtual bool AutoFill() { return true; }
    // The ellipsis button or a double-click. The base steps to the next entry of the value
    // list (wrapping), so a double-click cycles through the values.
    virtual void Edit();
    virtual TPropertyAttributes GetAttributes();
    virtual int GetEditLimit() { return 255; }
    virtual std::string GetName();
    virtual void GetProperties(const TGetPropEditProc& proc);
    virtual std::string GetValue();
    virtual void GetValues(const TGetStrProc& proc);
    virtual void Initialize() {}
    virtual void SetValue(const std::string& value);

    // Painting of the name and value cells. The base writes GetName at (Left + 2, Top + 1) and
    // GetVisualValue at (Left + 1, Top + 1), each clipped to its cell, in the canvas's font;
    // the background is the caller's.
    virtual void PropDrawName(TCanvas* canvas, const TRect& rect, bool selected);
    virtual void PropDrawValue(TCanvas* canvas, const TRect& rect, bool selected);

    IFormDesigner* Designer() const { return FDesigner.get(); }
    int PropCount() const { return static_cast<int>(FPropList.size()); }
    TPersistent* GetComponent(int index) const;
    const TPropInfo* GetPropInfo() const;
    PTypeInfo GetPropType() const;
    void SetPropEntry(int index, TPersistent* instance, const TPropInfo* propInfo);
    const std::vector<TInstProp>& PropList() const { return FPropList; }

    // GetValue when every selected component agrees, otherwise "".
    std::string GetVisualValue();
    // Tells the designer the form changed.
    void Modified();

    int64_t GetOrdValue() const { return GetOrdValueAt(0); }
    int64_t GetOrdValueAt(int index) const;
    void SetOrdValue(int64_t value);
    std::string GetStrValue() const { return GetStrValueAt(0); }
    std::string GetStrValueAt(int index) const;
    void SetStrValue(const std::string& value);
    double GetFloatValue() const { return GetFloatValueAt(0); }
    double GetFloatValueAt(int index) const;
    void SetFloatValue(double value);
    TMethod GetMethodValue() const { return GetMethodValueAt(0); }
    TMethod GetMethodValueAt(int index) const;
    void SetMethodValue(const TMethod& value);
    TObject* GetObjectValue() const { return GetObjectValueAt(0); }
    TObject* GetObjectValueAt(int index) const;
    void SetObjectValue(TObject* value);
    // Sets of any size (the ordinal form holds only the first 32 elements).
    TSetBits GetSetValueAt(int index) const;
    void SetSetValue(const TSetBits& value);

private:
    // EListError outside 0 .. PropCount() - 1.
    const TInstProp& Entry(int index) const;
    TDesignerRef FDesigner;
    std::vector<TInstProp> FPropList;
};

// ---- The platform's editors.

class TOrdinalProperty : public TPropertyEditor {
    KVR_CLASS(TOrdinalProperty, TPropertyEditor)
public:
    using TPropertyEditor::TPropertyEditor;
    bool AllEqual() override;
    int GetEditLimit() override { return 63; }
};

class TIntegerProperty : public TOrdinalProperty {
    KVR_CLASS(TIntegerProperty, TOrdinalProperty)
public:
    using TOrdinalProperty::TOrdinalProperty;
    std::string GetValue() override;
    // EPropertyError "Value must be between x and y" outside the type's range.
    void SetValue(const std::string& value) override;
};

class TCharProperty : public TOrdinalProperty {
    KVR_CLASS(TCharProperty, TOrdinalProperty)
public:
    using TOrdinalProperty::TOrdinalProperty;
    // A printable character as itself, any other as "#" and its code.
    std::string GetValue() override;
    void SetValue(const std::string& value) override;
};

class TEnumProperty : public TOrdinalProperty {
    KVR_CLASS(TEnumProperty, TOrdinalProperty)
public:
    using TOrdinalProperty::TOrdinalProperty;
    TPropertyAttributes GetAttributes() override;
    std::string GetValue() override;
    void GetValues(const TGetStrProc& proc) override;
    void SetValue(const std::string& value) override;
};

// ByteBool, WordBool and LongBool: any non-zero value is true; true is written as -1.
class TBoolProperty : public TOrdinalProperty {
    KVR_CLASS(TBoolProperty, TOrdinalProperty)
public:
    using TOrdinalProperty::TOrdinalProperty;
    TPropertyAttributes GetAttributes() override;
    std::string GetValue() override;
    void GetValues(const TGetStrProc& proc) override;
    void SetValue(const std::string& value) override;
};

class TFloatProperty : public TPropertyEditor {
    KVR_CLASS(TFloatProperty, TPropertyEditor)
public:
    using TPropertyEditor::TPropertyEditor;
    bool AllEqual() override;
    std::string GetValue() override;
    void SetValue(const std::string& value) override;
};

class TStringProperty : public TPropertyEditor {
    KVR_CLASS(TStringProperty, TPropertyEditor)
public:
    using TPropertyEditor::TPropertyEditor;
    bool AllEqual() override;
    int GetEditLimit() override { return 255; }
    std::string GetValue() override { return GetStrValue(); }
    void SetValue(const std::string& value) override { SetStrValue(value); }
};

class TCaptionProperty : public TStringProperty {
    KVR_CLASS(TCaptionProperty, TStringProperty)
public:
    using TStringProperty::TStringProperty;
    TPropertyAttributes GetAttributes() override;
};

class TComponentNameProperty : public TStringProperty {
    KVR_CLASS(TComponentNameProperty, TStringProperty)
public:
    using TStringProperty::TStringProperty;
    // A name belongs to one component: never shown for a multi-selection.
    TPropertyAttributes GetAttributes() override;
    int GetEditLimit() override { return 63; }
    // A designed component needs a name: an empty one, like one that is no identifier or is
    // used in the form already, is refused with EComponentError and nothing changes.
    void SetValue(const std::string& value) override;
};

class TSetProperty : public TOrdinalProperty {
    KVR_CLASS(TSetProperty, TOrdinalProperty)
public:
    using TOrdinalProperty::TOrdinalProperty;
    bool AllEqual() override;
    TPropertyAttributes GetAttributes() override;
    // One TSetElementProperty per element, in ordinal order.
    void GetProperties(const TGetPropEditProc& proc) override;
    // "[a,b]"
    std::string GetValue() override;
    void SetValue(const std::string& value) override;
};

// The row of one element of a set: created with the set's editor and the element's ordinal;
// it shares the parent's selection.
class TSetElementProperty : public TPropertyEditor {
    KVR_CLASS(TSetElementProperty, TPropertyEditor)
public:
    TSetElementProperty(TPropertyEditor* parent, int element);
    bool AllEqual() override;
    TPropertyAttributes GetAttributes() override;
    std::string GetName() override;
    std::string GetValue() override;
    void GetValues(const TGetStrProc& proc) override;
    // "True" puts the element into the set of every selected component, "False" takes it out.
    void SetValue(const std::string& value) override;
    int Element() const { return FElement; }

protected:
    PTypeInfo ElementType() const;
    bool Contains(int index) const;

private:
    int FElement;
};

class TClassProperty : public TPropertyEditor {
    KVR_CLASS(TClassProperty, TPropertyEditor)
public:
    using TPropertyEditor::TPropertyEditor;
    // The text is the class name, so it agrees whenever every component holds an object of
    // one class.
    bool AllEqual() override;
    TPropertyAttributes GetAttributes() override;
    // Editors for the published properties of the selected components' objects.
    void GetProperties(const TGetPropEditProc& proc) override;
    // "(TFont)"
    std::string GetValue() override;
};

// A reference to another component of the form, by name.
class TComponentProperty : public TPropertyEditor {
    KVR_CLASS(TComponentProperty, TPropertyEditor)
public:
    using TPropertyEditor::TPropertyEditor;
    bool AllEqual() override;
    TPropertyAttributes GetAttributes() override;
    int GetEditLimit() override { return 127; }
    std::string GetValue() override;
    void GetValues(const TGetStrProc& proc) override;
    // "" clears the reference; an unknown name raises EPropertyError "Invalid property value".
    void SetValue(const std::string& value) override;
};

class TMethodProperty : public TPropertyEditor {
    KVR_CLASS(TMethodProperty, TPropertyEditor)
public:
    using TPropertyEditor::TPropertyEditor;
    bool AllEqual() override;
    void Edit() override;
    TPropertyAttributes GetAttributes() override;
    int GetEditLimit() override { return 127; }
    std::string GetValue() override;
    void GetValues(const TGetStrProc& proc) override;
    // A method name of the root ("" clears the handler); EPropertyError for a name that is
    // not an identifier or that the root's class does not have.
    void SetValue(const std::string& value) override;
};

// Colours: the identifiers as values (ColorToString / StringToColor); Edit runs the colour
// dialog.
class TColorProperty : public TIntegerProperty {
    KVR_CLASS(TColorProperty, TIntegerProperty)
public:
    using TIntegerProperty::TIntegerProperty;
    void Edit() override;
    TPropertyAttributes GetAttributes() override;
    std::string GetValue() override;
    void GetValues(const TGetStrProc& proc) override;
    // EConvertError for a text that is neither an identifier nor a number.
    void SetValue(const std::string& value) override;
};

class TCursorProperty : public TIntegerProperty {
    KVR_CLASS(TCursorProperty, TIntegerProperty)
public:
    using TIntegerProperty::TIntegerProperty;
    TPropertyAttributes GetAttributes() override;
    std::string GetValue() override;
    void GetValues(const TGetStrProc& proc) override;
    void SetValue(const std::string& value) override;
};

// Menu shortcuts as text ("Ctrl+S", "(None)" for none), the usual ones as values; typed text
// reads with TextToShortCut (EPropertyError for a text that names no shortcut).
class TShortCutProperty : public TOrdinalProperty {
    KVR_CLASS(TShortCutProperty, TOrdinalProperty)
public:
    using TOrdinalProperty::TOrdinalProperty;
    TPropertyAttributes GetAttributes() override;
    std::string GetValue() override;
    void GetValues(const TGetStrProc& proc) override;
    void SetValue(const std::string& value) override;
};

// Font charsets by identifier (DEFAULT_CHARSET), numbers for those without one.
class TFontCharsetProperty : public TIntegerProperty {
    KVR_CLASS(TFontCharsetProperty, TIntegerProperty)
public:
    using TIntegerProperty::TIntegerProperty;
    TPropertyAttributes GetAttributes() override;
    std::string GetValue() override;
    void GetValues(const TGetStrProc& proc) override;
    void SetValue(const std::string& value) override;
};

// Fonts: the sub-properties of the font and a font dialog of the platform's own (face, size,
// style, colour); OK writes the font to every selected component, Cancel nothing.
class TFontProperty : public TClassProperty {
    KVR_CLASS(TFontProperty, TClassProperty)
public:
    using TClassProperty::TClassProperty;
    void Edit() override;
    TPropertyAttributes GetAttributes() override;
};

// Graphics and pictures: "(None)" when empty, else "(" + the graphic's class + ")"; Edit runs
// the picture dialog (load from a file path, clear, OK/Cancel).
class TGraphicProperty : public TClassProperty {
    KVR_CLASS(TGraphicProperty, TClassProperty)
public:
    using TClassProperty::TClassProperty;
    void Edit() override;
    TPropertyAttributes GetAttributes() override;
    std::string GetValue() override;
};

class TPictureProperty : public TClassProperty {
    KVR_CLASS(TPictureProperty, TClassProperty)
public:
    using TClassProperty::TClassProperty;
    void Edit() override;
    TPropertyAttributes GetAttributes() override;
    std::string GetValue() override;
};

// The dialogs of the editors above: the platform's own (PropEditDialogs.h) unless replaced;
// an empty entry makes that Edit change nothing.
struct TDesignDialogs {
    // Each returns true for OK and then holds the result in its argument.
    bool (*ExecuteColor)(TColor& color) = nullptr;
    bool (*ExecuteFont)(TFont* font) = nullptr;
    bool (*ExecutePicture)(TPicture* picture) = nullptr;
};
void SetDesignDialogs(const TDesignDialogs& dialogs);
const TDesignDialogs& GetDesignDialogs();

// Choosing an editor class. The host installs the rule over its registrations; without one
// (or when it finds nothing) the platform's editor for the property's type serves.
using TPropertyEditorResolver = std::function<TPropertyEditorClass(
    PTypeInfo propType, TClass componentClass, const std::string& propName)>;
void SetPropertyEditorResolver(TPropertyEditorResolver resolver);
// The type editors see for TComponent's Name (published as a String).
PTypeInfo TypeInfoTComponentName();
// The property's type as editors are chosen by: TypeInfoTComponentName for a component's Name.
PTypeInfo EditorPropType(const TPropInfo* propInfo);
TPropertyEditorClass DefaultPropertyEditorClass(PTypeInfo propType);
TPropertyEditorClass GetEditorClass(const TPropInfo* propInfo, TClass componentClass);

// Calls proc with an initialized editor for every property shown for the selection, in the
// order of the first component's properties: properties that every selected object publishes
// with the same type and editor class, writable or of class type, and, for more than one
// object, whose editor has paMultiSelect. The proc owns what it receives.
void GetComponentProperties(const std::vector<TPersistent*>& selection, IFormDesigner* designer,
                            const TGetPropEditProc& proc);

#pragma GCC visibility pop
