// The platform's Buttons unit: buttons with a glyph beside their caption (TBitBtn, with the
// standard kinds of dialog buttons) and speed buttons, the windowless buttons of tool bars that
// stay down in groups.
#pragma once

// The platform's interface, seen by every library (packages hide their own by default).
#pragma GCC visibility push(default)

#include <string>

#include "controls/Controls.h"
#include "controls/StdCtrls.h"
#include "graphics/Graphics.h"

KVR_ENUM(TButtonLayout, blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom)
KVR_ENUM(TButtonState, bsUp, bsDisabled, bsDown, bsExclusive)
KVR_ENUM(TButtonStyle, bsAutoDetect, bsWin31, bsNew)
KVR_ENUM(TBitBtnKind, bkCustom, bkOK, bkCancel, bkHelp, bkYes, bkNo, bkClose, bkAbort, bkRetry,
         bkIgnore, bkAll)
using TNumGlyphs = int32_t; // 1..4
PTypeInfo TypeInfoTNumGlyphs();

namespace kvr_detail {

// A glyph bitmap holding NumGlyphs images side by side (up, disabled, clicked, down) and how
// a button lays it out with its caption. The colour of the bitmap's bottom-left pixel is
// transparent; a disabled button without an image of its own shows the first one embossed.
class TButtonGlyph {
public:
    TButtonGlyph();
    ~TButtonGlyph();
    TButtonGlyph(const TButtonGlyph&) = delete;
    TButtonGlyph& operator=(const TButtonGlyph&) = delete;

    TBitmap* Glyph() const { return FGlyph; }
    TNumGlyphs NumGlyphs() const { return FNumGlyphs; }
    void SetNumGlyphs(TNumGlyphs value) { FNumGlyphs = value < 1 ? 1 : value > 4 ? 4 : value; }
    // The size of one image; 0 x 0 without a glyph.
    TSize ImageSize() const;

    // Where the glyph and the caption go inside client (margin -1: the pair centred; spacing
    // -1: the caption centred in the room the glyph leaves).
    struct TLayout {
        TPoint GlyphPos;
        TRect TextRect;
    };
    TLayout Calculate(TCanvas* canvas, const TRect& client, const std::string& caption,
                      TButtonLayout layout, int margin, int spacing) const;
    // Draws glyph and caption inside client, moved by offset (a pressed button).
    void Draw(TCanvas* canvas, const TRect& client, TPoint offset, const std::string& caption,
              TButtonLayout layout, int margin, int spacing, TButtonState state) const;
    // The image of a state drawn at p with its transparent colour left out.
    void DrawImage(TCanvas* canvas, TPoint p, TButtonState state) const;

    TNotifyEvent OnChange;

private:
    TBitmap* FGlyph;
    TNumGlyphs FNumGlyphs = 1;
};

// The glyph (two images: up and disabled) of a standard kind, shared; nullptr for bkCustom.
TBitmap* BitBtnKindGlyph(TBitBtnKind kind);

} // namespace kvr_detail

// A push button with a glyph. A Kind other than bkCustom gives the button the caption, glyph,
// modal result and Default/Cancel of that dialog button; changing one of them (other than
// the caption) makes it a custom button again.
class TBitBtn : public TButton {
    KVR_CLASS(TBitBtn, TButton)
public:
    explicit TBitBtn(TComponent* AOwner);

    TBitBtnKind Kind() const;
    void SetKind(TBitBtnKind value);
    TBitmap* Glyph() const { return FGlyph.Glyph(); }
    void SetGlyph(TBitmap* value);
    TNumGlyphs NumGlyphs() const { return FGlyph.NumGlyphs(); }
    void SetNumGlyphs(TNumGlyphs value);
    TButtonLayout Layout() const { return FLayout; }
    void SetLayout(TButtonLayout value);
    int Margin() const { return FMargin; }
    void SetMargin(int value);
    int Spacing() const { return FSpacing; }
    void SetSpacing(int value);
    TButtonStyle Style() const { return FStyle; }
    void SetStyle(TButtonStyle value);

    // The standard caption of a kind ("" for bkCustom).
    static std::string KindCaption(TBitBtnKind kind);
    static TModalResult KindModalResult(TBitBtnKind kind);

    // A Close button closes its form.
    void Click() override;
    // What a stored form leaves out: the kind's own values, a caption equal to the kind's.
    bool IsCustom() const { return Kind() == bkCustom; }
    bool IsCustomCaption() const;

protected:
    void PaintButton(TCanvas* canvas) override;

private:
    void GlyphChanged();
    kvr_detail::TButtonGlyph FGlyph;
    TBitBtnKind FKind = bkCustom;
    TButtonLayout FLayout = blGlyphLeft;
    TButtonStyle FStyle = bsAutoDetect;
    int FMargin = -1;
    int FSpacing = 4;
    bool FModifiedGlyph = false;
    bool FSettingKind = false;
};

// A windowless button. With a GroupIndex it stays down when clicked and raises the others of
// its group on the same parent (AllowAllUp lets the last one come up again); Flat buttons show
// their frame only while the mouse is over them or they are down.
class TSpeedButton : public TGraphicControl {
    KVR_CLASS(TSpeedButton, TGraphicControl)
public:
    explicit TSpeedButton(TComponent* AOwner);

    bool AllowAllUp() const { return FAllowAllUp; }
    void SetAllowAllUp(bool value);
    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int value);
    bool Down() const { return FDown; }
    void SetDown(bool value);
    bool Flat() const { return FFlat; }
    void SetFlat(bool value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool value);
    TBitmap* Glyph() const { return FGlyph.Glyph(); }
    void SetGlyph(TBitmap* value) { FGlyph.Glyph()->Assign(value); }
    TNumGlyphs NumGlyphs() const { return FGlyph.NumGlyphs(); }
    void SetNumGlyphs(TNumGlyphs value);
    TButtonLayout Layout() const { return FLayout; }
    void SetLayout(TButtonLayout value);
    int Margin() const { return FMargin; }
    void SetMargin(int value);
    int Spacing() const { return FSpacing; }
    void SetSpacing(int value);
    // The look now: up, disabled, held down by the mouse, or staying down.
    TButtonState State() const;
    bool MouseInControl() const { return FMouseInControl; }

    void Paint() override;
    void Loaded() override;
    // A grouped button is down while its linked action is checked.
    void ActionChange(TBasicAction* sender, bool checkDefaults) override;
    bool IsDownStored() const;

protected:
    void WndProc(TMessage& Message) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
    // Raises the other down buttons of the group.
    void UpdateExclusive();
    kvr_detail::TButtonGlyph FGlyph;
    int FGroupIndex = 0;
    bool FDown = false;
    bool FAllowAllUp = false;
    bool FFlat = false;
    bool FTransparent = true;
    bool FMouseInControl = false;
    // The left button held: FDragging; FPressedLook while the mouse stays over the button.
    bool FDragging = false;
    bool FPressedLook = false;
    TButtonLayout FLayout = blGlyphLeft;
    int FMargin = -1;
    int FSpacing = 4;
};

#pragma GCC visibility pop
