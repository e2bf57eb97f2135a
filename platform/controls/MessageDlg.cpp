/*
 * Builds modal message boxes from ordinary controls: a dialog form, an optional drawn icon, a
 * wrapped label and a centred row of buttons. ShowMessage goes through MessageDlg, which has
 * CreateMessageDialog measure the text and button captions on a scratch bitmap before it sizes the
 * form. The button, caption and beep tables are indexed directly by enum values, so their order
 * must follow the enums. CancelButtonOf is used both to mark the Escape button and to turn a
 * closed box into an answer, so both calls must see the same set.
 */
#include <algorithm>
#include <vector>

#include "controls/Dialogs.h"
#include "controls/Forms.h"
#include "controls/StdCtrls.h"

namespace kvr_detail {

// The classic 32 x 32 icon of a message type, drawn with the canvas.
class TMessageIcon : public TGraphicControl {
    KVR_CLASS(TMessageIcon, TGraphicControl)
public:
    explicit TMessageIcon(TComponent* AOwner) : TGraphicControl(AOwner) {}
    // Read at each paint; the dialog sets it before giving the icon a parent.
    TMsgDlgType Kind = mtInformation;

protected:
    void Paint() override {
        TCanvas* c = Canvas();
        c->Pen()->SetColor(clBlack);
        c->Pen()->SetWidth(1);
        c->Brush()->SetStyle(bsSolid);
        switch (Kind) {
        case mtWarning:
            c->Brush()->SetColor(clYellow);
            c->Polygon({{15, 1}, {16, 1}, {31, 29}, {30, 30}, {1, 30}, {0, 29}});
            Sign("!", clBlack, 6);
            break;
        case mtError:
            c->Brush()->SetColor(clRed);
            c->Ellipse(1, 1, 31, 31);
            // The pen changes only after the disc is drawn, so the disc keeps its thin black
            // outline and the cross gets thick white strokes.
            c->Pen()->SetColor(clWhite);
            c->Pen()->SetWidth(3);
            c->MoveTo(10, 10);
            c->LineTo(21, 21);
            c->MoveTo(21, 10);
            c->LineTo(10, 21);
            break;
        case mtInformation:
        case mtConfirmation:
            c->Brush()->SetColor(clWhite);
            c->Ellipse(1, 1, 31, 31);
            Sign(Kind == mtInformation ? "i" : "?", clBlue, 2);
            break;
        case mtCustom:
            break;
        }
    }

private:
    // A bold sign centred in the icon, `drop` pixels below the middle.
    void Sign(const char* text, TColor color, int drop) {
        TCanvas* c = Canvas();
        // With a clear brush the text leaves the shape's fill visible instead of painting a box
        // behind the sign.
        c->Brush()->SetStyle(bsClear);
        c->Font()->SetName("Arial");
        c->Font()->SetHeight(-20);
        c->Font()->SetStyle(TFontStyles{fsBold});
        c->Font()->SetColor(color);
        const TSize size = c->TextExtent(text);
        // Half of `drop` is added to the centred top: a text 20 pixels high with drop 6 starts at
        // 6 + 3 = 9.
        c->TextOut((32 - size.cx) / 2, (32 - size.cy) / 2 + drop / 2, text);
    }
};

KVR_IMPLEMENT_CLASS(TMessageIcon, TGraphicControl) {}

// Gives the dialog builder a way to set FActiveControl directly, before the form is visible.
class TMessageForm : public TForm {
    KVR_CLASS(TMessageForm, TForm)
public:
    explicit TMessageForm(TComponent* AOwner) : TForm(AOwner) {}
    // Not shown yet: the form focuses it when it is.
    void FocusFirst(TWinControl* control) { FActiveControl = control; }
};

KVR_IMPLEMENT_CLASS(TMessageForm, TForm) {}

} // namespace kvr_detail

namespace {

struct TButtonKind {
    const char* Name;
    const char* Caption;
    // What ShowModal returns for this button; Help has mrNone and so supplies no answer.
    TModalResult Result;
};
// In the order of TMsgDlgBtn.
const TButtonKind ButtonKinds[] = {
    {"Yes", "&Yes", mrYes},
    {"No", "&No", mrNo},
    {"OK", "OK", mrOk},
    {"Cancel", "Cancel", mrCancel},
    {"Abort", "&Abort", mrAbort},
    {"Retry", "&Retry", mrRetry},
    {"Ignore", "&Ignore", mrIgnore},
    {"All", "&All", mrAll},
    {"NoToAll", "N&o to All", mrNoToAll},
    {"YesToAll", "Yes to &All", mrYesToAll},
    {"Help", "&Help", mrNone},
};

// Indexed by TMsgDlgType, like TypeBeeps below; a new type needs an entry in both.
const char* const TypeCaptions[] = {"Warning", "Error", "Information", "Confirmation", ""};
const UINT TypeBeeps[] = {MB_ICONWARNING, MB_ICONERROR, MB_ICONINFORMATION, MB_ICONQUESTION, MB_OK};

// Pixels of the dialog's layout for its 8-point font.
constexpr int Margin = 12, IconSize = 32, IconGap = 15, TextGap = 15, ButtonWidth = 75,
              ButtonHeight = 23, ButtonGap = 6;

// The button that answers Escape and the close box.
TMsgDlgBtn CancelButtonOf(TMsgDlgButtons buttons) {
    // Order of preference, not of the enum: {Yes, No} gives No, and {Yes, No, Cancel} gives
    // Cancel.
    for (TMsgDlgBtn b : {mbCancel, mbNo, mbOK})
        if (buttons.Contains(b)) return b;
    // None of the usual three is there, so the first button in enum order stands in: Abort for
    // {Abort, Retry, Ignore}.
    for (int i = 0; i <= mbHelp; ++i)
        if (buttons.Contains(static_cast<TMsgDlgBtn>(i))) return static_cast<TMsgDlgBtn>(i);
    // Reached only with an empty set.
    return mbOK;
}

} // namespace

TForm* CreateMessageDialog(const std::string& message, TMsgDlgType type, TMsgDlgButtons buttons) {
    if (buttons.Empty()) buttons = TMsgDlgButtons{mbOK};
    // The form has no owner; the holder keeps it until release() hands it to the caller.
    TOwned<kvr_detail::TMessageForm> form(
        TCustomForm::CreateNew<kvr_detail::TMessageForm>(nullptr));
    form->SetName("MessageDlg");
    form->SetCaption(type == mtCustom && Application ? Application->Title() : TypeCaptions[type]);
    form->SetBorderStyle(bsDialog);
    form->SetBorderIcons(TBorderIcons{biSystemMenu});
    form->SetPosition(poScreenCenter);
    form->SetColor(clBtnFace);
    form->Font()->SetName("MS Sans Serif");
    form->Font()->SetHeight(-11);

    // The text wraps at half the screen's width.
    TOwned<TBitmap> measure(TBitmap::Create());
    // The text must be measured in the form's font, or the label's bounds would not fit what it
    // draws.
    measure->Canvas()->Font()->Assign(form->Font());
    // Only the width matters on input: a 1024-pixel screen allows 512. DT_CALCRECT then replaces
    // it with the size needed and draws nothing.
    TRect text{0, 0, std::max(100, Screen ? Screen->Width() / 2 : 400), 0};
    DrawText(measure->Canvas()->Handle(), message.c_str(), static_cast<int>(message.size()), &text,
             DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
    const bool icon = type != mtCustom;
    const int textLeft = Margin + (icon ? IconSize + IconGap : 0);

    if (icon) {
        auto* image = new kvr_detail::TMessageIcon(form.get());
        image->SetName("Image");
        image->Kind = type;
        image->SetParent(form.get());
        image->SetBounds(Margin, Margin, IconSize, IconSize);
    }
    TLabel* label = TLabel::Create(form.get());
    label->SetName("Message");
    label->SetParent(form.get());
    // Keeps the bounds measured above from being changed to fit the caption.
    label->SetAutoSize(false);
    label->SetWordWrap(true);
    // Matches DT_NOPREFIX in the measurement: an ampersand in the message is shown as it is.
    label->SetShowAccelChar(false);
    label->SetCaption(message);
    label->SetBounds(textLeft, Margin, text.Width(), text.Height());

    std::vector<TButton*> made;
    const TMsgDlgBtn cancel = CancelButtonOf(buttons);
    // Enter prefers OK, then Yes. With {Abort, Retry, Ignore} Abort is both default and cancel
    // button.
    const TMsgDlgBtn defaultButton = buttons.Contains(mbOK)    ? mbOK
                                     : buttons.Contains(mbYes) ? mbYes
                                                               : cancel;
    int rowWidth = 0;
    for (int i = 0; i <= mbHelp; ++i) {
        const auto kind = static_cast<TMsgDlgBtn>(i);
        if (!buttons.Contains(kind)) continue;
        TButton* b = TButton::Create(form.get());
        b->SetName(ButtonKinds[i].Name);
        b->SetParent(form.get());
        b->SetCaption(ButtonKinds[i].Caption);
        b->SetModalResult(ButtonKinds[i].Result);
        const int width = std::max(ButtonWidth, measure->Canvas()->TextWidth(b->Caption()) + 16);
        // The position is provisional, since the row can be centred only once its full width is
        // known.
        b->SetBounds(0, 0, width, ButtonHeight);
        if (kind == defaultButton) {
            b->SetDefault(true);
            form->FocusFirst(b);
        }
        if (kind == cancel) b->SetCancel(true);
        // The gap comes before every button but the first: three of 75 pixels make 75 + 81 + 81 =
        // 237.
        rowWidth += (made.empty() ? 0 : ButtonGap) + width;
        made.push_back(b);
    }
    // Wide enough for the caption beside the close box.
    measure->Canvas()->Font()->SetStyle(TFontStyles{fsBold});
    // Measured last, because the bold style changes the canvas font that the button widths were
    // taken with.
    const int captionWidth = measure->Canvas()->TextWidth(form->Caption()) + 40;
    const int clientWidth =
        std::max(std::max(textLeft + text.Width(), rowWidth) + Margin, captionWidth);
    // The taller of icon and text decides: with the icon and a 13-pixel line the buttons start at
    // 12 + 32 + 15 = 59.
    const int buttonsTop = Margin + std::max(icon ? IconSize : 0, text.Height()) + TextGap;
    int x = (clientWidth - rowWidth) / 2;
    for (TButton* b : made) {
        b->SetBounds(x, buttonsTop, b->Width(), ButtonHeight);
        x += b->Width() + ButtonGap;
    }
    form->SetClientWidth(clientWidth);
    form->SetClientHeight(buttonsTop + ButtonHeight + Margin);
    // From here on the caller must free the form.
    return form.release();
}

int MessageDlg(const std::string& message, TMsgDlgType type, TMsgDlgButtons buttons,
               int helpContext) {
    // Repeated here because CreateMessageDialog changes only its own copy, and the set is
    // consulted again after the dialog closes.
    if (buttons.Empty()) buttons = TMsgDlgButtons{mbOK};
    TOwned<TForm> form(CreateMessageDialog(message, type, buttons));
    form->SetHelpContext(helpContext);
    MessageBeep(TypeBeeps[type]);
    // Closing a {Yes, No} box therefore returns mrNo, and closing {Abort, Retry, Ignore} returns
    // mrAbort.
    const TModalResult result = form->ShowModal();
    // The close box (or nobody answering) gives mrCancel: without a Cancel button that is
    // the answer of the button standing in for it.
    if (result == mrCancel && !buttons.Contains(mbCancel))
        return ButtonKinds[CancelButtonOf(buttons)].Result;
    return result;
}

// As a custom message it has no icon, and its caption is the application's title when there is an
// application. The result is dropped.
void ShowMessage(const std::string& message) {
    MessageDlg(message, mtCustom, TMsgDlgButtons{mbOK}, 0);
}
