// The dialogs of the platform's font, picture and colour editors: small forms built in code.
// Each lives for one call: created without owner, filled, shown modally, read back on OK,
// freed before the call returns.
#include "designintf/PropEditDialogs.h"

#include "controls/Dialogs.h"
#include "controls/Forms.h"
#include "controls/StdCtrls.h"

namespace {

// The form becomes both owner and parent: as owner it frees the control, so callers never delete
// what they get back, and as parent it shows it. The bounds are relative to the form's client
// area.
template <class T> T* Add(TForm* form, const char* name, int left, int top, int width, int height) {
    T* control = T::Create(form);
    control->SetName(name);
    control->SetParent(form);
    control->SetBounds(left, top, width, height);
    return control;
}

// The focus control has to exist already, which is why the dialogs create each edit before its
// label. With "&Font:" and edFace, Alt+F moves the focus to the edit.
TLabel* AddLabel(TForm* form, const char* name, const char* caption, int left, int top,
                 TWinControl* focus) {
    TLabel* label = Add<TLabel>(form, name, left, top, 60, 13);
    label->SetCaption(caption);
    label->SetFocusControl(focus);
    return label;
}

// The modal result decides whether a click ends ShowModal: mrOk and mrCancel close the dialog,
// while mrNone leaves it open and the work to the button's OnClick.
TButton* AddButton(TForm* form, const char* name, const char* caption, int left, int top,
                   TModalResult result) {
    TButton* button = Add<TButton>(form, name, left, top, 80, 25);
    button->SetCaption(caption);
    button->SetModalResult(result);
    return button;
}

// The form has no owner, so the caller must free it; both dialogs below put it straight into a
// TOwned. The size is given for the client area, so control positions don't depend on the
// thickness of the border or title bar.
TForm* NewDialog(const char* name, const char* caption, int clientWidth, int clientHeight) {
    TForm* form = TForm::CreateNew<TForm>(nullptr);
    form->SetName(name);
    form->SetCaption(caption);
    form->SetBorderStyle(bsDialog);
    form->SetPosition(poScreenCenter);
    form->SetFormClientWidth(clientWidth);
    form->SetFormClientHeight(clientHeight);
    return form;
}

// The faces the font engine maps for the forms of this platform.
const char* const kFaces[] = {"Arial",       "Courier New", "MS Sans Serif",   "MS Serif",
                              "Small Fonts", "Tahoma",      "Times New Roman", "Verdana"};

// Gives the class and size of the graphic, for example "(TBitmap) 32 x 16"; a picture without a
// graphic and one with an empty graphic both read "(None)".
std::string PictureInfo(TPicture* picture) {
    TGraphic* g = picture->Graphic();
    if (!g || g->Empty()) return "(None)";
    return "(" + g->ClassName() + ") " + IntToStr(g->Width()) + " x " + IntToStr(g->Height());
}

} // namespace

bool ExecuteFontEditor(TFont* font) {
    // The owner object frees the form, and with it the controls, on each way out: OK, Cancel and
    // the exceptions raised by the checks below.
    TOwned<TForm> dialog(NewDialog("FontEditorDlg", "Font", 360, 214));
    TForm* f = dialog.get();
    TEdit* edFace = Add<TEdit>(f, "edFace", 8, 24, 180, 21);
    AddLabel(f, "lblFace", "&Font:", 8, 8, edFace);
    TListBox* lbFaces = Add<TListBox>(f, "lbFaces", 8, 48, 180, 108);
    TEdit* edSize = Add<TEdit>(f, "edSize", 196, 24, 64, 21);
    AddLabel(f, "lblSize", "&Size:", 196, 8, edSize);
    TCheckBox* cbBold = Add<TCheckBox>(f, "cbBold", 196, 52, 90, 17);
    TCheckBox* cbItalic = Add<TCheckBox>(f, "cbItalic", 196, 72, 90, 17);
    TCheckBox* cbUnderline = Add<TCheckBox>(f, "cbUnderline", 196, 92, 90, 17);
    TCheckBox* cbStrikeOut = Add<TCheckBox>(f, "cbStrikeOut", 196, 112, 90, 17);
    TEdit* edColor = Add<TEdit>(f, "edColor", 8, 182, 180, 21);
    AddLabel(f, "lblColor", "&Color:", 8, 166, edColor);
    TButton* btnOK = AddButton(f, "btnOK", "OK", 272, 24, mrOk);
    TButton* btnCancel = AddButton(f, "btnCancel", "Cancel", 272, 54, mrCancel);
    btnOK->SetDefault(true);
    btnCancel->SetCancel(true);

    cbBold->SetCaption("&Bold");
    cbItalic->SetCaption("&Italic");
    cbUnderline->SetCaption("&Underline");
    cbStrikeOut->SetCaption("S&trikeout");
    for (const char* face : kFaces)
        lbFaces->Items()->Add(face);
    // A face outside kFaces gives index -1, so no row is selected; the name still appears in
    // edFace, which is the control read back after OK.
    lbFaces->SetItemIndex(lbFaces->Items()->IndexOf(font->Name()));
    // The list only helps to fill edFace. The pointers captured by value stay good because the
    // form owns both controls and the handler itself.
    lbFaces->OnClick = TNotifyEvent([lbFaces, edFace](TObject*) {
        if (lbFaces->ItemIndex() >= 0)
            edFace->SetText(lbFaces->Items()->Strings(lbFaces->ItemIndex()));
    });
    edFace->SetText(font->Name());
    edSize->SetText(IntToStr(font->Size()));
    cbBold->SetChecked(font->Style().Contains(fsBold));
    cbItalic->SetChecked(font->Style().Contains(fsItalic));
    cbUnderline->SetChecked(font->Style().Contains(fsUnderline));
    cbStrikeOut->SetChecked(font->Style().Contains(fsStrikeOut));
    edColor->SetText(ColorToString(font->Color()));

    if (f->ShowModal() != mrOk) return false;

    // Everything is checked before anything is written.
    std::string face = Trim(edFace->Text());
    if (face.empty()) throw EPropertyError("The font needs a face name");
    int32_t size = 0;
    // The parse comes first, so the range is tested only on a number that was really read: "12"
    // passes, while "0", "1639" and "abc" raise.
    if (!TryStrToInt(Trim(edSize->Text()), size) || size < 1 || size > 1638)
        throw EPropertyError("Invalid font size '" + edSize->Text() + "': give 1 to 1638 points");
    // Text that is no colour raises here, still ahead of the first write to the font.
    TColor color = StringToColor(Trim(edColor->Text()));
    TFontStyles style;
    if (cbBold->Checked()) style.Include(fsBold);
    if (cbItalic->Checked()) style.Include(fsItalic);
    if (cbUnderline->Checked()) style.Include(fsUnderline);
    if (cbStrikeOut->Checked()) style.Include(fsStrikeOut);
    // Nothing above has touched the caller's font, so a rejected entry leaves it whole instead of,
    // say, renamed but with its old size.
    font->SetName(face);
    font->SetSize(size);
    font->SetStyle(style);
    font->SetColor(color);
    return true;
}

// Works on a scratch copy: Load and Clear change only that copy, and the caller's picture is
// assigned once, after OK. Cancel therefore needs no undo.
bool ExecutePictureEditor(TPicture* picture) {
    TOwned<TForm> dialog(NewDialog("PictureEditorDlg", "Picture Editor", 360, 122));
    TForm* f = dialog.get();
    TOwned<TPicture> scratch(TPicture::Create());
    scratch->Assign(picture);
    // The handlers capture this bare pointer; scratch keeps the object alive until the function
    // returns, past the end of ShowModal.
    TPicture* work = scratch.get();
    TEdit* edPath = Add<TEdit>(f, "edPath", 8, 24, 256, 21);
    AddLabel(f, "lblPath", "&File:", 8, 8, edPath);
    TLabel* lblInfo = Add<TLabel>(f, "lblInfo", 8, 56, 256, 13);
    TButton* btnLoad = AddButton(f, "btnLoad", "&Load...", 272, 22, mrNone);
    TButton* btnClear = AddButton(f, "btnClear", "&Clear", 272, 52, mrNone);
    TButton* btnOK = AddButton(f, "btnOK", "OK", 184, 90, mrOk);
    TButton* btnCancel = AddButton(f, "btnCancel", "Cancel", 272, 90, mrCancel);
    btnOK->SetDefault(true);
    btnCancel->SetCancel(true);
    lblInfo->SetCaption(PictureInfo(work));
    btnLoad->OnClick = TNotifyEvent([work, edPath, lblInfo](TObject*) {
        std::string path = Trim(edPath->Text());
        if (path.empty()) {
            lblInfo->SetCaption("Type the path of a picture file first");
            return;
        }
        try {
            // The file is read into a separate picture and copied to work only after the load
            // succeeded, so a file that fails halfway can't damage what the dialog already holds.
            TOwned<TPicture> loaded(TPicture::Create());
            loaded->LoadFromFile(path);
            work->Assign(loaded.get());
            lblInfo->SetCaption(PictureInfo(work));
        } catch (const Exception& e) {
            // The dialog stays open with the old picture; the message says why.
            lblInfo->SetCaption(e.Message());
        }
    });
    btnClear->OnClick = TNotifyEvent([work, lblInfo](TObject*) {
        // Assigning nullptr empties the scratch picture, after which PictureInfo gives "(None)".
        work->Assign(nullptr);
        lblInfo->SetCaption(PictureInfo(work));
    });

    if (f->ShowModal() != mrOk) return false;
    picture->Assign(work);
    return true;
}

// The colour argument is written only after OK, so a cancelled dialog leaves it as it was.
bool ExecuteColorEditor(TColor& color) {
    TOwned<TColorDialog> dialog(TColorDialog::Create(nullptr));
    dialog->SetColor(color);
    if (!dialog->Execute()) return false;
    color = dialog->Color();
    return true;
}

// Supplies the starting table for GetDesignDialogs. The entries are plain function pointers, and a
// host may replace the whole table with SetDesignDialogs.
TDesignDialogs kvr_detail::PlatformDesignDialogs() {
    TDesignDialogs dialogs;
    dialogs.ExecuteFont = &ExecuteFontEditor;
    dialogs.ExecutePicture = &ExecutePictureEditor;
    dialogs.ExecuteColor = &ExecuteColorEditor;
    return dialogs;
}
