/*
 * Runs the colour dialog as a modal form assembled in code, and publishes the settings of the file
 * and font dialogs. Execute turns the stored custom-colour lines into sixteen colours, builds the
 * form from them, shows it, then writes the colours back and takes the chosen one on OK. Inside
 * the form, two swatch grids and three number fields all feed one current colour: a pick goes
 * through Picked to SetCurrent, typing goes through ChannelsChanged. Build has to run before the
 * form is shown, since the controls do not exist until then.
 */
#include "controls/Dialogs.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "controls/ColorDialogPalette.h"
#include "controls/ExtCtrls.h"
#include "controls/Forms.h"
#include "controls/StdCtrls.h"
#include "rtl/ScopeGuard.h"

// ---- TCommonDialog.

KVR_IMPLEMENT_CLASS(TCommonDialog, TComponent) {
    // The defaults here and in the classes below repeat the starting values of the fields in the
    // header, so a change to one needs the same change in the other.
    info.Properties = {
        Prop<&TCommonDialog::Ctl3D, &TCommonDialog::SetCtl3D>("Ctl3D").WithDefault(true),
        Prop<&TCommonDialog::HelpContext, &TCommonDialog::SetHelpContext>("HelpContext")
            .WithDefault(0),
        Prop<&TCommonDialog::OnClose, &TCommonDialog::OnClose>("OnClose"),
        Prop<&TCommonDialog::OnShow, &TCommonDialog::OnShow>("OnShow"),
    };
}

// Reached from TColorDialog::Execute just before the form runs modally. The file and font dialogs
// return false from Execute without raising OnShow or OnClose.
void TCommonDialog::DoShow() {
    if (OnShow) OnShow(this);
}

void TCommonDialog::DoClose() {
    if (OnClose) OnClose(this);
}

namespace kvr_detail {

// A grid of colour swatches, as the colour dialog shows them: click or arrow keys pick one.
class TColorSwatchGrid : public TCustomControl {
    KVR_CLASS(TColorSwatchGrid, TCustomControl)
public:
    static constexpr int CellWidth = 26;
    static constexpr int CellHeight = 22;

    // Taking the parent's colour lets the gaps between swatches, which Paint fills with Color(),
    // blend into the form.
    explicit TColorSwatchGrid(TComponent* AOwner) : TCustomControl(AOwner) {
        FTabStop = true;
        FParentColor = true;
    }

    std::vector<TColor> Colors;
    int Columns = 8;
    // Index into Colors, or -1 for no selection. The form also sets it directly, which neither
    // repaints nor raises OnPick.
    int Selected = -1;
    TNotifyEvent OnPick;

    // Rounds up so that a part-filled last row counts: 17 colours in 8 columns give (17 + 7) / 8 =
    // 3 rows. Columns must not be zero.
    int Rows() const { return (static_cast<int>(Colors.size()) + Columns - 1) / Columns; }
    // Sizes the grid to its cells plus a 2-pixel margin on each side, keeping its position. Colors
    // has to be filled first: 16 colours give 2 rows, so 212 by 48 pixels.
    void Fit() { SetBounds(Left(), Top(), Columns * CellWidth + 4, Rows() * CellHeight + 4); }
    // Cells run left to right, then down. With 8 columns, index 10 is column 2 of row 1, so its
    // corner is at 54, 24.
    TRect CellRect(int index) const {
        int col = index % Columns, row = index / Columns;
        return Bounds(2 + col * CellWidth, 2 + row * CellHeight, CellWidth, CellHeight);
    }
    // Asks CellRect for each cell, so hit testing and painting cannot drift apart. Cells touch one
    // another; a point in the outer margin gives -1.
    int CellAt(TPoint p) const {
        for (int i = 0; i < static_cast<int>(Colors.size()); ++i) {
            TRect r = CellRect(i);
            if (PtInRect(&r, p)) return i;
        }
        return -1;
    }
    // Ignores an index out of range, so the -1 of CellAt can be passed straight in. Picking the
    // swatch already selected still raises OnPick, which brings its colour back after the number
    // fields were edited.
    void Pick(int index) {
        if (index < 0 || index >= static_cast<int>(Colors.size())) return;
        Selected = index;
        Invalidate();
        if (OnPick) OnPick(this);
    }

    void Paint() override {
        TCanvas* canvas = Canvas();
        canvas->Brush()->SetStyle(bsSolid);
        canvas->Brush()->SetColor(Color());
        canvas->FillRect(ClientRect());
        // The handle is compared only once a window exists, so painting does not ask for one that
        // has not been made.
        const bool focused = HandleAllocated() && GetFocus() == Handle();
        HDC dc = canvas->Handle();
        for (int i = 0; i < static_cast<int>(Colors.size()); ++i) {
            TRect cell = CellRect(i);
            TRect swatch = cell;
            InflateRect(&swatch, -3, -3);
            TRect edge = swatch;
            // BF_ADJUST shrinks edge to the area inside the sunken border, and the fill below
            // covers just that, leaving the border intact.
            DrawEdge(dc, &edge, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
            canvas->Brush()->SetColor(Colors[static_cast<size_t>(i)]);
            canvas->FillRect(edge);
            if (i == Selected) {
                // The black frame lies 1 pixel inside the cell, in the 3-pixel gap around the
                // swatch. The focus rectangle is grown back to the cell's own edge, so the two do
                // not overlap.
                TRect frame = cell;
                InflateRect(&frame, -1, -1);
                canvas->Brush()->SetColor(clBlack);
                canvas->FrameRect(frame);
                if (focused) {
                    InflateRect(&frame, 1, 1);
                    canvas->Brush()->SetColor(Color());
                    canvas->DrawFocusRect(frame);
                }
            }
        }
    }

protected:
    void WndProc(TMessage& Message) override {
        switch (Message.Msg) {
        case WM_GETDLGCODE:
            // Without this flag the dialog's keyboard handling would use the arrow keys to move
            // between controls, and WM_KEYDOWN would not see them.
            Message.Result = DLGC_WANTARROWS;
            return;
        case WM_LBUTTONDOWN: {
            TWMMouse m(Message);
            inherited::WndProc(Message);
            if (CanFocus()) SetFocus();
            Pick(CellAt(m.Pos()));
            return;
        }
        case WM_KEYDOWN: {
            WORD key = static_cast<WORD>(Message.WParam);
            // With nothing selected the keys count from cell 0, so Right picks 1 and Down picks 8
            // in an 8-column grid. Left and Right step through the index and thus cross row ends:
            // Left from 8 goes to 7. A target outside the grid, such as Up from 3 (3 - 8 = -5),
            // leaves the selection alone and passes the key on.
            int current = Selected < 0 ? 0 : Selected;
            int target = -1;
            if (key == VK_LEFT) target = current - 1;
            if (key == VK_RIGHT) target = current + 1;
            if (key == VK_UP) target = current - Columns;
            if (key == VK_DOWN) target = current + Columns;
            if (target >= 0 && target < static_cast<int>(Colors.size())) {
                Pick(target);
                return;
            }
            break;
        }
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            // The focus rectangle depends on who has the focus, so gaining or losing it needs a
            // repaint.
            Invalidate();
            break;
        default:
            break;
        }
        inherited::WndProc(Message);
    }
};

KVR_IMPLEMENT_CLASS(TColorSwatchGrid, TCustomControl) {}

namespace {

// Ties together the slot letters A to P, the size of the colour array and the wrap-around in
// AddToCustom.
constexpr int CustomCount = 16;

// Slot 0 gives "ColorA", slot 15 "ColorP".
std::string SlotName(int slot) {
    return std::string("Color") + static_cast<char>('A' + slot);
}

// The custom colours named in lines "ColorX=hex"; slots without a readable line stay white.
std::array<TColor, CustomCount> ReadCustomColors(const TStrings* lines) {
    std::array<TColor, CustomCount> colors;
    colors.fill(clWhite);
    for (int i = 0; i < lines->Count(); ++i) {
        std::string line = lines->Get(i);
        size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string name = Trim(line.substr(0, eq));
        std::string value = Trim(line.substr(eq + 1));
        // The name is matched without regard to case, and must be exactly "Color" and one more
        // character.
        if (name.size() != 6 || CompareText(name.substr(0, 5), "Color") != 0) continue;
        int slot = std::toupper(static_cast<unsigned char>(name[5])) - 'A';
        // At most 8 hex digits keep the number within 32 bits, so stoul cannot overflow, and the
        // empty check keeps it from throwing. "ColorQ" would be slot 16 and is skipped.
        if (slot < 0 || slot >= CustomCount || value.empty() || value.size() > 8) continue;
        if (!std::all_of(value.begin(), value.end(),
                         [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
            continue;
        // Only the low 24 bits are kept: "colorb=FF8000" puts 0xFF8000 in slot 1, which as a
        // TColor is blue 255, green 128, red 0. If a slot is named twice, the later line wins.
        colors[static_cast<size_t>(slot)] =
            static_cast<TColor>(std::stoul(value, nullptr, 16) & 0xFFFFFF);
    }
    return colors;
}

// Replaces the whole list, so lines that ReadCustomColors skipped are lost. The vector must hold
// at least CustomCount colours, as no size is checked.
void WriteCustomColors(TStrings* lines, const std::vector<TColor>& colors) {
    lines->BeginUpdate();
    // Ends the update even if adding a line throws; otherwise the list would stay in its updating
    // state.
    auto restore = ScopeExit([&] { lines->EndUpdate(); });
    lines->Clear();
    for (int i = 0; i < CustomCount; ++i)
        lines->Add(SlotName(i) + "=" + IntToHex(colors[static_cast<size_t>(i)] & 0xFFFFFF, 6));
}

// A TColor keeps red in the low byte, so the shifts are 0 for red, 8 for green and 16 for blue.
int Channel(TColor c, int shift) {
    return (c >> shift) & 0xFF;
}

} // namespace

// The dialog itself, built in code.
class TColorDialogForm : public TForm {
    KVR_CLASS(TColorDialogForm, TForm)
public:
    explicit TColorDialogForm(TComponent* AOwner) : TForm(AOwner) {}

    // These controls are owned by the form and null until Build has run; Help stays null without
    // cdShowHelp.
    TColorSwatchGrid* Basic = nullptr;
    TColorSwatchGrid* Custom = nullptr;
    TButton* Define = nullptr;
    TButton* OK = nullptr;
    TButton* CancelButton = nullptr;
    TButton* Help = nullptr;
    TPanel* Preview = nullptr;
    TEdit* Red = nullptr;
    TEdit* Green = nullptr;
    TEdit* Blue = nullptr;
    TButton* AddCustom = nullptr;
    // The colour Execute takes on OK, held as plain 24-bit RGB.
    TColor Current = clBlack;
    // Slot that AddToCustom fills when no custom swatch is selected.
    int NextCustom = 0;
    bool FullOpen = false;
    // True while SetCurrent writes the number fields, so that ChannelsChanged ignores those
    // changes.
    bool Syncing = false;

    void Build(TColor color, const std::array<TColor, CustomCount>& custom,
               TColorDialogOptions options) {
        SetCaption("Color");
        SetBorderStyle(bsDialog);
        SetBorderIcons(TBorderIcons{biSystemMenu});
        SetPosition(poScreenCenter);
        SetColor(clBtnFace);
        Font()->SetName("MS Sans Serif");
        Font()->SetHeight(-11);

        // The focus control gets the focus when the caption's access key is pressed, so it has to
        // be created before its label.
        auto label = [this](const char* caption, int x, int y, TWinControl* focus) {
            TLabel* l = TLabel::Create(this);
            l->SetParent(this);
            l->SetBounds(x, y, 100, 13);
            l->SetCaption(caption);
            l->SetFocusControl(focus);
            return l;
        };
        // A result other than mrNone closes the modal form; buttons given mrNone keep it open and
        // work through OnClick.
        auto button = [this](const char* name, const char* caption, int x, int y, int w,
                             TModalResult result) {
            TButton* b = TButton::Create(this);
            b->SetName(name);
            b->SetParent(this);
            b->SetBounds(x, y, w, 23);
            b->SetCaption(caption);
            b->SetModalResult(result);
            return b;
        };

        Basic = TColorSwatchGrid::Create(this);
        Basic->SetName("BasicColors");
        // Colours come before Fit, which computes the size from their number; the zero size set
        // below is only a placeholder.
        Basic->Colors.assign(std::begin(BasicColors), std::end(BasicColors));
        Basic->SetParent(this);
        Basic->SetBounds(4, 22, 0, 0);
        Basic->Fit();
        Basic->OnPick = [this](TObject*) { Picked(Basic); };
        label("&Basic colors:", 6, 6, Basic);

        Custom = TColorSwatchGrid::Create(this);
        Custom->SetName("CustomColors");
        Custom->Colors.assign(custom.begin(), custom.end());
        Custom->SetParent(this);
        Custom->SetBounds(4, 180, 0, 0);
        Custom->Fit();
        Custom->OnPick = [this](TObject*) { Picked(Custom); };
        label("&Custom colors:", 6, 164, Custom);

        Define = button("btnDefine", "&Define Custom Colors >>", 6, 236, 210, mrNone);
        Define->SetEnabled(!options.Contains(cdPreventFullOpen));
        Define->OnClick = [this](TObject*) { OpenFull(); };
        OK = button("btnOK", "OK", 6, 266, 66, mrOk);
        OK->SetDefault(true);
        CancelButton = button("btnCancel", "Cancel", 78, 266, 66, mrCancel);
        CancelButton->SetCancel(true);
        if (options.Contains(cdShowHelp)) Help = button("btnHelp", "&Help", 150, 266, 66, mrNone);

        Preview = TPanel::Create(this);
        Preview->SetName("pnlPreview");
        Preview->SetParent(this);
        Preview->SetBounds(232, 22, 200, 96);
        Preview->SetBevelOuter(bvLowered);
        Preview->SetCaption("");
        Preview->SetVisible(false);
        // Makes a number field and its label, both hidden until OpenFull. The OnChange handler
        // captures only the form, since it outlives the locals of Build.
        auto channel = [&](const char* name, const char* caption, int y) {
            TEdit* e = TEdit::Create(this);
            e->SetName(name);
            e->SetParent(this);
            e->SetBounds(320, y, 40, 21);
            e->SetMaxLength(3);
            e->SetVisible(false);
            e->OnChange = [this](TObject*) { ChannelsChanged(); };
            TLabel* l = label(caption, 240, y + 4, e);
            l->SetVisible(false);
            Channels.push_back(l);
            return e;
        };
        Red = channel("edRed", "&Red:", 128);
        Green = channel("edGreen", "&Green:", 156);
        Blue = channel("edBlue", "Bl&ue:", 184);
        AddCustom = button("btnAdd", "&Add to Custom Colors", 232, 236, 200, mrNone);
        AddCustom->SetVisible(false);
        AddCustom->OnClick = [this](TObject*) { AddToCustom(); };

        // Cuts the form off before the right-hand part, which starts at x = 232; OpenFull widens
        // it to 442.
        SetClientSize(222, 296);
        // Needs the preview and the three fields in place, and must precede the searches below,
        // which compare swatches with Current.
        SetCurrent(color);
        // No early exit: if several swatches have the colour, the last one is selected.
        for (int i = 0; i < 48; ++i)
            if (BasicColors[i] == Current) Basic->Selected = i;
        // Custom colours are searched only when no basic one matched, so at most one of the two
        // grids starts with a selection.
        if (Basic->Selected < 0)
            for (int i = 0; i < CustomCount; ++i)
                if (Custom->Colors[static_cast<size_t>(i)] == Current) Custom->Selected = i;
        // Not shown yet: the form focuses its active control when it is.
        FActiveControl = Custom->Selected >= 0 ? static_cast<TWinControl*>(Custom) : Basic;
        // cdPreventFullOpen wins when both options are set.
        if (options.Contains(cdFullOpen) && !options.Contains(cdPreventFullOpen)) OpenFull();
    }

    void OpenFull() {
        if (FullOpen) return;
        FullOpen = true;
        Preview->SetVisible(true);
        for (TLabel* l : Channels)
            l->SetVisible(true);
        Red->SetVisible(true);
        Green->SetVisible(true);
        Blue->SetVisible(true);
        AddCustom->SetVisible(true);
        Define->SetEnabled(false);
        SetClientSize(442, 296);
        // When called from Build the form is not on screen yet, so the focus moves only if the
        // field can already take it.
        if (Red->CanFocus()) Red->SetFocus();
    }

    // Resolves system colours to RGB first, so a dialog opened on one and confirmed with OK
    // returns the plain colour instead.
    void SetCurrent(TColor color) {
        Current = ColorToRGB(color) & 0xFFFFFF;
        Preview->SetColor(Current);
        // Without the flag, going from black to white would break after the first field: Red
        // becomes 255, ChannelsChanged combines it with the old zeros into 0x0000FF, and Green
        // would then be filled from that.
        Syncing = true;
        Red->SetText(IntToStr(Channel(Current, 0)));
        Green->SetText(IntToStr(Channel(Current, 8)));
        Blue->SetText(IntToStr(Channel(Current, 16)));
        Syncing = false;
    }

    // Clears the other grid's selection so that only one swatch is marked, then passes the colour
    // on to the preview and fields.
    void Picked(TColorSwatchGrid* grid) {
        if (grid->Selected < 0) return;
        (grid == Basic ? Custom : Basic)->Selected = -1;
        (grid == Basic ? Custom : Basic)->Invalidate();
        SetCurrent(grid->Colors[static_cast<size_t>(grid->Selected)]);
    }

    void ChannelsChanged() {
        if (Syncing) return;
        // Empty or unreadable text counts as 0 and 300 as 255. The text itself is not corrected,
        // so the field may show a number other than the one used.
        auto value = [](TEdit* e) { return std::clamp(StrToIntDef(Trim(e->Text()), 0), 0, 255); };
        // Red 255, green 128 and blue 0 give 0x0080FF.
        Current = value(Red) | (value(Green) << 8) | (value(Blue) << 16);
        Preview->SetColor(Current);
    }

    void AddToCustom() {
        // A selected custom swatch is overwritten; otherwise the next slot in turn is used. The
        // slot then becomes the selection, so adding again without picking a basic colour replaces
        // the same one.
        int slot = Custom->Selected >= 0 ? Custom->Selected : NextCustom;
        Custom->Colors[static_cast<size_t>(slot)] = Current;
        Custom->Selected = slot;
        Basic->Selected = -1;
        // Slot 15 is followed by slot 0.
        NextCustom = (slot + 1) % CustomCount;
        Custom->Invalidate();
        Basic->Invalidate();
    }

private:
    // Labels of the number fields, kept so that OpenFull can show them together with the fields.
    std::vector<TLabel*> Channels;
};

KVR_IMPLEMENT_CLASS(TColorDialogForm, TForm) {}

} // namespace kvr_detail

// ---- TColorDialog.

KVR_IMPLEMENT_CLASS(TColorDialog, TCommonDialog) {
    info.Properties = {
        Prop<&TColorDialog::Color, &TColorDialog::SetColor>("Color", TypeInfoTColor())
            .WithDefault(clBlack),
        Prop<&TColorDialog::CustomColors, &TColorDialog::SetCustomColors>("CustomColors"),
        Prop<&TColorDialog::Options, &TColorDialog::SetOptions>("Options").WithDefault(
            TColorDialogOptions{}),
    };
}

TColorDialog::TColorDialog(TComponent* AOwner)
    : TCommonDialog(AOwner), FCustomColors(TStringList::Create()) {}

// The list belongs to the dialog: SetCustomColors assigns into it and does not take over the
// caller's object.
TColorDialog::~TColorDialog() {
    FCustomColors->Free();
}

bool TColorDialog::Execute() {
    // The dialog owns its window while it runs, so whoever plays the user can reach it.
    TOwned<kvr_detail::TColorDialogForm> form(
        TCustomForm::CreateNew<kvr_detail::TColorDialogForm>(this));
    form->Build(FColor, kvr_detail::ReadCustomColors(FCustomColors), FOptions);
    DoShow();
    TModalResult result = form->ShowModal();
    // Runs before the results are stored, so an OnClose handler still sees the old Color and
    // CustomColors.
    DoClose();
    // Custom colours the user added stay, whichever button closed the dialog.
    kvr_detail::WriteCustomColors(FCustomColors, form->Custom->Colors);
    // Any result but mrOk, the close box included, leaves Color as it was.
    if (result != mrOk) return false;
    FColor = form->Current;
    return true;
}

// ---- The dialogs without a user interface of their own.

KVR_IMPLEMENT_CLASS(TSaveDialog, TOpenDialog) {}

KVR_IMPLEMENT_CLASS(TOpenDialog, TCommonDialog) {
    // TSaveDialog adds no properties of its own and shares these. Files is not published, so it is
    // reachable only from code.
    info.Properties = {
        Prop<&TOpenDialog::DefaultExt, &TOpenDialog::DefaultExt>("DefaultExt"),
        Prop<&TOpenDialog::FileName, &TOpenDialog::FileName>("FileName"),
        Prop<&TOpenDialog::Filter, &TOpenDialog::Filter>("Filter"),
        Prop<&TOpenDialog::FilterIndex, &TOpenDialog::FilterIndex>("FilterIndex").WithDefault(1),
        Prop<&TOpenDialog::InitialDir, &TOpenDialog::InitialDir>("InitialDir"),
        Prop<&TOpenDialog::Options, &TOpenDialog::SetOptions>("Options").WithDefault(
            TOpenOptions{ofHideReadOnly, ofEnableSizing}),
        Prop<&TOpenDialog::Title, &TOpenDialog::Title>("Title"),
    };
}

TOpenDialog::TOpenDialog(TComponent* AOwner)
    : TCommonDialog(AOwner), FFiles(TStringList::Create()) {}
TOpenDialog::~TOpenDialog() {
    FFiles->Free();
}

KVR_IMPLEMENT_CLASS(TFontDialog, TCommonDialog) {
    info.Properties = {
        Prop<&TFontDialog::Font, &TFontDialog::SetFont>("Font"),
        Prop<&TFontDialog::Device, &TFontDialog::SetDevice>("Device").WithDefault(fdScreen),
        Prop<&TFontDialog::MinFontSize, &TFontDialog::MinFontSize>("MinFontSize").WithDefault(0),
        Prop<&TFontDialog::MaxFontSize, &TFontDialog::MaxFontSize>("MaxFontSize").WithDefault(0),
        Prop<&TFontDialog::Options, &TFontDialog::SetOptions>("Options").WithDefault(
            TFontDialogOptions{fdEffects}),
    };
}

TFontDialog::TFontDialog(TComponent* AOwner) : TCommonDialog(AOwner), FFont(TFont::Create()) {}
TFontDialog::~TFontDialog() {
    FFont->Free();
}

namespace {
// The constant exists for its initialiser, which registers the classes while the program or
// library loads. The abstract TCommonDialog and the helper classes of the colour dialog are left
// out.
const bool DialogsRegistered = [] {
    RegisterClasses({TColorDialog::StaticClass(), TOpenDialog::StaticClass(),
                     TSaveDialog::StaticClass(), TFontDialog::StaticClass()});
    return true;
}();
} // namespace
