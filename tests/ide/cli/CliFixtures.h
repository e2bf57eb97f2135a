// Components with a property of every kind the inspector commands paint and edit, a form text
// over them, and kvride run in this process with a private registry file.
#pragma once

#include <gtest/gtest.h>

#include <sstream>

#include "Cli.h"
#include "HostFixture.h"
#include "KvrideRun.h"
#include "TestJson.h"
#include "designintf/DsgnIntf.h"

class TCliTestForm : public TComponent {
    KVR_CLASS(TCliTestForm, TComponent)
public:
    using TComponent::TComponent;
    std::string FCaption;
};

class TCliTestWidget : public TComponent {
    KVR_CLASS(TCliTestWidget, TComponent)
public:
    explicit TCliTestWidget(TComponent* owner);
    std::string FCaption, FHint, FText;
    bool FVisible = true;
    WordBool FFlag;
    TNotifyEvent FOnClick;
    TFont* Font() const { return FFont.get(); }
    void SetFont(TFont* f) { FFont->Assign(f); }
    TBrush* Brush() const { return FBrush.get(); }
    void SetBrush(TBrush* b) { FBrush->Assign(b); }
    TPicture* Picture() const { return FPicture.get(); }
    void SetPicture(TPicture* p) { FPicture->Assign(p); }
    TBitmap* Glyph() const { return FGlyph.get(); }
    void SetGlyph(TBitmap* b) { FGlyph->Assign(b); }

private:
    TOwned<TFont> FFont;
    TOwned<TBrush> FBrush;
    TOwned<TPicture> FPicture;
    TOwned<TBitmap> FGlyph;
};

// Form1 (Caption 'Form') with Widget1 and Widget2, each with a 300 x 10 glyph, Widget1 and Widget2
// (both Caption 'Hello', Hint 'Short|Long part', Text 'Plain', bold MS Sans Serif, a navy
// diagonal-cross brush) and Widget2 differing in Text ('Other').
const char* CliTestFormText();

// A PNG file's pixels (0x00RRGGBB); an empty surface when it cannot be read.
TSurface ReadPng(const std::string& file);
// A colour as the pixels of a surface hold it.
TPixel PixelOf(TColor color);

class CliTest : public HostTest {
protected:
    void SetUp() override;
    // kvride in this process (packages of the build, the test's registry file).
    TKvrideResult Kvride(const std::vector<std::string>& arguments);
    // The built kvride as a separate process (same environment, KVR_REGISTRY included).
    TKvrideResult Binary(const std::vector<std::string>& arguments);
    // Stores the editor option mask as the About dialog would.
    void SetMask(int mask);
    // The demo form's text with one text replaced (e.g. Label1's hint), in a file of the
    // temporary folder.
    std::string DemoFormFile(const std::string& from = "", const std::string& to = "");
    std::string FormFile; // CliTestFormText in the temporary folder
};
