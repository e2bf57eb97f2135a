// Reading a form resource of 40 components against creating the same components and setting
// the same properties in code, in the same run. The `ratio` counter is read time / code time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "BenchRun.h"
#include "classes/Classes.h"
#include "classes/Reader.h"
#include "classes/Writer.h"

// Builds one form along two routes and times each. The small component classes keep their state in
// plain fields, and their property tables expose those fields by name to the reader and the
// writer. One route generates form text, registers its bytes as a module resource and has the
// reader fill an empty form from it; the other creates and parents the same components directly.
// Setup must run before a benchmark body: it registers the classes and aborts unless both routes
// write out as identical text. Further benchmarks time creation, reading, parsing and writing
// separately.
KVR_ENUM(TBenchAlign, baNone, baTop, baBottom, baClient)
KVR_ENUM(TBenchStyle, bsBold, bsItalic, bsUnderline)
KVR_SET(TBenchStyles, TBenchStyle)

namespace {

class TBenchFont : public TPersistent {
    KVR_CLASS(TBenchFont, TPersistent)
public:
    std::string FName = "MS Sans Serif";
    int32_t FHeight = -11;
    TBenchStyles FStyle;
};

// Ownership and parenthood are separate here: the Owner passed to the constructor is the form even
// for a button inside a panel, while FParent and FControls hold the visual nesting as non-owning
// pointers.
class TBenchControl : public TComponent {
    KVR_CLASS(TBenchControl, TComponent)
public:
    explicit TBenchControl(TComponent* AOwner) : TComponent(AOwner), FFont(TBenchFont::Create()) {}
    ~TBenchControl() override {
        // Children may outlive this control, so their back pointers are cleared first; otherwise a
        // child's own destructor would later erase itself from a list that is gone.
        for (TBenchControl* c : FControls)
            c->FParent = nullptr;
        SetParentComponent(nullptr);
    }
    // FormInCode leaves a panel's Left at this initial 0, whereas FormText writes Left = 0
    // explicitly, so a different initial value would make the comparison in Setup fail.
    int32_t FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
    std::string FCaption;
    TBenchAlign FAlign = baNone;
    bool FVisible = true;
    TNotifyEvent FOnClick;
    TBenchFont* GetFont() const { return FFont.get(); }

    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override { return FParent; }
    void SetParentComponent(TComponent* parent) override {
        // Leaving the old parent comes before joining the new one, so a control is in at most one
        // list; null just detaches. The cast is unchecked: a parent has to be a TBenchControl.
        if (FParent) std::erase(FParent->FControls, this);
        FParent = static_cast<TBenchControl*>(parent);
        if (FParent) FParent->FControls.push_back(this);
    }
    void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) override {
        // Children go out in the order they were parented, and those with an owner other than root
        // are skipped.
        for (TBenchControl* c : FControls)
            if (c->Owner() == root) proc(c);
    }

private:
    TOwned<TBenchFont> FFont;
    TBenchControl* FParent = nullptr;
    std::vector<TBenchControl*> FControls;
};

class TBenchPanel : public TBenchControl {
    KVR_CLASS(TBenchPanel, TBenchControl)
public:
    using TBenchControl::TBenchControl;
};

class TBenchForm : public TBenchControl {
    KVR_CLASS(TBenchForm, TBenchControl)
public:
    using TBenchControl::TBenchControl;
    // The form is the root of the tree, so it reports no parent although it inherits the parent
    // links.
    bool HasParent() const override { return false; }
    int Clicks = 0;
    void ButtonClick(TObject*) { ++Clicks; }
};

// The defaults given here repeat the field initialisers, -11 and the empty set; keep each pair in
// step.
KVR_IMPLEMENT_CLASS(TBenchFont, TPersistent) {
    info.Properties = {
        Prop<&TBenchFont::FName, &TBenchFont::FName>("Name"),
        Prop<&TBenchFont::FHeight, &TBenchFont::FHeight>("Height").WithDefault(-11),
        Prop<&TBenchFont::FStyle, &TBenchFont::FStyle>("Style").WithDefault(TBenchStyles{}),
    };
}
KVR_IMPLEMENT_CLASS(TBenchControl, TComponent) {
    // Font has a getter and no setter: a line such as Font.Name = 'Arial' changes the font object
    // that the constructor made, and does not replace it.
    info.Properties = {
        Prop<&TBenchControl::FLeft, &TBenchControl::FLeft>("Left"),
        Prop<&TBenchControl::FTop, &TBenchControl::FTop>("Top"),
        Prop<&TBenchControl::FWidth, &TBenchControl::FWidth>("Width"),
        Prop<&TBenchControl::FHeight, &TBenchControl::FHeight>("Height"),
        Prop<&TBenchControl::FCaption, &TBenchControl::FCaption>("Caption", TypeInfoTCaption()),
        Prop<&TBenchControl::FAlign, &TBenchControl::FAlign>("Align").WithDefault(baNone),
        Prop<&TBenchControl::FVisible, &TBenchControl::FVisible>("Visible").WithDefault(1),
        Prop<&TBenchControl::GetFont>("Font"),
        Prop<&TBenchControl::FOnClick, &TBenchControl::FOnClick>("OnClick"),
    };
}
KVR_IMPLEMENT_CLASS(TBenchPanel, TBenchControl) {}
KVR_IMPLEMENT_CLASS(TBenchForm, TBenchControl) {
    // Publishes the handler under its name, so that OnClick = ButtonClick in the text can be
    // resolved to a method of the form.
    info.Methods = {Method<&TBenchForm::ButtonClick, TNotifyEvent>("ButtonClick")};
}

// The total of 40 is also written out in Setup, in the components counter and in the ratio's
// label, so changing either constant means changing those too.
constexpr int kPanels = 4;
constexpr int kPerPanel = 9; // 4 panels + 36 controls = 40 components

// The same form twice: as text and as code.
std::string FormText() {
    std::string t =
        "object BenchForm: TBenchForm\n  Left = 100\n  Top = 100\n  Width = 640\n  Height = 480\n"
        "  Caption = 'Benchmark form'\n  Font.Name = 'Arial'\n";
    for (int p = 0; p < kPanels; ++p) {
        std::string pn = "Panel" + IntToStr(p);
        t += "  object " + pn + ": TBenchPanel\n    Left = 0\n    Top = " + IntToStr(p * 120) +
             "\n    Width = 640\n    Height = 120\n    Align = baTop\n    Caption = '" + pn + "'\n";
        for (int c = 0; c < kPerPanel; ++c) {
            // Numbering runs on across panels, which keeps names unique within the form: panel 2,
            // button 3 gives 2 * 9 + 3, Button21.
            std::string cn = "Button" + IntToStr(p * kPerPanel + c);
            t += "    object " + cn + ": TBenchControl\n      Left = " + IntToStr(c * 70) +
                 "\n      Top = 8\n      Width = 65\n      Height = 25\n      Caption = '&" + cn +
                 "'\n      Font.Style = [bsBold]\n      OnClick = ButtonClick\n    end\n";
        }
        t += "  end\n";
    }
    return t + "end\n";
}

// Mirrors FormText value for value; a change to one needs the same change in the other. The caller
// owns the returned form.
TBenchForm* FormInCode() {
    TBenchForm* form = TBenchForm::Create(nullptr);
    form->SetName("BenchForm");
    form->FLeft = 100;
    form->FTop = 100;
    form->FWidth = 640;
    form->FHeight = 480;
    form->FCaption = "Benchmark form";
    form->GetFont()->FName = "Arial";
    for (int p = 0; p < kPanels; ++p) {
        auto* panel = TBenchPanel::Create(form);
        panel->SetName("Panel" + IntToStr(p));
        panel->SetParentComponent(form);
        panel->FTop = p * 120;
        panel->FWidth = 640;
        panel->FHeight = 120;
        panel->FAlign = baTop;
        // The caption is taken from the name, so SetName has to come first.
        panel->FCaption = panel->Name();
        for (int c = 0; c < kPerPanel; ++c) {
            auto* b = TBenchControl::Create(form);
            b->SetName("Button" + IntToStr(p * kPerPanel + c));
            b->SetParentComponent(panel);
            b->FLeft = c * 70;
            b->FTop = 8;
            b->FWidth = 65;
            b->FHeight = 25;
            b->FCaption = "&" + b->Name();
            b->GetFont()->FStyle = TBenchStyles{bsBold};
            b->FOnClick = Bind<&TBenchForm::ButtonClick>(form);
        }
    }
    return form;
}

// Built once and kept for the whole run, because the resource entry points straight into this
// string's bytes.
const std::string& Text() {
    static const std::string text = FormText();
    return text;
}

// The entry, the descriptor and the registration are static, so the module is registered once, on
// the first call, and the pointers handed over stay valid.
HMODULE ResourceModule() {
    static const TResourceEntry entry{
        "RCDATA", "TBENCHFORM", reinterpret_cast<const uint8_t*>(Text().data()), Text().size()};
    static const TModuleDescriptor module{"bench-filer-resources", &entry, 1};
    static const HMODULE handle = RegisterModule(&module);
    return handle;
}

TBenchForm* FormFromResource() {
    TBenchForm* form = TBenchForm::Create(nullptr);
    ReadComponentResource(form, ResourceModule(), "TBenchForm");
    return form;
}

void Setup() {
    static const bool done = [] {
        // Registration precedes the first read, since the text names its component classes and the
        // reader has to find them.
        RegisterClasses(
            {TBenchControl::StaticClass(), TBenchPanel::StaticClass(), TBenchForm::StaticClass()});
        // Both ways must give the same form, or the comparison means nothing.
        TOwned<TBenchForm> a(FormFromResource()), b(FormInCode());
        // The count covers the 4 panels and 36 buttons but not the form itself, and catches the
        // case where both routes agree on a wrong form.
        if (WriteComponentToText(a.get()) != WriteComponentToText(b.get()) ||
            a->ComponentCount() != 40) {
            std::fprintf(stderr, "the resource and the code build different forms\n");
            std::abort();
        }
        return true;
    }();
    (void)done;
}

using Clock = std::chrono::steady_clock;

void BM_ReadResourceVsCode(benchmark::State& state) {
    Setup();
    double readTime = 0, codeTime = 0;
    for (auto _ : state) {
        // The clock stops before either form is freed, so the counters cover construction alone.
        // The time the library reports for this benchmark also includes both builds and both
        // releases.
        auto t0 = Clock::now();
        TOwned<TBenchForm> read(FormFromResource());
        auto t1 = Clock::now();
        TOwned<TBenchForm> code(FormInCode());
        auto t2 = Clock::now();
        benchmark::DoNotOptimize(read.get());
        benchmark::DoNotOptimize(code.get());
        readTime += std::chrono::duration<double>(t1 - t0).count();
        codeTime += std::chrono::duration<double>(t2 - t1).count();
    }
    double n = static_cast<double>(state.iterations());
    // Mean microseconds per form: 0.004 s over 20 iterations gives 200.
    state.counters["read_us"] = readTime / n * 1e6;
    state.counters["code_us"] = codeTime / n * 1e6;
    state.counters["ratio"] = codeTime > 0 ? readTime / codeTime : 0;
    state.counters["components"] = 40;
    AddRatio("read / code, 40 components", readTime, codeTime);
}
BENCHMARK(BM_ReadResourceVsCode);

// The form is released inside the loop, so this time includes destruction, unlike code_us above;
// BM_ReadResource is measured the same way.
void BM_CreateInCode(benchmark::State& state) {
    Setup();
    for (auto _ : state) {
        TOwned<TBenchForm> code(FormInCode());
        benchmark::DoNotOptimize(code.get());
    }
}
BENCHMARK(BM_CreateInCode);

void BM_ReadResource(benchmark::State& state) {
    Setup();
    for (auto _ : state) {
        TOwned<TBenchForm> read(FormFromResource());
        benchmark::DoNotOptimize(read.get());
    }
}
BENCHMARK(BM_ReadResource);

// Stops at the node tree and creates no components, which separates the cost of parsing from the
// rest of a read.
void BM_ParseOnly(benchmark::State& state) {
    Setup();
    for (auto _ : state) {
        TFormObjectNode tree = ParseFormText(Text(), {"TBENCHFORM", true});
        benchmark::DoNotOptimize(tree.Children.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Text().size()));
}
BENCHMARK(BM_ParseOnly);

void BM_WriteText(benchmark::State& state) {
    Setup();
    // Built once outside the loop, so that writing alone is timed.
    TOwned<TBenchForm> form(FormInCode());
    for (auto _ : state) {
        std::string text = WriteComponentToText(form.get());
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_WriteText);

} // namespace

int main(int argc, char** argv) {
    return RunBenchmarksWithRatios(argc, argv, "form resource");
}
