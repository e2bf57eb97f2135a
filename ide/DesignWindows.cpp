/*
 * Puts an inspector window beside a live designed form and keeps the two in step. Clicks and keys
 * come in through the handlers set in the constructor and through the form's DesignHook, and end
 * in a new selection, a new value or a verb. Changes of value finish in ValuesChanged, which
 * refreshes the rows, the handles, the form and the edit box. The selected path in FOptions and
 * the first shown row in FTopRow are shared state, from which PlaceEdit works out the one edit
 * box. Since placing it reloads its text, typed text has to be committed first.
 */
#include "DesignWindows.h"

#include <algorithm>
#include <iostream>

#include "CliInspectForm.h"
#include "controls/Dialogs.h"
#include "controls/Messages.h"

// The rows under the component list: the inspector painter's picture, clicked and keyed.
class TInspectorView : public TCustomControl {
    KVR_CLASS(TInspectorView, TCustomControl)
public:
    TInspectorView(TComponent* owner, TDesignWindows* windows)
        : TCustomControl(owner), FWindows(windows) {
        // Lets the Tab key reach the rows, which take keys of their own.
        SetTabStop(true);
    }
    void Paint() override { FWindows->PaintRows(Canvas(), ClientRect()); }
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override {
        inherited::MouseDown(button, shift, x, y);
        if (button == mbLeft) FWindows->RowClicked(x, y);
    }
    void KeyDown(Word& key, TShiftState shift) override {
        // The window's handler goes first and sets the key to 0 when it has used it; what is left
        // goes to the inherited handling.
        FWindows->RowKey(key, shift);
        if (key) inherited::KeyDown(key, shift);
    }
    void WndProc(TMessage& m) override {
        // Claims arrow keys and characters for this control, so that dialog navigation does not
        // use the arrows to move the focus.
        if (m.Msg == WM_GETDLGCODE) {
            m.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
            return;
        }
        if (m.Msg == WM_MOUSEWHEEL) {
            // The wheel's distance is a signed value in the high word. Without the cast, a turn of
            // -120 would read as 65416 and scroll the wrong way. Each message moves three rows,
            // whatever the distance.
            FWindows->ScrollRows(static_cast<int16_t>(HIWORD(m.WParam)) > 0 ? -3 : 3);
            return;
        }
        inherited::WndProc(m);
    }

private:
    // Points back at the object that made this view; it is not owned here.
    TDesignWindows* FWindows;
};

KVR_IMPLEMENT_CLASS(TInspectorView, TCustomControl) {}

namespace {

// Pixels given to the component list at the top of the window; the rows start right below.
constexpr int ListHeight = 86;

// A False/True row whose editor paints a check box: a click or Space toggles it, and it
// gets no edit box. Other False/True rows are edited as any value list.
bool IsCheckBoxRow(TInspectorRow& row, const TInspectorPaintOptions& options) {
    if (!row.Attributes().Contains(paValueList) || row.Attributes().Contains(paReadOnly))
        return false;
    std::vector<std::string> values;
    row.Editor()->GetValues([&](const std::string& v) { values.push_back(v); });
    // The order counts too: an editor that lists True before False is treated as an ordinary value
    // list.
    return values.size() == 2 && values[0] == "False" && values[1] == "True" &&
           PaintsCheckBox(row, options);
}

// A part of a control (not a component of the form) stands for the control.
TControl* DesignedComponentOf(TControl* sender, TComponent* root) {
    // Climbs from the control that got the message until it meets the root or a control the root
    // owns. An edit inside a composite control, owned by the composite, gives the composite. The
    // result is null if the parents run out first.
    TControl* picked = sender;
    while (picked && picked != root && picked->Owner() != root)
        picked = picked->Parent();
    return picked;
}

} // namespace

// Builds the controls first, then fills the list, and shows the windows last, since the handlers
// and the hook work on those controls. The registrations may be null; ShowVerbs then offers no
// menu.
TDesignWindows::TDesignWindows(TFormDesigner& form, std::string savePath,
                               const TRegistrationTable* registrations)
    : FForm(form), FSavePath(std::move(savePath)), FInspector(&form),
      FRegistrations(registrations) {
    TCustomForm* root = FormWindow();
    if (!root) throw EInvalidOperation("the designed root is not a form");
    // Room for 30 rows, each a row height plus one pixel. With a row height of 16, say, that is 30
    // * 17 = 510 pixels.
    const int rowsHeight = 30 * (FOptions.RowHeight + 1);
    const int width = FOptions.NameWidth + 2 + FOptions.ValueWidth;

    // Made without an owner, so the destructor has to delete it. The controls below are owned by
    // this window and go with it.
    FWindow = TCustomForm::CreateNew<TForm>(nullptr);
    FWindow->SetCaption("Object Inspector");
    // The window sees keys before the focused control does, which is what makes Ctrl+S work from
    // inside the edit box.
    FWindow->SetKeyPreview(true);
    FWindow->OnKeyDown = [this](TObject*, Word& key, TShiftState shift) { FormKey(key, shift); };
    FWindow->OnCloseQuery = [this](TObject*, bool& canClose) { canClose = QueryClose(); };
    FList = new TListBox(FWindow);
    FList->SetParent(FWindow);
    FList->SetBounds(0, 0, width, ListHeight);
    FList->SetMultiSelect(true);
    FList->SetExtendedSelect(true);
    FList->OnClick = [this](TObject*) { ListClicked(); };
    FList->OnMouseDown = [this](TObject*, TMouseButton button, TShiftState, int x, int y) {
        ListMouse(button, x, y, false);
    };
    FList->OnMouseUp = [this](TObject*, TMouseButton button, TShiftState, int x, int y) {
        ListMouse(button, x, y, true);
    };
    // The context menu key (or Shift+F10) offers the verbs of the one selected component.
    FList->OnContextPopup = [this](TObject*, TPoint at, bool& handled) {
        handled = true;
        // The position -1, -1 marks a popup asked for by key. One from the mouse is only marked as
        // handled, since ListMouse offers the menu when the button is released.
        if (at.X == -1 && at.Y == -1) VerbsOfSelection(FList);
    };
    FView = new TInspectorView(FWindow, this);
    FView->OnContextPopup = [this](TObject*, TPoint at, bool& handled) {
        handled = true;
        if (at.X == -1 && at.Y == -1) VerbsOfSelection(FView);
    };
    FView->SetParent(FWindow);
    FView->SetBounds(0, ListHeight, width, rowsHeight);
    FEdit = new TEdit(FWindow);
    FEdit->SetParent(FWindow);
    FEdit->SetVisible(false);
    // Enter writes the text, Escape loads the property's value again, and Up and Down write the
    // text before moving to the next row. Setting the key to 0 keeps the edit box from using it
    // too.
    FEdit->OnKeyDown = [this](TObject*, Word& key, TShiftState shift) {
        if (key == VK_RETURN) {
            CommitEdit();
            key = 0;
        } else if (key == VK_ESCAPE) {
            PlaceEdit();
            key = 0;
        } else if (key == VK_UP || key == VK_DOWN) {
            CommitEdit();
            RowKey(key, shift);
        }
    };
    FVerbs = TPopupMenu::Create(FWindow);
    FValues = new TPopupList(FWindow);
    FValues->OnChoose = [this](TObject*) { ValueChosen(); };
    // Enter takes the marked value as a click would; Escape closes the list, writes nothing and
    // gives the focus back to the rows.
    FValues->OnKeyDown = [this](TObject*, Word& key, TShiftState) {
        if (key == VK_RETURN) {
            ValueChosen();
            key = 0;
        } else if (key == VK_ESCAPE) {
            FValues->CloseUp();
            FocusRows();
            key = 0;
        }
    };
    FWindow->SetClientWidth(width);
    FWindow->SetClientHeight(ListHeight + rowsHeight);
    // Beside the form, so that neither hides the other and the form keeps its own place.
    FWindow->SetLeft(root->Left() + root->Width() + 8);
    FWindow->SetTop(root->Top());

    FillList();
    // The inspector needs something to show: with no selection the root is taken, before the rows
    // are read.
    if (FForm.GetSelections().empty()) FForm.SetSelections({FForm.GetRoot()});
    FInspector.Refresh();
    // A form in design state stays hidden when told to show; its window is shown directly.
    root->HandleNeeded();
    root->DesignHook = [this](TControl* sender, TMessage& m) { return DesignMessage(sender, m); };
    ShowWindow(root->Handle(), SW_SHOWNOACTIVATE);
    FFormShown = true;
    FWindow->Show();
    FHandles.Show(root, FForm.GetSelections());
    // Starts on the first painted row; with no rows the path is empty and PlaceEdit hides the edit
    // box.
    SelectRow(PaintedRows(FInspector, FOptions).empty()
                  ? ""
                  : PaintedRows(FInspector, FOptions)[0]->Path());
}

// The hook holds this object's address, so it must be taken off before the object is gone. The
// form is hidden and not deleted, as it was handed in; the inspector window was made here and is
// deleted.
TDesignWindows::~TDesignWindows() {
    FHandles.Clear();
    if (TCustomForm* root = FormWindow()) {
        root->DesignHook = nullptr;
        root->Hide();
    }
    delete FWindow;
}

TCustomForm* TDesignWindows::FormWindow() const {
    return dynamic_cast<TCustomForm*>(FForm.GetRoot());
}

TPoint TDesignWindows::RowsOrigin() const {
    return {FView->Left(), FView->Top()};
}

// Closing either of the two windows ends the session: both have to be showing for this to be true.
bool TDesignWindows::Open() const {
    return FWindow->Visible() && FFormShown;
}

// True means the request was for the form's window and has been dealt with, even if the user chose
// to keep it open. False leaves the message to others. An agreed close hides the form and does not
// destroy it.
bool TDesignWindows::CloseRequested(HWND window) {
    TCustomForm* root = FormWindow();
    if (!root || !root->HandleAllocated() || root->Handle() != window) return false;
    if (QueryClose()) {
        FFormShown = false;
        ShowWindow(window, SW_HIDE);
    }
    return true;
}

// True lets the window close. An unmodified form closes without a question, and No closes without
// saving.
bool TDesignWindows::QueryClose() {
    if (FEdit->Visible()) CommitEdit(); // what was typed counts as a change
    if (!FForm.IsModified()) return true;
    const std::string file = FSavePath.empty() ? FForm.GetRoot()->Name() : FSavePath;
    switch (MessageDlg("Save changes to " + file + "?", mtConfirmation, mbYesNoCancel, 0)) {
    case mrYes:
        // A save that fails gives false, so the window stays and the changes are not lost.
        return Save();
    case mrNo:
        return true;
    default:
        return false;
    }
}

// Item 0 is the root and item i + 1 is the root's component i; ListClicked and ListMouse count on
// this order.
void TDesignWindows::FillList() {
    // While this is set, ListClicked returns at once, so marking items here is not taken for a
    // choice by the user.
    FListing = true;
    const int top = FList->TopIndex(); // the list stays scrolled where it was
    FList->Items()->Clear();
    TComponent* root = FForm.GetRoot();
    const std::vector<TPersistent*> selection = FForm.GetSelections();
    auto add = [&](TComponent* c) {
        FList->Items()->Add(ComponentLabel(c));
        const int index = FList->Count() - 1;
        for (TPersistent* p : selection)
            if (p == c) FList->SetSelected(index, true);
    };
    add(root);
    for (int i = 0; i < root->ComponentCount(); ++i)
        add(root->Components(i));
    // The list may have become shorter: with the old top at 40 and 30 items left, the top becomes
    // 29.
    FList->SetTopIndex(std::min(top, FList->Count() - 1));
    FListing = false;
}

void TDesignWindows::ListClicked() {
    if (FListing) return;
    TComponent* root = FForm.GetRoot();
    std::vector<TPersistent*> selection;
    // Item 0 stands for the root, so item 3 is Components(2).
    for (int i = 0; i < FList->Count(); ++i)
        if (FList->Selected(i)) selection.push_back(i == 0 ? root : root->Components(i - 1));
    // With nothing marked the former selection stays, so the inspector is not left without an
    // object.
    if (selection.empty()) return;
    FInspector.Select(selection);
    // The same property stays selected if the new selection has a row with that path; otherwise no
    // row is selected.
    SelectRow(FInspector.FindRow(SelectedPath()) ? SelectedPath() : "");
    FHandles.Show(FormWindow(), selection);
}

// The order matters: typed text belongs to the old selection, so it is written before Select
// changes it. FillList comes after Select because it reads the selection from the form.
void TDesignWindows::Selected(const std::vector<TPersistent*>& selection) {
    if (FEdit->Visible()) CommitEdit();
    FValues->CloseUp();
    FInspector.Select(selection);
    FillList();
    SelectRow(FInspector.FindRow(SelectedPath()) ? SelectedPath() : "");
    FHandles.Show(FormWindow(), selection);
}

// True means the message ends here and the control does not see it. Mouse buttons and moves are
// taken this way, so a designed button is selected and not pressed; other messages pass through.
bool TDesignWindows::DesignMessage(TControl* sender, TMessage& m) {
    switch (m.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // Ctrl or Shift held during the click adds to the selection; the state of both comes with
        // the message.
        FormClicked(sender, (m.WParam & (MK_CONTROL | MK_SHIFT)) != 0);
        return true;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK: {
        // A right click keeps a selection it falls in; its release offers the verbs.
        TComponent* hit = DesignedComponentOf(sender, FForm.GetRoot());
        const std::vector<TPersistent*> selection = FForm.GetSelections();
        if (hit && std::find(selection.begin(), selection.end(), hit) == selection.end())
            FormClicked(sender, false);
        return true;
    }
    case WM_RBUTTONUP:
        // The casts keep the sign of the coordinates: 0xFFFB is -5, not 65531, for a point left of
        // or above the control.
        if (TComponent* hit = DesignedComponentOf(sender, FForm.GetRoot()))
            ShowVerbs(hit, sender->ClientToScreen({static_cast<int16_t>(LOWORD(m.LParam)),
                                                   static_cast<int16_t>(HIWORD(m.LParam))}));
        return true;
    case WM_LBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
    case WM_MOUSEMOVE:
        return true; // designed controls neither press nor hover
    default:
        return false;
    }
}

// A plain click selects the control alone. With adding, it is put in or taken out: from A and B, a
// click on A leaves B, and another click on B changes nothing, since the last one stays.
void TDesignWindows::FormClicked(TControl* sender, bool adding) {
    TComponent* root = FForm.GetRoot();
    TControl* picked = DesignedComponentOf(sender, root);
    if (!picked) return;
    std::vector<TPersistent*> selection = FForm.GetSelections();
    if (!adding || picked == root) {
        selection = {picked};
    } else {
        // The form gives way to the controls added; the last one stays.
        std::erase(selection, static_cast<TPersistent*>(root));
        auto at = std::find(selection.begin(), selection.end(), picked);
        if (at == selection.end())
            selection.push_back(picked);
        else if (selection.size() > 1)
            selection.erase(at);
    }
    Selected(selection);
}

// Placing the edit box replaces its text with the property's value, so a caller that wants typed
// text kept calls CommitEdit first. An empty path means no row.
void TDesignWindows::SelectRow(const std::string& path) {
    FOptions.SelectedPath = path;
    PlaceEdit();
    FView->Invalidate();
}

void TDesignWindows::PaintRows(TCanvas* canvas, const TRect& client) {
    canvas->Brush()->SetColor(clBtnFace);
    canvas->FillRect(client);
    TOwned<TBitmap> rows(RenderWholeInspector(FInspector, FOptions));
    // The picture holds all painted rows and is moved up by those scrolled past: with a row height
    // of 16 and FTopRow 3, it is drawn at -51.
    canvas->Draw(0, -FTopRow * (FOptions.RowHeight + 1), rows.get());
}

// Counts whole rows; one cut off at the bottom does not count, so scrolling brings the selected
// row fully into view.
int TDesignWindows::VisibleRowCount() const {
    return FView->ClientHeight() / (FOptions.RowHeight + 1);
}

void TDesignWindows::ScrollRows(int delta) {
    const int count = static_cast<int>(PaintedRows(FInspector, FOptions).size());
    // With 40 rows and 30 visible the top row stays within 0 to 10. With fewer rows than fit it is
    // 0.
    const int top = std::clamp(FTopRow + delta, 0, std::max(0, count - VisibleRowCount()));
    if (top == FTopRow) return;
    FTopRow = top;
    PlaceEdit();
    FView->Invalidate();
}

// The edit box sits over the selected row's value (not over its button) while the value can
// be typed.
void TDesignWindows::PlaceEdit() {
    // The rows are looked up by path each time. A selected row that is not painted now, such as
    // one inside a collapsed parent, leaves the index at -1 and the edit box hidden.
    const std::vector<TInspectorRow*> rows = PaintedRows(FInspector, FOptions);
    int index = -1;
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i]->Path() == SelectedPath()) index = static_cast<int>(i);
    TInspectorRow* row = index < 0 ? nullptr : rows[static_cast<size_t>(index)];
    // Values of several lines are edited in their dialog: the edit box would cut them.
    const std::string value = row ? row->Value() : std::string();
    if (!row || row->Attributes().Contains(paReadOnly) || IsCheckBoxRow(*row, FOptions) ||
        value.find_first_of("\r\n") != std::string::npos) {
        FEdit->SetVisible(false);
        return;
    }
    // Rows with a dialog or a value list have a button at the right end; the rectangle asked for
    // below then leaves it free.
    const bool button =
        row->Attributes().Contains(paDialog) || row->Attributes().Contains(paValueList);
    // A row scrolled out of view keeps its selection, but its edit box would lie outside the rows.
    if (index < FTopRow || index >= FTopRow + VisibleRowCount()) {
        FEdit->SetVisible(false);
        return;
    }
    TRect r = InspectorValueRect(FOptions, index, button);
    // InspectorValueRect counts from the top of the whole picture, so the scrolled part is taken
    // off before the box is placed in the window.
    const int shift = FTopRow * (FOptions.RowHeight + 1);
    FEdit->SetBounds(FView->Left() + r.Left, FView->Top() + r.Top - shift, r.Width(), r.Height());
    FEdit->SetText(value);
    // Read back from the control, not copied from the value, so CommitEdit compares like with like
    // even if the control holds the text in another form.
    FEditShown = FEdit->Text();
    FEdit->SetVisible(true);
}

// Writes to the row selected now, so it must run before the selected path or the components
// change. Without a visible edit box or a selected row it does nothing.
void TDesignWindows::CommitEdit() {
    if (!FEdit->Visible() || SelectedPath().empty()) return;
    TInspectorRow* row = FInspector.FindRow(SelectedPath());
    // Only what was typed is written: an untouched edit box leaves the value alone.
    if (!row || FEdit->Text() == FEditShown || FEdit->Text() == row->Value()) return;
    try {
        FInspector.SetValue(SelectedPath(), FEdit->Text());
    } catch (const Exception& e) {
        MessageBeep(MB_ICONERROR);
        std::cerr << "kvride: " << SelectedPath() << ": " << e.Message() << "\n";
    }
    // Runs after a rejected value too: the edit box is loaded again and shows what the property
    // really holds.
    ValuesChanged();
}

void TDesignWindows::ValuesChanged() {
    // A change may make a new window of the form (its border style, say), which a form in
    // design state keeps hidden: it is shown again where the old one was.
    if (TCustomForm* root = FormWindow(); root && FFormShown) {
        root->HandleNeeded();
        if (!IsWindowVisible(root->Handle())) ShowWindow(root->Handle(), SW_SHOWNOACTIVATE);
    }
    FInspector.Refresh();
    FHandles.Show(FormWindow(), FForm.GetSelections()); // a control may have moved
    // The flags include the child windows and the frame, as a change to the form may show in its
    // controls or its border.
    if (TCustomForm* root = FormWindow())
        if (root->HandleAllocated())
            RedrawWindow(root->Handle(), nullptr, nullptr,
                         RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_FRAME | RDW_ERASE);
    SelectRow(FInspector.FindRow(SelectedPath()) ? SelectedPath() : "");
}

// A value other than True becomes True. The path is copied first, as the row is not relied on once
// the value has been set.
void TDesignWindows::Toggle(TInspectorRow& row) {
    const std::string path = row.Path();
    FInspector.SetValue(path, row.Value() == "True" ? "False" : "True");
    ValuesChanged();
}

void TDesignWindows::OpenEditor(TInspectorRow& row) {
    const std::string path = row.Path();
    try {
        FInspector.Edit(path);
    } catch (const Exception& e) {
        MessageBeep(MB_ICONERROR);
        std::cerr << "kvride: " << path << ": " << e.Message() << "\n";
    }
    // Also after an error, because the editor may have changed something before it failed.
    ValuesChanged();
}

// The index counts from the first shown row, not from the first of all rows, so the cell's place
// needs no correction for scrolling.
void TDesignWindows::DropDown(TInspectorRow& row, int visibleIndex) {
    FValues->Items()->Clear();
    row.Editor()->GetValues([this](const std::string& v) { FValues->Items()->Add(v); });
    if (FValues->Count() == 0) return;
    const std::string value = row.Value();
    // The present value is marked when the list opens; if no entry equals it, nothing is marked
    // here.
    for (int i = 0; i < FValues->Count(); ++i)
        if (FValues->Items()->Get(i) == value) FValues->SetItemIndex(i);
    const int pitch = FOptions.RowHeight + 1;
    const TRect cell = InspectorValueRect(FOptions, visibleIndex, false);
    // Opens one row height plus a pixel below the top of the cell, just under the row, and as wide
    // as the cell.
    FValues->Popup(FView->ClientToScreen({cell.Left, cell.Top + pitch}), cell.Width());
}

bool TDesignWindows::RowsFocused() const {
    return FView->Focused();
}

void TDesignWindows::FocusRows() {
    if (FWindow->Visible() && FView->CanFocus()) FView->SetFocus();
}

void TDesignWindows::ValueChosen() {
    // The index is read before the list is closed, so closing cannot change what was chosen.
    const int index = FValues->ItemIndex();
    FValues->CloseUp();
    FocusRows();
    if (index < 0 || SelectedPath().empty()) return;
    try {
        FInspector.SetValue(SelectedPath(), FValues->Items()->Get(index));
    } catch (const Exception& e) {
        MessageBeep(MB_ICONERROR);
        std::cerr << "kvride: " << SelectedPath() << ": " << e.Message() << "\n";
    }
    ValuesChanged();
}

void TDesignWindows::RowClicked(int x, int y) {
    FValues->CloseUp();
    const std::vector<TInspectorRow*> rows = PaintedRows(FInspector, FOptions);
    const TInspectorGeometry geometry = InspectorGeometry(FOptions, static_cast<int>(rows.size()));
    // With a pitch of 17 and FTopRow 5, a click at y = 40 falls on shown row 2, which is row 7 of
    // all.
    const int index = y / geometry.Pitch + FTopRow;
    if (index < 0 || index >= static_cast<int>(rows.size())) return;
    TInspectorRow& row = *rows[static_cast<size_t>(index)];
    // CommitEdit can refresh the inspector, after which the row found above may be gone. The path
    // is kept and the row looked up again; if the new value removed it, the click ends here.
    const std::string path = row.Path();
    if (FEdit->Visible()) CommitEdit();
    TInspectorRow* current = FInspector.FindRow(path);
    if (!current) return;
    // The part left of the name opens and closes a row. It grows with the depth: one indent wide
    // at depth 0, three at depth 2.
    if (x < (current->Depth() + 1) * FOptions.Indent && current->Expandable()) {
        if (current->Expanded())
            current->Collapse();
        else
            current->Expand();
        SelectRow(path);
        return;
    }
    SelectRow(path);
    FocusRows();
    // A click on the name selects the row and goes no further.
    if (x < geometry.ValueLeft) return;
    // This is the value's rectangle with room left for a button, so an x at or beyond its right
    // edge is on the button.
    const TRect button = InspectorValueRect(FOptions, index - FTopRow, true);
    // A row with both a dialog and a value list opens the dialog from its button. The check box
    // comes after the buttons, and what is left puts the caret in the edit box.
    if (current->Attributes().Contains(paDialog) && x >= button.Right) {
        OpenEditor(*current);
    } else if (current->Attributes().Contains(paValueList) && x >= button.Right) {
        DropDown(*current, index - FTopRow);
    } else if (IsCheckBoxRow(*current, FOptions)) {
        Toggle(*current);
    } else if (FEdit->Visible()) {
        FEdit->SetFocus();
        FEdit->SelectAll();
    }
}

// Sets the key to 0 once it is used, which tells the caller not to pass it on. Space, Enter and
// the expanding keys are used up even when the row has no use for them.
void TDesignWindows::RowKey(Word& key, TShiftState shift) {
    const std::vector<TInspectorRow*> rows = PaintedRows(FInspector, FOptions);
    int index = -1;
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i]->Path() == SelectedPath()) index = static_cast<int>(i);
    TInspectorRow* row = index < 0 ? nullptr : rows[static_cast<size_t>(index)];
    switch (key) {
    case VK_UP:
    case VK_DOWN: {
        if (rows.empty()) break;
        // With no row selected the index is -1, and both Up and Down end on row 0. At either end
        // the selection stays where it is.
        const int next =
            std::clamp(index + (key == VK_UP ? -1 : 1), 0, static_cast<int>(rows.size()) - 1);
        if (next < FTopRow) ScrollRows(next - FTopRow);
        // Scrolls just far enough: with 30 rows shown from 0, moving to row 30 scrolls by 30 - 0 -
        // 30 + 1 = 1.
        if (next >= FTopRow + VisibleRowCount()) ScrollRows(next - FTopRow - VisibleRowCount() + 1);
        SelectRow(rows[static_cast<size_t>(next)]->Path());
        key = 0;
        break;
    }
    case VK_HOME:
    case VK_END:
        if (rows.empty()) break;
        // Asks for a move by the full number of rows and leaves it to ScrollRows to stop at the
        // first or last position.
        ScrollRows(key == VK_HOME ? -static_cast<int>(rows.size()) : static_cast<int>(rows.size()));
        SelectRow(key == VK_HOME ? rows.front()->Path() : rows.back()->Path());
        key = 0;
        break;
    case VK_PRIOR:
    case VK_NEXT:
        // Scrolls by a page and leaves the selection alone, so the edit box disappears when its
        // row leaves the view.
        ScrollRows(key == VK_PRIOR ? -VisibleRowCount() : VisibleRowCount());
        key = 0;
        break;
    case VK_SPACE:
        if (row && IsCheckBoxRow(*row, FOptions)) Toggle(*row);
        key = 0;
        break;
    case VK_RETURN:
        // Ctrl+Enter opens the dialog of the selected row, as its button does.
        if (row && row->Attributes().Contains(paDialog) && shift.Contains(ssCtrl)) OpenEditor(*row);
        key = 0;
        break;
    case VK_ADD:
    case VK_SUBTRACT:
    case VK_RIGHT:
    case VK_LEFT:
        if (row && row->Expandable()) {
            if (key == VK_ADD || key == VK_RIGHT)
                row->Expand();
            else
                row->Collapse();
            // Selecting the same path again repaints the rows and moves the edit box to fit the
            // new layout.
            SelectRow(row->Path());
        }
        key = 0;
        break;
    default:
        break;
    }
}

void TDesignWindows::FormKey(Word& key, TShiftState shift) {
    if (key == 'S' && shift.Contains(ssCtrl)) {
        // Text still in the edit box is written first, so the saved file contains it.
        if (FEdit->Visible()) CommitEdit();
        Save();
        key = 0;
    }
}

// Both kinds of failure, no file name and a failed write, end in one message on the error stream
// and in a dialog. The result tells QueryClose whether it may close.
bool TDesignWindows::Save() {
    std::string problem;
    if (FSavePath.empty()) {
        problem = "The form was not read from a file; give --save FILE to save it.";
    } else {
        try {
            FForm.SaveToFile(FSavePath);
        } catch (const Exception& e) {
            problem = "Cannot save " + FSavePath + ": " + e.Message();
        }
    }
    if (!problem.empty()) {
        std::cerr << "kvride: " << problem << "\n";
        MessageDlg(problem, mtError, {mbOK}, 0);
        return false;
    }
    std::cerr << "kvride: saved " << FSavePath << "\n";
    return true;
}

// A right click selects the item it falls on (unless it is selected already); the release
// offers its verbs, as context menus come.
void TDesignWindows::ListMouse(TMouseButton button, int x, int y, bool released) {
    if (button != mbRight) return;
    // The result is negative for a click below the last item, and such a click is ignored.
    const int index = FList->ItemAtPos({x, y}, true);
    if (index < 0) return;
    TComponent* root = FForm.GetRoot();
    TComponent* hit = index == 0 ? root : root->Components(index - 1);
    const std::vector<TPersistent*> selection = FForm.GetSelections();
    if (!released && std::find(selection.begin(), selection.end(), hit) == selection.end())
        Selected({hit});
    if (released) ShowVerbs(hit, FList->ClientToScreen({x, y}));
}

void TDesignWindows::VerbsOfSelection(TControl* at) {
    const std::vector<TPersistent*> selection = FForm.GetSelections();
    // A menu belongs to one component, so several selected, or something that is not a component,
    // give a beep.
    auto* component = selection.size() == 1 ? dynamic_cast<TComponent*>(selection[0]) : nullptr;
    if (!component) {
        MessageBeep(MB_OK);
        return;
    }
    // A key press has no mouse position, so the menu opens at the control's upper left corner.
    ShowVerbs(component, at->ClientToScreen({0, 0}));
}

// Closes any open menu and clears the old items before their editor is dropped, because a click on
// an item runs a verb of the editor held in FVerbEditor. That editor has to live from here until
// RunVerb takes it.
void TDesignWindows::ShowVerbs(TComponent* component, TPoint screen) {
    kvr_detail::CloseMenus();
    FVerbs->Items()->Clear();
    FVerbEditor.reset();
    if (!FRegistrations || !component) return;
    FVerbEditor.reset(CreateComponentEditor(
        FRegistrations->ComponentEditorOf(component->ClassType()), component, &FForm));
    const int count = FVerbEditor->GetVerbCount();
    for (int i = 0; i < count; ++i) {
        TMenuItemInfo info;
        // The caption is set first and read back after PrepareItem, so the menu shows the text and
        // state as the editor leaves them.
        info.Caption = FVerbEditor->GetVerb(i);
        FVerbEditor->PrepareItem(i, info);
        TMenuItem* item = TMenuItem::Create(FVerbs);
        item->SetCaption(info.Caption);
        item->SetEnabled(info.Enabled);
        item->SetChecked(info.Checked);
        item->SetVisible(info.Visible);
        // The handler keeps its own copy of i, the verb's number, since the loop's variable is
        // gone when the item is clicked.
        item->OnClick = [this, i](TObject*) { RunVerb(i); };
        FVerbs->Items()->Add(item);
    }
    if (count == 0) {
        MessageBeep(MB_OK);
        return;
    }
    FVerbs->PopupComponent = component;
    FVerbs->Popup(screen.X, screen.Y);
}

void TDesignWindows::RunVerb(int verb) {
    FocusRows();
    if (!FVerbEditor) return;
    // The editor goes once the verb has run; the menu's items stay until the next one opens
    // (this runs inside an item's click).
    TOwned<TComponentEditor> editor(FVerbEditor.release());
    TComponent* component = editor->Component();
    // Component and caption are fetched before the verb runs, so the error message does not have
    // to ask the editor after a failure.
    const std::string caption = MenuText(editor->GetVerb(verb));
    try {
        editor->ExecuteVerb(verb);
    } catch (const std::exception& e) {
        const std::string problem =
            "The verb \"" + caption + "\" of " + ComponentLabel(component) + " failed: " + e.what();
        std::cerr << "kvride: " << problem << "\n";
        MessageDlg(problem, mtError, {mbOK}, 0);
    }
    // The verb may have changed the form, its components or their values.
    FillList();
    // Reached after a failed verb as well, since it may have changed part of the form before it
    // threw.
    ValuesChanged();
}
