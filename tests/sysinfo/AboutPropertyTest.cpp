// The Vantor components' About property: the shared About box filled for the pack, as the
// host runs it, with its banner, support link and component line.
#include <gtest/gtest.h>

#include "Designer.h"
#include "ExpectedImage.h"
#include "ModalDriverScope.h"
#include "RecordingOpener.h"
#include "SysFixture.h"
#include "about/pKVRComAboutDlg.h"
#include "classes/Resources.h"
#include "controls/InputSim.h"
#include "graphics/Jpeg.h"
#include "raster/codecs/ImageCodecs.h"

namespace {

// Opens PrepareDialog, protected in the base, to the test: a member pointer named through a
// class that makes it public still calls the override of the object it is applied to.
struct TPrepareAccess : TKVRCustomAboutProperty {
    using TKVRCustomAboutProperty::PrepareDialog;
};

// One component of each class under test. The tests refer to them by these names, both through a
// designer in memory and through a file given to kvride.
const char* const VantorFormText = "object Form1: TForm\n"
                                   "  object Memory1: TKVRSysMemory\n"
                                   "  end\n"
                                   "  object Browser1: TKVRSysNetworkEnumerator\n"
                                   "  end\n"
                                   "  object View1: TKVRSysInfoListView\n"
                                   "  end\n"
                                   "end\n";

// SetUp looks up the editor class among the registrations, and Editor then builds a designer and
// an editor of that class for one component. Tests that go through the command line use FormFile
// instead, which holds the same form.
class AboutPropertyTest : public SysHostTest {
protected:
    void SetUp() override {
        SysHostTest::SetUp();
        Load();
        for (const TRegistration* r : Made())
            if (r->Kind == TRegistrationKind::PropertyEditor && r->PropertyName == "About")
                EditorClass = r->EditorClass;
        // A fatal failure in SetUp keeps the test body from running, so the tests can use
        // EditorClass without checking it.
        ASSERT_NE(EditorClass, nullptr);
        FormFile = (Temp.Path / "vantor.dfm").string();
        WriteFileText(FormFile, VantorFormText);
    }
    void TearDown() override {
        // Released here because a member would otherwise live until the fixture's destructor,
        // after the base teardown.
        Designer = {};
        SysHostTest::TearDown();
    }
    // The registered editor on the named component of the form.
    TOwned<TPropertyEditor> Editor(const std::string& name) {
        // Each call replaces the designer of the call before. The member keeps the form alive
        // after the return, while the test works with the editor.
        Designer = TFormDesigner::LoadFromText(VantorFormText, "vantor.dfm");
        TComponent* component = Designer->GetRoot()->FindComponent(name);
        // EXPECT rather than ASSERT: a fatal assertion returns without a value, which this
        // function's return type does not allow.
        EXPECT_NE(component, nullptr) << name;
        TOwned<TPropertyEditor> editor(CreatePropertyEditor(EditorClass, Designer.get(), 1));
        // The editor is created for one entry, and entry 0 is filled before Initialize is called.
        editor->SetPropEntry(0, component, GetPropInfo(component, "About"));
        editor->Initialize();
        return editor;
    }
    std::string Png(const std::string& name) { return (Temp.Path / (name + ".png")).string(); }

    TClass EditorClass = nullptr;
    TDesignerRef Designer;
    std::string FormFile;
    TRecordingOpener Opener; // nothing of a test reaches the desktop
};

} // namespace

// For each component the real editor opens its dialog, and a modal driver plays the user: it
// checks the contents, clicks the support address and closes with ok.
TEST_F(AboutPropertyTest, TheDialogIsFilledForThePackAndNamesTheComponentsClass) {
    EXPECT_EQ(std::string(EditorClass->Name), "TKVRSysAboutProperty");
    for (const char* name : {"Memory1", "Browser1", "View1"}) {
        SCOPED_TRACE(name);
        TOwned<TPropertyEditor> editor = Editor(name);
        const std::string className = Designer->GetRoot()->FindComponent(name)->ClassName();
        EXPECT_EQ(editor->GetValue(), "(About...)");
        EXPECT_EQ(editor->GetAttributes().ToOrd(), 68);
        // Counts the driver's runs. If no dialog appeared, none of the checks inside the lambda
        // would run, and only this count would reveal it.
        int shows = 0;
        // Only installed here; the lambda runs later, inside Edit. It captures locals by
        // reference, and the scope ends with this pass of the loop.
        TModalDriverScope user([&](TCustomForm& form) {
            auto& d = static_cast<TKVRAboutDlg&>(form);
            ++shows;
            EXPECT_EQ(d.Caption(), "Info KVR Vantor...");
            EXPECT_EQ(d.lblversion->Caption(), "KVR Vantor 2.00.05 (06/25/2003)");
            EXPECT_EQ(d.lblversionExt->Caption(), "Component-Suite (Delphi 5.0)");
            EXPECT_EQ(d.lblsite->Caption(), "KVR Vantor SupportSite:");
            EXPECT_EQ(d.lblquestion->Caption(),
                      "If you have any questions or suggestions regarding KVR Vantor send "
                      "email to:");
            EXPECT_EQ(d.lblnews->Caption(), "KVR Vantor Newsgroups:");
            EXPECT_EQ(d.kvrurl2->Jump(), "news://news.tarvique.example/brixo.vantor");
            EXPECT_EQ(d.lblComponent->Caption(), "Component: " + className);
            EXPECT_EQ(d.lblsupport->Caption(), "support@tarvique.example");
            EXPECT_EQ(d.lblsupport->Jump(),
                      "mailto:support@tarvique.example?subject=KVR Vantor Support");
            EXPECT_EQ(d.bv->Width(), d.lblversion->Width() + 3);
            // Not the suite itself: three pages, no pack switch list.
            ASSERT_EQ(d.kvrvar->PageCount(), 3);
            EXPECT_EQ(d.kvrvar->Pages(2)->Caption(), "Settings");
            EXPECT_FALSE(d.KVRBox->Visible());
            // The banner is the package's JPEG picture at the picture area's size.
            TGraphic* banner = d.Image1->Picture()->Graphic();
            // A fatal assertion here leaves only the lambda, not the test, and so skips the clicks
            // below it.
            ASSERT_NE(banner, nullptr);
            EXPECT_TRUE(banner->Is<TJPEGImage>());
            EXPECT_EQ(banner->Width(), 440);
            EXPECT_EQ(banner->Height(), 200);
            // The support address opens a new mail with the subject, as one argument.
            d.kvrvar->SetActivePage(d.TabSheet2);
            TInputSim::Click(d.lblsupport);
            TInputSim::Click(d.ok);
        });
        editor->Edit();
        EXPECT_EQ(shows, 1);
        // Looking at the About box must not mark the form as changed.
        EXPECT_FALSE(static_cast<TFormDesigner*>(Designer.get())->IsModified());
    }
    // One opener serves all three passes, so three launches have piled up. The subject contains
    // spaces: had the address been split at them, a record would read "<3 args>" instead of the
    // address.
    EXPECT_EQ(Opener.Arguments(),
              std::vector<std::string>(3, "mailto:support@tarvique.example?subject=KVR Vantor "
                                          "Support"));
}

// Calls PrepareDialog directly on fresh dialogs whose version label has been given another font,
// so the width of bv must come from the measured text and not from a constant.
TEST_F(AboutPropertyTest, TheRuleFollowsTheVersionLineWhateverItsFont) {
    TOwned<TPropertyEditor> editor = Editor("Memory1");
    struct TCase {
        const char* Face;
        int Height;
        TFontStyles Style;
    } cases[] = {
        {"Arial", -13, {fsBold}}, {"Arial", -24, {fsBold, fsItalic}}, {"MS Sans Serif", -11, {}}};
    std::vector<int> widths;
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Face) + " " + std::to_string(c.Height));
        TOwned<TKVRAboutDlg> d(TKVRAboutDlg::Create(nullptr));
        d->lblversion->Font()->SetName(c.Face);
        d->lblversion->Font()->SetHeight(c.Height);
        d->lblversion->Font()->SetStyle(c.Style);
        (static_cast<TKVRCustomAboutProperty*>(editor.get())->*(&TPrepareAccess::PrepareDialog))(
            d.get());
        // The next check would also hold for an empty label, 0 and 3; this one makes sure that
        // real text was measured.
        EXPECT_GT(d->lblversion->Width(), 100);
        EXPECT_EQ(d->bv->Width(), d->lblversion->Width() + 3);
        widths.push_back(d->bv->Width());
    }
    // The same face at height 24 instead of 13 must be wider. The third case changes face and
    // weight as well, so it is only required to differ.
    EXPECT_LT(widths[0], widths[1]);
    EXPECT_NE(widths[0], widths[2]);
}

// Reads the picture's raw bytes from the library's resources, walks the JPEG segments by hand, and
// then decodes the same bytes to compare the size and look for colour.
TEST_F(AboutPropertyTest, TheBannerIsAProgressiveColourJfifOf440By200At96Dpi) {
    // Has to stay in scope to the end of the test: p points into the module's resource data and
    // nothing is copied.
    TSysLibrary library;
    HRSRC resource = FindResource(library.Module(), "KVRVANTOR", RT_JPEG);
    ASSERT_NE(resource, nullptr);
    const auto* p =
        static_cast<const uint8_t*>(LockResource(LoadResource(library.Module(), resource)));
    const size_t size = SizeofResource(library.Module(), resource);
    // The fixed header reads below go up to p[17], so a shorter resource must stop the test here.
    ASSERT_GT(size, 20u);
    // Start of image, then the JFIF header: "JFIF\0", version, units 1 (dots per inch), 96 x 96.
    ASSERT_EQ(p[0], 0xFF);
    ASSERT_EQ(p[1], 0xD8);
    ASSERT_EQ(p[2], 0xFF);
    ASSERT_EQ(p[3], 0xE0);
    // Offset 6 skips the start marker, the segment marker and the segment length, two bytes each.
    // The explicit length 5 keeps the closing zero byte in the comparison.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(p + 6), 5), std::string("JFIF\0", 5));
    EXPECT_EQ(p[13], 1);
    // JPEG stores 16-bit values high byte first: 0x00 and 0x60 give 96.
    EXPECT_EQ(p[14] << 8 | p[15], 96);
    EXPECT_EQ(p[16] << 8 | p[17], 96);
    // The frame header: progressive (SOF2), 8-bit samples, 200 rows of 440, three components.
    int frames = 0;
    // Starts after the two-byte start marker and goes from segment to segment. The bound covers
    // the four bytes read for marker and length.
    for (size_t at = 2; at + 4 <= size && p[at] == 0xFF;) {
        const int marker = p[at + 1];
        const size_t length = size_t(p[at + 2] << 8 | p[at + 3]);
        // C0 to CF are frame headers except for C4, C8 and CC, which carry tables or are reserved.
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
            marker != 0xCC) {
            ++frames;
            // The last byte read below is p[at + 9].
            ASSERT_LE(at + 10, size);
            EXPECT_EQ(marker, 0xC2);
            EXPECT_EQ(p[at + 4], 8);
            EXPECT_EQ(p[at + 5] << 8 | p[at + 6], 200);
            // The bytes 0x01 and 0xB8 give 256 + 184 = 440.
            EXPECT_EQ(p[at + 7] << 8 | p[at + 8], 440);
            EXPECT_EQ(p[at + 9], 3);
        }
        // Compressed scan data carries no length field, so the walk cannot step over it.
        if (marker == 0xDA) break; // the scans follow
        // The length counts its own two bytes but not the marker's: a segment of length 16 at
        // offset 2 puts the next one at 20.
        at += 2 + length;
    }
    // Also proves that the walk reached a frame header, since the checks inside the loop would
    // otherwise have been skipped unnoticed.
    EXPECT_EQ(frames, 1);
    const TDecodedImage image = DecodeJpeg(p, size);
    EXPECT_EQ(image.Pixels.Width, 440);
    EXPECT_EQ(image.Pixels.Height, 200);
    // In colour: some pixel is far from grey.
    bool colour = false;
    for (TPixel px : image.Pixels.Pixels) {
        const int r = (px >> 16) & 0xFF, g = (px >> 8) & 0xFF, b = px & 0xFF;
        // Grey has equal channels, so its differences are 0; a pixel such as (200, 120, 60) passes
        // with 200 - 60 = 140.
        colour = colour || std::abs(r - b) > 64 || std::abs(g - b) > 64;
    }
    EXPECT_TRUE(colour);
}

// The same dialog by way of the kvride command line: the answer script takes a snapshot of the
// opening page, switches to page 1 for the second, then clicks the address and ok.
TEST_F(AboutPropertyTest, TheHostShowsTheDialogAsExpected) {
    TKvrideResult r =
        RunKvrideHere({"edit", FormFile, "--select", "Memory1", "--property", "About", "--answer",
                       "snapshot " + Png("General") + "; page kvrvar 1; snapshot " +
                           Png("Support") + "; click lblsupport; click ok",
                       "--json"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    const TJsonValue j = r.Json();
    EXPECT_EQ(j["editor"].S, "TKVRSysAboutProperty");
    EXPECT_FALSE(j["modified"].B);
    // Fatal, because indexing an empty list on the next line would throw.
    ASSERT_EQ(j["dialogs"].Items.size(), 1u);
    EXPECT_EQ(j["dialogs"][0]["caption"].S, "Info KVR Vantor...");
    for (const char* page : {"General", "Support"})
        EXPECT_TRUE(MatchesExpectedImage(
            ReadPngFile(Png(page)),
            std::string(KVR_TEST_DATA) + "/expected/VantorAbout" + page + ".png",
            std::string(KVR_TEST_OUTPUT) + "/VantorAbout" + page + ".png"))
            << page;
    EXPECT_EQ(
        Opener.Arguments(),
        std::vector<std::string>{"mailto:support@tarvique.example?subject=KVR Vantor Support"});
}

// Runs inspect on two single selections and on one of two components; the About row must be there
// for the former and absent for the latter.
TEST_F(AboutPropertyTest, TheInspectorOffersAboutForOneComponentAtATime) {
    for (const char* selection : {"Memory1", "View1", "Memory1,View1"}) {
        SCOPED_TRACE(selection);
        TKvrideResult r = RunKvrideHere({"inspect", FormFile, "--select", selection, "--json"});
        ASSERT_EQ(r.ExitCode, 0) << r.Err;
        // Kept in a named variable because about points into its rows and is read after the loop.
        const TJsonValue json = r.Json();
        const TJsonValue* about = nullptr;
        for (const TJsonValue& row : json["rows"].Items)
            if (row["name"].S == "About") about = &row;
        // A comma marks the selection of several components. No row is expected then, so the pass
        // ends before about is dereferenced.
        if (std::string(selection).find(',') != std::string::npos) {
            EXPECT_EQ(about, nullptr);
            continue;
        }
        ASSERT_NE(about, nullptr);
        EXPECT_EQ((*about)["value"].S, "(About...)");
        EXPECT_EQ((*about)["editor"].S, "TKVRSysAboutProperty");
        // The same attribute value that the first test gets from the editor directly.
        EXPECT_EQ((*about)["attributes"]["value"].N, 68);
    }
}
