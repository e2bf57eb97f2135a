/*
 * Builds the components, the form file and the helpers that the command tests share. SetUp
 * registers both component classes and writes the form text to a file in the temporary folder,
 * which the tests then pass to kvride. Commands run either in this process or as a separate one,
 * and both ways return the same result type. SetMask stores the option mask through a kvride
 * command of its own, so it has to come before the run that is meant to see it.
 */
#include "CliFixtures.h"

#include "ProcessRun.h"
#include "demo/DemoForm.h"
#include "raster/codecs/ImageCodecs.h"

KVR_IMPLEMENT_CLASS(TCliTestForm, TComponent) {
    info.Properties = {
        Prop<&TCliTestForm::FCaption, &TCliTestForm::FCaption>("Caption", TypeInfoTCaption()),
    };
}

// The four owned objects exist from construction on, because the setters assign into them and the
// getters hand out their pointers. Scaled to a cell 150 wide, the 300 x 10 glyph becomes 150 x 5.
TCliTestWidget::TCliTestWidget(TComponent* owner)
    : TComponent(owner), FFont(TFont::Create()), FBrush(TBrush::Create()),
      FPicture(TPicture::Create()), FGlyph(TBitmap::Create()) {
    // A wide, low glyph: scaled to a cell's width, it leaves no room for text.
    FGlyph->SetSize(300, 10);
}

// Plain values are bound to their fields. The object properties go through setters that copy into
// the object the widget owns, so its pointer never changes. Caption carries its own type
// information, which gets it a different editor from the plain string Hint. The declared default
// of Visible must agree with the field's initial value.
KVR_IMPLEMENT_CLASS(TCliTestWidget, TComponent) {
    info.Properties = {
        Prop<&TCliTestWidget::FCaption, &TCliTestWidget::FCaption>("Caption", TypeInfoTCaption()),
        Prop<&TCliTestWidget::FHint, &TCliTestWidget::FHint>("Hint"),
        Prop<&TCliTestWidget::FText, &TCliTestWidget::FText>("Text"),
        Prop<&TCliTestWidget::FVisible, &TCliTestWidget::FVisible>("Visible").WithDefault(true),
        Prop<&TCliTestWidget::FFlag, &TCliTestWidget::FFlag>("Flag"),
        Prop<&TCliTestWidget::Font, &TCliTestWidget::SetFont>("Font"),
        Prop<&TCliTestWidget::Brush, &TCliTestWidget::SetBrush>("Brush"),
        Prop<&TCliTestWidget::Picture, &TCliTestWidget::SetPicture>("Picture"),
        Prop<&TCliTestWidget::Glyph, &TCliTestWidget::SetGlyph>("Glyph"),
        Prop<&TCliTestWidget::FOnClick, &TCliTestWidget::FOnClick>("OnClick"),
    };
}

// The tests compare files with this text exactly and expect its values in results, so a change
// here means changing them too.
const char* CliTestFormText() {
    return R"(object Form1: TCliTestForm
  Caption = 'Form'
  object Widget1: TCliTestWidget
    Caption = 'Hello'
    Hint = 'Short|Long part'
    Text = 'Plain'
    Flag = True
    Font.Name = 'MS Sans Serif'
    Font.Style = [fsBold]
    Brush.Color = clNavy
    Brush.Style = bsDiagCross
  end
  object Widget2: TCliTestWidget
    Caption = 'Hello'
    Hint = 'Short|Long part'
    Text = 'Other'
    Visible = False
    Font.Name = 'MS Sans Serif'
    Brush.Color = clNavy
    Brush.Style = bsDiagCross
  end
end
)";
}

void CliTest::SetUp() {
    HostTest::SetUp();
    RegisterClasses({TCliTestForm::StaticClass(), TCliTestWidget::StaticClass()});
    FormFile = (Temp.Path / "form.dfm").string();
    WriteFileText(FormFile, CliTestFormText());
}

TKvrideResult CliTest::Kvride(const std::vector<std::string>& arguments) {
    return RunKvrideHere(arguments);
}

void CliTest::SetMask(int mask) {
    TKvrideResult r = Kvride({"options", "set", std::to_string(mask)});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
}

TSurface ReadPng(const std::string& file) {
    std::string bytes = ReadFileText(file);
    // The decoder is never handed an empty buffer.
    if (bytes.empty()) return {};
    return DecodePng(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()).Pixels;
}

// Colours keep red in the low byte and pixels keep blue there, so the outer bytes change places
// and green stays: clNavy, 0x800000, becomes 0x000080. ColorToRGB first turns system colours such
// as clWindow into real ones.
TPixel PixelOf(TColor color) {
    const uint32_t rgb = static_cast<uint32_t>(ColorToRGB(color));
    return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

TKvrideResult CliTest::Binary(const std::vector<std::string>& arguments) {
    std::vector<std::string> argv = {KVR_KVRIDE};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const TProcessRun run = RunProcess(std::move(argv), Temp.Path);
    TKvrideResult r;
    r.ExitCode = run.ExitCode;
    r.Out = run.Out;
    r.Err = run.Err;
    return r;
}

std::string CliTest::DemoFormFile(const std::string& from, const std::string& to) {
    std::vector<std::string> missing;
    std::string text = DemoFormText(&missing);
    EXPECT_TRUE(missing.empty()) << "controls missing from the demo form: " << missing.size();
    if (!from.empty()) {
        // Only the first occurrence is replaced. A text that is not found is recorded as a
        // failure, and the replacement is skipped because it would throw at that position.
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) text.replace(at, from.size(), to);
    }
    // The counter gives each call its own file, demo1.dfm, demo2.dfm and so on, so a later form
    // does not overwrite an earlier one.
    static int count = 0;
    const std::string file = (Temp.Path / ("demo" + std::to_string(++count) + ".dfm")).string();
    WriteFileText(file, text);
    return file;
}
