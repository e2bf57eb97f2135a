/*
 * Supplies what the editor tests share: a component with sample properties, a traced bitmap to
 * paint into, and the setup that runs before each test. SetUp creates the subject first and builds
 * the designer on it, and tests then pass both to an editor. A cell's drawing calls collect in its
 * trace, while its pixels stay readable for checks.
 */
#include "EditorFixtures.h"

KVR_IMPLEMENT_CLASS(TPaintSubject, TComponent) {
    using S = TPaintSubject;
    info.Properties = {
        Prop<&S::FWide, &S::FWide>("Wide"),
        Prop<&S::FFlag, &S::FFlag>("Flag"),
        Prop<&S::FQuads, &S::FQuads>("Quads"),
        Prop<&S::GetFont, &S::SetFont>("Font"),
        Prop<&S::FNoFont, &S::FNoFont>("NoFont"),
        Prop<&S::GetBrush, &S::SetBrush>("Brush"),
        Prop<&S::GetPicture, &S::SetPicture>("Picture"),
        Prop<&S::FHint, &S::FHint>("Hint"),
        Prop<&S::FText, &S::FText>("Text"),
    };
}

TPaintSubject::TPaintSubject(TComponent* owner)
    : TComponent(owner), FFont(TFont::Create()), FBrush(TBrush::Create()),
      FPicture(TPicture::Create()) {}

TPaintSubject::~TPaintSubject() {
    FFont->Free();
    FBrush->Free();
    FPicture->Free();
}

TCell::TCell(int width, int height, int bitmapHeight)
    : FWidth(width), FHeight(height), FBitmap(TBitmap::Create()) {
    FBitmap->SetWidth(width);
    // A bitmapHeight of 0 means the cell's own height; a larger one leaves rows below Rect() where
    // overflow shows.
    FBitmap->SetHeight(bitmapHeight ? bitmapHeight : height);
    TCanvas* canvas = FBitmap->Canvas();
    canvas->Brush()->SetColor(clWhite);
    canvas->FillRect(TRect{0, 0, width, bitmapHeight ? bitmapHeight : height});
    canvas->Brush()->SetColor(clWindow);
    canvas->Font()->SetName("MS Sans Serif");
    canvas->Font()->SetHeight(-11);
    canvas->Font()->SetColor(clWindowText);
    // Attached last, so that the preparing white fill does not appear in Lines().
    canvas->SetTrace(&FTrace);
}

bool TCell::AnyOtherThan(const TRect& area, TColor color) const {
    for (int y = area.Top; y < area.Bottom; ++y)
        for (int x = area.Left; x < area.Right; ++x)
            if (ColorToRGB(Pixel(x, y)) != ColorToRGB(color)) return true;
    return false;
}

void EditorTest::SetUp() {
    pKVROIEnhInitialization();
    Subject = TPaintSubject::Create(nullptr);
    Subject->SetName("Subject");
    Designer = TDesignerRef(new TFormDesigner(Subject));
}
