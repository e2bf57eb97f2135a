/*
 * A label that acts as a link: a left press counts and shows the active colour, the release puts
 * the inactive colour back, and Click() hands Target() to the shell. Execute() does the counting,
 * colouring and opening from code, without a mouse. The colour and underline on show live in the
 * label's font, while the fields remember which values to go back to.
 */
#include "controls/pKVRURLLabel.h"

#include "controls/Forms.h"
#include "controls/PublishedProps.h"
#include "rtl/SysUtils.h"
#include "winapi/ShellApi.h"

using kvr_detail::AddProps;
using kvr_detail::CommonProps;

KVR_IMPLEMENT_CLASS(TKVRURLLabel, TCustomLabel) {
    using L = TKVRURLLabel;
    info.Properties = CommonProps({"Action", "Caption"});
    // The defaults given for the two colours and the underline equal those the constructor sets;
    // change them together.
    AddProps(info.Properties,
             {
                 Prop<&L::ActiveColor, &L::SetActiveColor>("ActiveColor", TypeInfoTColor())
                     .WithDefault(0x800080),
                 Prop<&L::Jump, &L::SetJump>("Jump"),
                 Prop<&L::InActiveColor, &L::SetInActiveColor>("InActiveColor", TypeInfoTColor())
                     .WithDefault(clBlue),
                 Prop<&L::JumpUnderline, &L::SetJumpUnderLine>("JumpUnderline").WithDefault(true),
             });
    AddProps(info.Properties, CommonProps({"Align"}));
    AddProps(info.Properties,
             {
                 Prop<&L::Alignment, &L::SetAlignment>("Alignment").WithDefault(taLeftJustify),
                 Prop<&TControl::AutoSize, &TControl::SetAutoSize>("AutoSize").WithDefault(true),
             });
    AddProps(info.Properties, CommonProps({"Color", "DragCursor", "DragMode", "Enabled"}));
    AddProps(info.Properties, {Prop<&L::FocusControl, &L::SetFocusControl>("FocusControl")});
    AddProps(info.Properties,
             CommonProps({"Font", "ParentColor", "ParentFont", "ParentShowHint", "PopupMenu"}));
    AddProps(info.Properties,
             {Prop<&L::ShowAccelChar, &L::SetShowAccelChar>("ShowAccelChar").WithDefault(true)});
    AddProps(info.Properties, CommonProps({"ShowHint"}));
    AddProps(info.Properties,
             {Prop<&L::Transparent, &L::SetTransparent>("Transparent").WithDefault(false)});
    AddProps(info.Properties,
             CommonProps({"Visible", "OnClick", "OnDblClick", "OnDragDrop", "OnDragOver",
                          "OnEndDrag", "OnMouseDown", "OnMouseMove", "OnMouseUp", "OnStartDrag",
                          "Anchors", "BiDiMode", "DragKind", "Constraints", "ParentBiDiMode",
                          "OnEndDock", "OnStartDock"}));
}

TKVRURLLabel::TKVRURLLabel(TComponent* AOwner) : TCustomLabel(AOwner) {
    FInActiveColor = clBlue;
    FActiveColor = 0x800080;
    FJumpUnderline = true;
    FCounter = 0;
    // The fields are set first because the font takes its starting colour from FInActiveColor.
    Font()->SetColor(FInActiveColor);
    TFontStyles style = Font()->Style();
    style.Include(fsUnderline);
    Font()->SetStyle(style);
    SetCursor(crHandPoint);
}

TKVRURLLabel::~TKVRURLLabel() = default;

void TKVRURLLabel::ShowColor(TColor color) {
    Font()->SetColor(color);
}

// Click() does not count, so the count is raised here; a mouse click is counted in MouseDown
// instead. No release follows, so the active colour is still set when this returns.
void TKVRURLLabel::Execute() {
    ++FCounter;
    ShowColor(FActiveColor);
    Click();
}

void TKVRURLLabel::ResetCounter() {
    FCounter = 0;
    ShowColor(FInActiveColor);
    // Works on the font directly: SetJumpUnderLine(true) would return early because the flag is
    // already true, and an underline removed through Font() would stay missing.
    if (FJumpUnderline) {
        TFontStyles style = Font()->Style();
        style.Include(fsUnderline);
        Font()->SetStyle(style);
    }
}

void TKVRURLLabel::SetColor(int index, TColor value) {
    switch (index) {
    case 0:
        if (value != FActiveColor) FActiveColor = value;
        break;
    case 1:
        if (value != FInActiveColor) {
            FInActiveColor = value;
            ShowColor(value);
        }
        break;
    default:
        break;
    }
}

void TKVRURLLabel::SetJumpUnderLine(bool value) {
    if (value == FJumpUnderline) return;
    FJumpUnderline = value;
    // The style set is copied, changed in one member and written back, so bold or italic survive.
    TFontStyles style = Font()->Style();
    if (value)
        style.Include(fsUnderline);
    else
        style.Exclude(fsUnderline);
    Font()->SetStyle(style);
}

// A Jump that is not blank wins and gets no scheme added, even if it holds "@". For the label's
// text, "x@y" becomes "mailto:x@y", while "MailTo:x@y" passes unchanged because SameText ignores
// case.
std::string TKVRURLLabel::Target() const {
    if (!Trim(FJump).empty()) return FJump;
    std::string text = GetLabelText();
    if (text.find('@') == std::string::npos) return text;
    // A text already written as a mail link keeps its one scheme.
    if (SameText(text.substr(0, 7), "mailto:")) return text;
    return "mailto:" + text;
}

void TKVRURLLabel::Click() {
    const std::string target = Target();
    HINSTANCE result = ShellExecuteA(Application->Handle(), nullptr, target.c_str(), nullptr,
                                     nullptr, SW_SHOWNORMAL);
    // ShellExecute reports success with a value above 32, so 33 leaves the label enabled and 32
    // disables it.
    if (result <= 32) SetEnabled(false);
}

// The count goes up on the press, not in Click(), so it can run ahead of the number of launches.
void TKVRURLLabel::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft) {
        ++FCounter;
        ShowColor(FActiveColor);
    }
    inherited::MouseDown(Button, Shift, X, Y);
}

void TKVRURLLabel::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft) ShowColor(FInActiveColor);
    inherited::MouseUp(Button, Shift, X, Y);
}
