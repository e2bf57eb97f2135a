// Components with one property of each kind the enhanced editors serve, and an Object
// Inspector cell to paint into.
#pragma once

#include <gtest/gtest.h>

#include "Designer.h"
#include "designintf/DsgnIntf.h"
#include "editors/pKVROIEnh.h"
#include "graphics/Graphics.h"
#include "winapi/Windows.h"

KVR_ENUM(TQuad, qdNorth, qdEast, qdSouth, qdWest)
KVR_SET(TQuads, TQuad)

class TPaintSubject : public TComponent {
    KVR_CLASS(TPaintSubject, TComponent)
public:
    explicit TPaintSubject(TComponent* owner);
    ~TPaintSubject() override;

    WordBool FWide;
    bool FFlag = false;
    TQuads FQuads;
    TFont* FFont;
    TFont* FNoFont = nullptr;
    TBrush* FBrush;
    TPicture* FPicture;
    std::string FHint;
    std::string FText;

    TFont* GetFont() const { return FFont; }
    void SetFont(TFont* font) { FFont->Assign(font); }
    TBrush* GetBrush() const { return FBrush; }
    void SetBrush(TBrush* brush) { FBrush->Assign(brush); }
    TPicture* GetPicture() const { return FPicture; }
    void SetPicture(TPicture* picture) { FPicture->Assign(picture); }
};

// One editor of the given class on one property of one component, initialized as the host
// does it.
template <class E>
TOwned<E> MakeEditor(IFormDesigner* designer, TPersistent* instance, const char* property) {
    TOwned<TPropertyEditor> editor(CreatePropertyEditor(E::StaticClass(), designer, 1));
    editor->SetPropEntry(0, instance, GetPropInfo(instance, property));
    editor->Initialize();
    return TOwned<E>(static_cast<E*>(editor.release()));
}

// A 150 x 16 value cell with the Object Inspector's brush and font, traced.
class TCell {
public:
    explicit TCell(int width = 150, int height = 16, int bitmapHeight = 0);
    TCanvas* Canvas() const { return FBitmap->Canvas(); }
    TRect Rect() const { return TRect{0, 0, FWidth, FHeight}; }
    const std::vector<std::string>& Lines() const { return FTrace.Lines; }
    TColor Pixel(int x, int y) const { return FBitmap->Canvas()->Pixels(x, y); }
    // True when any pixel of the rectangle differs from the colour.
    bool AnyOtherThan(const TRect& area, TColor color) const;

private:
    int FWidth;
    int FHeight;
    TOwned<TBitmap> FBitmap;
    TDrawTrace FTrace;
};

class EditorTest : public ::testing::Test {
protected:
    void SetUp() override;
    TPaintSubject* Subject = nullptr;
    TDesignerRef Designer;
};
