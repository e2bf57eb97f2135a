#include "DemoForm.h"

#include "CliInspectForm.h"
#include "raster/codecs/ImageCodecs.h"
#include "rtti/TypInfo.h"

namespace {

struct TDemoPart {
    const char* ClassName;
    const char* Text;
    bool FromPackage = false; // a package's class: not missing when that package is not loaded
};

const char* const DemoHead = R"(object DemoForm: TForm
  Left = 200
  Top = 120
  Width = 380
  Height = 260
  BorderIcons = [biSystemMenu, biMinimize]
  Caption = 'kvride demo'
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
)";

const TDemoPart DemoParts[] = {
    {"TLabel", R"(  object Label1: TLabel
    Left = 8
    Top = 8
    Width = 120
    Height = 13
    Hint = 'Short|Long part'
    Caption = 'Hello, designer'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = -11
    Font.Name = 'MS Sans Serif'
    Font.Style = [fsBold]
  end
)"},
    {"TEdit", R"(  object Edit1: TEdit
    Left = 8
    Top = 28
    Width = 160
    Height = 21
    Hint = 'Type a name'
    Text = 'Edit1'
  end
)"},
    {"TMemo", R"(  object Memo1: TMemo
    Left = 8
    Top = 56
    Width = 160
    Height = 80
    Lines.Strings = (
      'First line'
      'Second line')
  end
)"},
    {"TButton", R"(  object Button1: TButton
    Left = 184
    Top = 28
    Width = 75
    Height = 25
    Caption = 'OK'
  end
)"},
    {"TImage", R"(  object Image1: TImage
    Left = 184
    Top = 64
    Width = 32
    Height = 32
  end
)"},
    {"TShape", R"(  object Shape1: TShape
    Left = 232
    Top = 64
    Width = 65
    Height = 65
    Brush.Color = clNavy
    Brush.Style = bsDiagCross
  end
)"},
    // Shown when the system-information packages are loaded.
    {"TKVRSysMemory", R"(  object KVRSysMemory1: TKVRSysMemory
  end
)",
     true},
};

} // namespace

std::string DemoFormText(std::vector<std::string>* missing) {
    std::string text = DemoHead;
    for (const TDemoPart& part : DemoParts) {
        if (GetClass(part.ClassName))
            text += part.Text;
        else if (missing && !part.FromPackage)
            missing->push_back(part.ClassName);
    }
    return text + "end\n";
}

TBitmap* CreateDemoBitmap() {
    TOwned<TBitmap> bitmap(TBitmap::Create());
    bitmap->SetSize(32, 32);
    TCanvas* c = bitmap->Canvas();
    for (int y = 0; y < 32; ++y) {
        const int v = 255 - (31 - y) * 5;
        c->Pen()->SetColor(TColor(0xFF0000 | (v << 8) | v));
        c->MoveTo(0, y);
        c->LineTo(32, y);
    }
    c->Pen()->SetColor(TColor(0x00008080));
    c->Brush()->SetColor(clYellow);
    c->Ellipse(8, 8, 24, 24);
    c->Brush()->SetColor(TColor(0x00404040));
    c->FrameRect(Rect(0, 0, 32, 32));
    return bitmap.release();
}

TIcon* CreateDemoIcon() {
    TOwned<TBitmap> bitmap(CreateDemoBitmap());
    const std::vector<uint8_t> png = EncodePng(bitmap->Surface());
    // An icon file of one 32 x 32 image stored as PNG: the directory, its entry, the image.
    std::vector<uint8_t> ico = {0, 0, 1, 0, 1, 0, 32, 32, 0, 0, 1, 0, 32, 0};
    const uint32_t size = static_cast<uint32_t>(png.size()), offset = 6 + 16;
    for (uint32_t v : {size, offset})
        for (int i = 0; i < 4; ++i)
            ico.push_back(static_cast<uint8_t>(v >> (8 * i)));
    ico.insert(ico.end(), png.begin(), png.end());
    TOwned<TIcon> icon(TIcon::Create());
    icon->LoadFromBytes(ico.data(), ico.size());
    return icon.release();
}

TDesignerRef OpenDemoForm(std::vector<std::string>* missing) {
    RegisterDesignClasses();
    TDesignerRef designer = TFormDesigner::LoadFromText(DemoFormText(missing), "(demo form)");
    TComponent* image = designer->GetRoot()->FindComponent("Image1");
    if (image && GetPropInfo(image, "Picture")) {
        if (auto* picture = dynamic_cast<TPicture*>(GetObjectProp(image, "Picture"))) {
            TOwned<TBitmap> bitmap(CreateDemoBitmap());
            picture->SetGraphic(bitmap.get());
        }
    }
    TComponent* root = designer->GetRoot();
    if (GetPropInfo(root, "Icon")) {
        if (auto* icon = dynamic_cast<TIcon*>(GetObjectProp(root, "Icon"))) {
            TOwned<TIcon> made(CreateDemoIcon());
            icon->Assign(made.get());
        }
    }
    return designer;
}
