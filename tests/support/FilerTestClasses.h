// Small component classes for the reader and writer tests: a control tree with a font
// sub-object, a string list, events and a component reference, and a form root that
// publishes its component fields.
#pragma once

#include <string>
#include <vector>

#include "classes/Classes.h"
#include "classes/Reader.h"
#include "classes/Writer.h"

KVR_ENUM(TTestAlign, taNone, taTop, taClient)
KVR_ENUM(TTestFontStyle, tfsBold, tfsItalic, tfsUnderline)
KVR_SET(TTestFontStyles, TTestFontStyle)
KVR_EVENT(TTestKeyEvent, TObject*, int)

// A distinct integer type with colour names, as TColor has.
PTypeInfo TypeInfoTTestColor();
constexpr int32_t tclRed = 0x0000FF;
constexpr int32_t tclBtnFace = static_cast<int32_t>(0x8000000F);

// What happened during reading, in order, for the tests to inspect.
std::vector<std::string>& FilerLog();

class TTestFont : public TPersistent {
    KVR_CLASS(TTestFont, TPersistent)
public:
    std::string FName = "MS Sans Serif";
    int32_t FHeight = -11;
    int32_t FColor = 0;
    TTestFontStyles FStyle;
    void Assign(TPersistent* source) override;
};

class TTestControl : public TComponent {
    KVR_CLASS(TTestControl, TComponent)
public:
    explicit TTestControl(TComponent* AOwner);
    ~TTestControl() override;

    int32_t FLeft = 0;
    int32_t FTop = 0;
    int32_t FWidth = 10;
    std::string FCaption;
    TTestAlign FAlign = taNone;
    bool FVisible = true;
    double FRatio = 0;
    int8_t FSmall = 0;
    char FAccel = 0;
    TNotifyEvent FOnClick;
    TTestKeyEvent FOnKey;
    TTestControl* FFocusControl = nullptr;
    bool CaptionSetWhileLoading = false;

    TTestFont* GetFont() const { return FFont.get(); }
    void SetFont(TTestFont* font) { FFont->Assign(font); }
    TStrings* GetLines() const { return FLines.get(); }
    void SetLines(TStrings* lines) { FLines->Assign(lines); }
    std::string GetCaption() const { return FCaption; }
    void SetCaption(const std::string& caption);
    TTestControl* GetFocusControl() const { return FFocusControl; }
    void SetFocusControl(TTestControl* c);

    TTestControl* Parent() const { return FParent; }
    const std::vector<TTestControl*>& Controls() const { return FControls; }

    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override { return FParent; }
    void SetParentComponent(TComponent* parent) override;
    void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) override;
    void Loaded() override;
    void Notification(TComponent* component, TOperation operation) override;

protected:
    void SetParent(TTestControl* parent);

private:
    TOwned<TTestFont> FFont;
    TOwned<TStringList> FLines;
    TTestControl* FParent = nullptr;
    std::vector<TTestControl*> FControls;
};

class TTestPanel : public TTestControl {
    KVR_CLASS(TTestPanel, TTestControl)
public:
    using TTestControl::TTestControl;
};

// Not a control: it has no parent and hangs off the root.
class TTestTimer : public TComponent {
    KVR_CLASS(TTestTimer, TComponent)
public:
    using TComponent::TComponent;
    int32_t FInterval = 1000;
    bool FFailInLoaded = false;
    void Loaded() override;
};

class TTestForm : public TTestControl {
    KVR_CLASS(TTestForm, TTestControl)
public:
    using TTestControl::TTestControl;
    bool HasParent() const override { return false; }
    void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) override;

    TTestControl* ok = nullptr;
    TTestPanel* Panel1 = nullptr;
    int Clicks = 0;
    int LastKey = 0;
    void FormCreate(TObject*) { FilerLog().push_back("FormCreate"); }
    void okClick(TObject*) { ++Clicks; }
    void KeyPressed(TObject*, int key) { LastKey = key; }
};

// A descendant form: the header of its text may name it or its ancestor.
class TTestForm2 : public TTestForm {
    KVR_CLASS(TTestForm2, TTestForm)
public:
    using TTestForm::TTestForm;
};

// Registers the test classes once.
void RegisterFilerTestClasses();
