// Components with one published property of every kind the editors handle, and a designer
// that counts Modified.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "designintf/DsgnIntf.h"

// Declaration order differs from alphabetical order, which is tsBlack, tsDark, tsLight, tsMedium.
// The test that cycles through the values relies on that difference.
KVR_ENUM(TTestShade, tsLight, tsMedium, tsDark, tsBlack)
KVR_SET(TTestShades, TTestShade)

class TTestInner : public TPersistent {
    KVR_CLASS(TTestInner, TPersistent)
public:
    int32_t FSize = 8;
    TTestShades FShades;
    std::string FFace = "Arial";
};

class TTestWidget : public TComponent {
    KVR_CLASS(TTestWidget, TComponent)
public:
    // Creates the four sub-objects at once. They are never replaced later, so pointers from Inner,
    // Font, Picture and Glyph stay the same for the widget's life.
    explicit TTestWidget(TComponent* owner)
        : TComponent(owner), FInner(TTestInner::Create()), FFont(TFont::Create()),
          FPicture(TPicture::Create()), FGlyph(TBitmap::Create()) {}

    std::string FCaption, FText;
    int32_t FCount = 0;
    // One byte wide, so its editor accepts 0 to 255 and refuses 256 and -1.
    uint8_t FSmall = 0;
    char FLetter = 'A';
    TTestShade FShade = tsLight;
    TTestShades FShades;
    bool FFlag = false;
    // Keeps an integer in Value: 5 reads as True, and writing True stores -1.
    WordBool FWide;
    double FRatio = 0.5;
    TTestWidget* FBuddy = nullptr;
    TNotifyEvent FOnPing;
    int32_t FReadOnlyCount = 3;

    TColor FColor = clBtnFace;
    TCursor FCursor = crDefault;

    TTestInner* Inner() const { return FInner.get(); }
    TFont* Font() const { return FFont.get(); }
    // Copies the contents and leaves f with the caller, so several selected widgets can be given
    // one font and still keep separate objects. SetPicture and SetGlyph work the same way.
    void SetFont(TFont* f) { FFont->Assign(f); }
    TPicture* Picture() const { return FPicture.get(); }
    void SetPicture(TPicture* p) { FPicture->Assign(p); }
    TBitmap* Glyph() const { return FGlyph.get(); }
    void SetGlyph(TBitmap* b) { FGlyph->Assign(b); }
    void Ping(TObject*) {}
    void Pong(TObject*) {}

private:
    TOwned<TTestInner> FInner;
    TOwned<TFont> FFont;
    TOwned<TPicture> FPicture;
    TOwned<TBitmap> FGlyph;
};

// Another class with some of the same properties.
class TTestGadget : public TComponent {
    KVR_CLASS(TTestGadget, TComponent)
public:
    using TComponent::TComponent;
    std::string FCaption;
    int32_t FCount = 0;
    bool FFlag = false;
};

class TTestForm : public TComponent {
    KVR_CLASS(TTestForm, TComponent)
public:
    using TComponent::TComponent;
    void WidgetPing(TObject*) {}
    void FormClick(TObject*) {}
};

// Keeps the root and the selection as plain pointers and owns neither.
class TTestDesigner : public TDesignerBase {
public:
    explicit TTestDesigner(TComponent* root) : FRoot(root) {}
    void Modified() override { ++ModifiedCount; }
    TComponent* GetRoot() override { return FRoot; }
    std::vector<TPersistent*> GetSelections() override { return FSelection; }
    void SetSelections(const std::vector<TPersistent*>& s) override { FSelection = s; }
    int ModifiedCount = 0;
    // If set, the destructor writes true through it, so the flag must outlive the designer.
    bool* Destroyed = nullptr;
    ~TTestDesigner() override {
        if (Destroyed) *Destroyed = true;
    }

private:
    TComponent* FRoot;
    std::vector<TPersistent*> FSelection;
};

// A form with two widgets, WidgetA and WidgetB, and a designer on the form.
class DesignTest : public ::testing::Test {
protected:
    void SetUp() override {
        Form.reset(TTestForm::Create(nullptr));
        A = TTestWidget::Create(Form.get());
        A->SetName("WidgetA");
        B = TTestWidget::Create(Form.get());
        B->SetName("WidgetB");
        Designer = TDesignerRef(new TTestDesigner(Form.get()));
    }
    // The cast holds as long as Designer keeps the object that SetUp put there.
    TTestDesigner& D() { return *static_cast<TTestDesigner*>(Designer.get()); }
    int ModifiedCount() { return D().ModifiedCount; }
    // The editor of the named row the selection shows; empty when there is none.
    TOwned<TPropertyEditor> Row(std::vector<TPersistent*> selection, const std::string& name) {
        // The callback owns each editor it is given. Those with another name are freed when held
        // goes out of scope; a match moves into found and is returned.
        TOwned<TPropertyEditor> found;
        GetComponentProperties(selection, Designer.get(), [&](TPropertyEditor* e) {
            TOwned<TPropertyEditor> held(e);
            if (e->GetName() == name) found = std::move(held);
        });
        return found;
    }

    // Members are destroyed in reverse order, so Designer drops its reference before the form it
    // points to goes away.
    TOwned<TTestForm> Form;
    TTestWidget* A = nullptr;
    TTestWidget* B = nullptr;
    TDesignerRef Designer;
};
