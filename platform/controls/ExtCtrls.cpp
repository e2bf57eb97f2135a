/*
 * Implements bevels, panels, images and shapes, and lists the properties they publish. Setters
 * that affect the look store the new value and invalidate, so drawing happens later in Paint; a
 * panel's border style recreates the window instead. Images and shapes own their picture, brush
 * and pen, and listen to OnChange so that edits made directly on those objects also reach the
 * screen. Painting works from the current size and the stored fields.
 */
#include "controls/ExtCtrls.h"

#include "controls/PublishedProps.h"
#include "controls/WindowScroll.h"

#include <algorithm>
#include <cmath>

#include "controls/ControlPaint.h"

void Frame3D(TCanvas* canvas, TRect& rect, TColor topColor, TColor bottomColor, int width) {
    kvr_detail::Frame3D(canvas, rect, topColor, bottomColor, width);
}

// ---- TBevel.

TBevel::TBevel(TComponent* AOwner) : TGraphicControl(AOwner) {
    // Adds to the inherited style, whereas the panel's constructor replaces the whole set.
    SetControlStyle(ControlStyle() + TControlStyle{csReplicatable});
    SetBounds(Left(), Top(), 50, 50);
}

void TBevel::SetShape(TBevelShape value) {
    if (FShape == value) return;
    FShape = value;
    Invalidate();
}

void TBevel::SetStyle(TBevelStyle value) {
    if (FStyle == value) return;
    FStyle = value;
    Invalidate();
}

// color1 is used for the top and left edges and color2 for the bottom and right ones. A lowered
// bevel has the shadow first and the highlight second; a raised one swaps them.
void TBevel::Paint() {
    TCanvas* canvas = Canvas();
    TColor color1 = FStyle == bsLowered ? clBtnShadow : clBtnHighlight;
    TColor color2 = FStyle == bsLowered ? clBtnHighlight : clBtnShadow;
    const int w = Width(), h = Height();
    canvas->Pen()->SetWidth(1);
    canvas->Pen()->SetStyle(psSolid);
    // The lines run through Right and Bottom themselves, which is why callers pass w - 1 and h - 1
    // for the last column and row.
    auto rect = [&](TRect r, TColor c1, TColor c2) {
        canvas->Pen()->SetColor(c1);
        canvas->Polyline({{r.Left, r.Bottom}, {r.Left, r.Top}, {r.Right, r.Top}});
        canvas->Pen()->SetColor(c2);
        canvas->Polyline({{r.Right, r.Top}, {r.Right, r.Bottom}, {r.Left, r.Bottom}});
    };
    auto line = [&](TColor c, int x1, int y1, int x2, int y2) {
        canvas->Pen()->SetColor(c);
        canvas->MoveTo(x1, y1);
        canvas->LineTo(x2, y2);
    };
    switch (FShape) {
    case bsBox:
        rect(Rect(0, 0, w - 1, h - 1), color1, color2);
        break;
    case bsFrame:
        // Two single-colour boxes, one pixel apart, make a groove or ridge. At 50 by 50, color2
        // runs from 1 to 49 and color1 from 0 to 48; color1 is drawn second and wins where they
        // cross.
        rect(Rect(1, 1, w - 1, h - 1), color2, color2);
        rect(Rect(0, 0, w - 2, h - 2), color1, color1);
        break;
    case bsTopLine:
        line(color1, 0, 0, w, 0);
        line(color2, 0, 1, w, 1);
        break;
    case bsBottomLine:
        // The pair fills the last two rows: with h = 50, color1 goes on row 48 and color2 on row
        // 49.
        line(color1, 0, h - 2, w, h - 2);
        line(color2, 0, h - 1, w, h - 1);
        break;
    case bsLeftLine:
        line(color1, 0, 0, 0, h);
        line(color2, 1, 0, 1, h);
        break;
    case bsRightLine:
        line(color1, w - 2, 0, w - 2, h);
        line(color2, w - 1, 0, w - 1, h);
        break;
    case bsSpacer:
        break;
    }
}

// ---- TCustomPanel.

TCustomPanel::TCustomPanel(TComponent* AOwner) : TCustomControl(AOwner) {
    // csOpaque goes with Paint, which covers the whole client area with bevels, border and fill. A
    // Paint that left gaps would show whatever was there before.
    SetControlStyle(TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption,
                                  csOpaque, csDoubleClicks, csReplicatable});
    FBevelOuter = bvRaised;
    FBevelInner = bvNone;
    // The panel starts with a colour of its own. The published defaults in PanelDefaults repeat
    // these values, so change both together.
    FParentColor = false;
    FColor = clBtnFace;
    SetBounds(Left(), Top(), 185, 41);
}

void TCustomPanel::CreateParams(TCreateParams& params) {
    inherited::CreateParams(params);
    // Added after the inherited call has filled in the style. It keeps the panel's own fill from
    // painting over its child windows.
    params.Style |= WS_CLIPCHILDREN;
    kvr_detail::AddBorderStyle(params, FBorderStyle, Ctl3D());
}

void TCustomPanel::SetAlignment(TAlignment value) {
    if (FAlignment == value) return;
    FAlignment = value;
    Invalidate();
}

void TCustomPanel::SetBorderStyle(TBorderStyle value) {
    if (FBorderStyle == value) return;
    FBorderStyle = value;
    // The border is part of the window style that CreateParams sets up, so a repaint alone would
    // not show the change.
    RecreateWnd();
}

// Takes the same widths off the client area that Paint uses for its bevels and border, so aligned
// children start inside them. With both bevels on, BevelWidth 1 and BorderWidth 2, each side loses
// 2 + 1 + 1 = 4 pixels. Keep the two methods in step.
void TCustomPanel::AdjustClientRect(TRect& Rect) {
    inherited::AdjustClientRect(Rect);
    int bevel = BorderWidth();
    if (BevelOuter() != bvNone) bevel = AddClamped(bevel, BevelWidth());
    if (BevelInner() != bvNone) bevel = AddClamped(bevel, BevelWidth());
    // InflateRect with negative amounts shrinks the rectangle on all four sides.
    InflateRect(&Rect, SubClamped(0, bevel), SubClamped(0, bevel));
}

void TCustomPanel::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case CM_TEXTCHANGED:
    case CM_FONTCHANGED:
    case CM_COLORCHANGED:
        // The base class handles the change first; the repaint is asked for after that. Other
        // messages go straight to the inherited handler below.
        inherited::WndProc(Message);
        Invalidate();
        return;
    default:
        break;
    }
    inherited::WndProc(Message);
}

// Works from the outside in: each Frame3D call draws a ring and shrinks r by it, so the order of
// the calls sets the order of the rings. What is left of r is filled and then holds the caption.
void TCustomPanel::Paint() {
    TCanvas* canvas = Canvas();
    TRect r = ClientRect();
    auto colors = [](TBevelCut cut, TColor& top, TColor& bottom) {
        top = cut == bvLowered ? clBtnShadow : clBtnHighlight;
        bottom = cut == bvLowered ? clBtnHighlight : clBtnShadow;
    };
    TColor top, bottom;
    if (BevelOuter() != bvNone) {
        colors(BevelOuter(), top, bottom);
        Frame3D(canvas, r, top, bottom, BevelWidth());
    }
    // The border is a ring in the panel's own colour, so it shows as a plain gap between the two
    // bevels.
    Frame3D(canvas, r, Color(), Color(), BorderWidth());
    if (BevelInner() != bvNone) {
        colors(BevelInner(), top, bottom);
        Frame3D(canvas, r, top, bottom, BevelWidth());
    }
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(r);
    canvas->SetFont(Font());
    std::string caption = Caption();
    // Measured on a fixed letter, so the caption's row does not depend on its text, even when that
    // is empty.
    int h = canvas->TextHeight("W");
    // Centres one text row in what the bevels left: with r from 1 to 40 and h = 13, Top becomes (1
    // + 40 - 13) / 2 = 14 and Bottom 27.
    r.Top = (r.Top + r.Bottom - h) / 2;
    r.Bottom = r.Top + h;
    UINT align = FAlignment == taCenter         ? DT_CENTER
                 : FAlignment == taRightJustify ? DT_RIGHT
                                                : DT_LEFT;
    // DT_VCENTER takes effect only together with DT_SINGLELINE.
    kvr_detail::DrawControlText(canvas, caption, r,
                                DT_EXPANDTABS | DT_VCENTER | DT_SINGLELINE | align, Enabled());
}

// ---- TImage.

TImage::TImage(TComponent* AOwner) : TGraphicControl(AOwner), FPicture(TPicture::Create()) {
    SetControlStyle(ControlStyle() + TControlStyle{csReplicatable});
    // Connected before any picture can be assigned, so the first one already gets its transparency
    // and sizing through PictureChanged.
    FPicture->OnChange = [this](TObject* sender) { PictureChanged(sender); };
    SetBounds(Left(), Top(), 105, 105);
}

TImage::~TImage() {
    FPicture->Free();
}

void TImage::SetCenter(bool value) {
    if (FCenter == value) return;
    FCenter = value;
    Invalidate();
}

void TImage::SetStretch(bool value) {
    if (FStretch == value) return;
    FStretch = value;
    Invalidate();
}

void TImage::SetProportional(bool value) {
    if (FProportional == value) return;
    FProportional = value;
    Invalidate();
}

void TImage::SetTransparent(bool value) {
    if (FTransparent == value) return;
    FTransparent = value;
    // Applied at once to a graphic that is present; one that arrives later gets the stored value
    // in PictureChanged.
    if (FPicture->Graphic()) FPicture->Graphic()->SetTransparent(value);
    Invalidate();
}

void TImage::SetAutoSize(bool value) {
    inherited::SetAutoSize(value);
    // Fits the control to a picture it already holds; without this the size would change only with
    // the next picture. The null sender is fine because PictureChanged does not use it.
    if (value) PictureChanged(nullptr);
}

// Runs on each OnChange of the picture: carries the control's transparency over to the graphic,
// fits the control when AutoSize is on, and repaints. The repaint also happens without a graphic,
// so that a removed picture disappears.
void TImage::PictureChanged(TObject*) {
    TGraphic* graphic = FPicture->Graphic();
    if (graphic) {
        // Set only when it differs, so a graphic that already agrees is not touched again from
        // inside its own change notification.
        if (graphic->Transparent() != FTransparent && !graphic->Empty())
            graphic->SetTransparent(FTransparent);
        // A graphic without a size must not shrink the control to nothing.
        if (AutoSize() && graphic->Width() > 0 && graphic->Height() > 0)
            SetBounds(Left(), Top(), graphic->Width(), graphic->Height());
    }
    Invalidate();
}

// Starts from the picture's own size, scales it if asked to, and then centres the result. Stretch
// alone fills the client area and ignores the ratio. Proportional alone only shrinks a picture
// that is too large, while both together also enlarge a small one.
TRect TImage::DestRect() const {
    int w = FPicture->Width(), h = FPicture->Height();
    const int cw = ClientWidth(), ch = ClientHeight();
    if (FStretch || (FProportional && (w > cw || h > ch))) {
        // The zero check guards the division below; a picture without a size takes the whole
        // client area instead.
        if (FProportional && w > 0 && h > 0) {
            double xy = static_cast<double>(w) / h;
            // Tries the full width first and falls back to the full height when that would be too
            // tall. A 200 by 100 picture in 105 by 105 has xy = 2; 105 / 2 = 52.5 fits, so it
            // becomes 105 by 53. A 100 by 200 one would need a height of 210, so it becomes 53 by
            // 105.
            if (cw / xy <= ch) {
                w = cw;
                h = static_cast<int>(std::lround(cw / xy));
            } else {
                h = ch;
                w = static_cast<int>(std::lround(ch * xy));
            }
        } else {
            w = cw;
            h = ch;
        }
    }
    TRect r = Rect(0, 0, w, h);
    // The offsets turn negative for a picture larger than the client area, which then shows its
    // middle: 205 pixels in 105 start at -50.
    if (FCenter) OffsetRect(&r, (cw - w) / 2, (ch - h) / 2);
    return r;
}

void TImage::Paint() {
    TGraphic* graphic = FPicture->Graphic();
    if (ComponentState().Contains(csDesigning)) {
        TCanvas* canvas = Canvas();
        canvas->Pen()->SetStyle(psDash);
        canvas->Pen()->SetColor(clBlack);
        // A clear brush leaves the inside of the dashed frame unpainted. The picture is drawn
        // afterwards and may cover the frame.
        canvas->Brush()->SetStyle(bsClear);
        canvas->Rectangle(0, 0, Width(), Height());
    }
    // An empty graphic is skipped, as there is nothing to scale into DestRect.
    if (graphic && !graphic->Empty()) Canvas()->StretchDraw(DestRect(), graphic);
}

// ---- TShape.

TShape::TShape(TComponent* AOwner)
    : TGraphicControl(AOwner), FBrush(TBrush::Create()), FPen(TPen::Create()) {
    SetControlStyle(ControlStyle() + TControlStyle{csReplicatable});
    // Callers get the brush and pen themselves and may change them in place, as in
    // Pen()->SetColor. These handlers turn such a change into a repaint, and SetBrush and SetPen
    // rely on them too, as they only assign.
    FBrush->OnChange = [this](TObject* sender) { StyleChanged(sender); };
    FPen->OnChange = [this](TObject* sender) { StyleChanged(sender); };
    SetBounds(Left(), Top(), 65, 65);
}

TShape::~TShape() {
    FBrush->Free();
    FPen->Free();
}

void TShape::SetShape(TShapeType value) {
    if (FShape == value) return;
    FShape = value;
    Invalidate();
}

void TShape::StyleChanged(TObject*) {
    Invalidate();
}

// Fits the outline, pen thickness included, into the control. The square, round square and circle
// shapes reuse the drawing of their stretched counterparts after being cut to a centred square.
void TShape::Paint() {
    TCanvas* canvas = Canvas();
    canvas->SetPen(FPen);
    canvas->SetBrush(FBrush);
    const int pw = FPen->Width();
    // The pen is centred on the outline, so the shape moves in by half its width. At Width 65 with
    // a pen of 3, x = 1 and w = 63, so the rectangle goes from 1 to 64 and its strokes cover
    // columns 0 to 64.
    int x = pw / 2, y = x;
    int w = Width() - pw + 1, h = Height() - pw + 1;
    // A pen of width 0 still draws one pixel, so this brings w and h to the values a pen of width
    // 1 gives.
    if (pw == 0) {
        --w;
        --h;
    }
    int s = std::min(w, h);
    if (FShape == stSquare || FShape == stRoundSquare || FShape == stCircle) {
        // Centres the square along the longer side: at 65 by 41 with a pen of 1, s = 41 and x
        // moves to 12 while y stays 0.
        x += (w - s) / 2;
        y += (h - s) / 2;
        w = h = s;
    }
    switch (FShape) {
    case stRectangle:
    case stSquare:
        canvas->Rectangle(x, y, x + w, y + h);
        break;
    case stRoundRect:
    case stRoundSquare: {
        // Corners cut at a quarter of the shorter side.
        int c = std::max(1, s / 8);
        // Rectangle stops one pixel short of its right and bottom, but Polygon draws through its
        // points, so the last column and row are named here.
        int r = x + w - 1, b = y + h - 1;
        canvas->Polygon({{x + c, y},
                         {r - c, y},
                         {r, y + c},
                         {r, b - c},
                         {r - c, b},
                         {x + c, b},
                         {x, b - c},
                         {x, y + c}});
        break;
    }
    case stEllipse:
    case stCircle:
        canvas->Ellipse(x, y, x + w, y + h);
        break;
    }
}

// ---- Published properties.
using kvr_detail::AddProps;
using kvr_detail::CommonProps;

// The defaults given for Shape and Style repeat the field initialisers in the class; a change to
// one needs the same change in the other.
KVR_IMPLEMENT_CLASS(TBevel, TGraphicControl) {
    info.Properties = CommonProps({"Align", "Anchors", "Constraints", "ParentShowHint"});
    AddProps(info.Properties,
             {
                 Prop<&TBevel::Shape, &TBevel::SetShape>("Shape").WithDefault(bsBox),
             });
    AddProps(info.Properties, CommonProps({"ShowHint"}));
    AddProps(info.Properties,
             {Prop<&TBevel::Style, &TBevel::SetStyle>("Style").WithDefault(bsLowered)});
    AddProps(info.Properties, CommonProps({"Visible"}));
}

// Publishes nothing of its own; TPanel lists the properties, so another descendant can choose a
// different set.
KVR_IMPLEMENT_CLASS(TCustomPanel, TCustomControl) {}
namespace {
// A panel is button-face coloured of its own and not a tab stop.
constexpr kvr_detail::TCommonDefaults PanelDefaults{clBtnFace, false, false};
} // namespace

KVR_IMPLEMENT_CLASS(TPanel, TCustomPanel) {
    info.Properties = CommonProps({"Align"});
    AddProps(info.Properties,
             {Prop<&TPanel::Alignment, &TPanel::SetAlignment>("Alignment").WithDefault(taCenter)});
    AddProps(info.Properties, CommonProps({"Anchors", "BiDiMode"}));
    AddProps(
        info.Properties,
        {
            Prop<&TPanel::BevelInner, &TPanel::SetBevelInner>("BevelInner").WithDefault(bvNone),
            Prop<&TPanel::BevelOuter, &TPanel::SetBevelOuter>("BevelOuter").WithDefault(bvRaised),
            Prop<&TPanel::BevelWidth, &TPanel::SetBevelWidth>("BevelWidth").WithDefault(1),
            Prop<&TPanel::BorderWidth, &TPanel::SetBorderWidth>("BorderWidth").WithDefault(0),
            Prop<&TPanel::BorderStyle, &TPanel::SetBorderStyle>("BorderStyle",
                                                                TypeInfoTBorderStyle())
                .WithDefault(bsNone),
        });
    // PanelDefaults has to be passed here and again with the last list, because Color is in this
    // one while ParentColor and TabStop are in the other.
    AddProps(info.Properties, CommonProps({"Caption", "Color", "Constraints", "Ctl3D", "DragCursor",
                                           "DragKind", "DragMode", "Enabled", "Font"},
                                          PanelDefaults));
    AddProps(
        info.Properties,
        {Prop<&TPanel::FullRepaint, &TPanel::SetFullRepaint>("FullRepaint").WithDefault(true)});
    AddProps(info.Properties,
             CommonProps({"ParentBiDiMode", "ParentColor", "ParentCtl3D", "ParentFont",
                          "ParentShowHint", "PopupMenu",   "ShowHint",    "TabOrder",
                          "TabStop",        "Visible",     "OnClick",     "OnContextPopup",
                          "OnDblClick",     "OnDragDrop",  "OnDragOver",  "OnEndDock",
                          "OnEndDrag",      "OnEnter",     "OnExit",      "OnMouseDown",
                          "OnMouseMove",    "OnMouseUp",   "OnResize",    "OnStartDock",
                          "OnStartDrag"},
                         PanelDefaults));
}

KVR_IMPLEMENT_CLASS(TImage, TGraphicControl) {
    info.Properties = CommonProps({"Align", "Anchors"});
    // AutoSize is named through TControl, yet the setter is virtual, so a write on an image still
    // reaches TImage::SetAutoSize and fits the control.
    AddProps(info.Properties,
             {
                 Prop<&TControl::AutoSize, &TControl::SetAutoSize>("AutoSize").WithDefault(false),
                 Prop<&TImage::Center, &TImage::SetCenter>("Center").WithDefault(false),
             });
    AddProps(info.Properties, CommonProps({"Constraints", "DragCursor", "DragKind", "DragMode",
                                           "Enabled", "ParentShowHint"}));
    // Writing this property copies into the image's own picture through Assign; the object itself
    // is not replaced, so the OnChange handler stays connected.
    AddProps(info.Properties, {Prop<&TImage::Picture, &TImage::SetPicture>("Picture")});
    AddProps(info.Properties, CommonProps({"PopupMenu"}));
    AddProps(info.Properties,
             {
                 Prop<&TImage::Proportional, &TImage::SetProportional>("Proportional")
                     .WithDefault(false),
             });
    AddProps(info.Properties, CommonProps({"ShowHint"}));
    AddProps(
        info.Properties,
        {
            Prop<&TImage::Stretch, &TImage::SetStretch>("Stretch").WithDefault(false),
            Prop<&TImage::Transparent, &TImage::SetTransparent>("Transparent").WithDefault(false),
        });
    AddProps(info.Properties,
             CommonProps({"Visible", "OnClick", "OnContextPopup", "OnDblClick", "OnDragDrop",
                          "OnDragOver", "OnEndDock", "OnEndDrag", "OnMouseDown", "OnMouseMove",
                          "OnMouseUp", "OnStartDock", "OnStartDrag"}));
}

KVR_IMPLEMENT_CLASS(TShape, TGraphicControl) {
    info.Properties = CommonProps({"Align", "Anchors"});
    // Brush, like Pen below, is an object the shape owns and is listed without a default value,
    // unlike Shape.
    AddProps(info.Properties, {Prop<&TShape::Brush, &TShape::SetBrush>("Brush")});
    AddProps(info.Properties, CommonProps({"DragCursor", "DragKind", "DragMode", "Enabled",
                                           "Constraints", "ParentShowHint"}));
    AddProps(info.Properties,
             {Prop<&TShape::Pen, &TShape::SetPen>("Pen"),
              Prop<&TShape::Shape, &TShape::SetShape>("Shape").WithDefault(stRectangle)});
    AddProps(info.Properties, CommonProps({"ShowHint", "Visible", "OnDragDrop", "OnDragOver",
                                           "OnEndDock", "OnEndDrag", "OnMouseDown", "OnMouseMove",
                                           "OnMouseUp", "OnStartDock", "OnStartDrag"}));
}
