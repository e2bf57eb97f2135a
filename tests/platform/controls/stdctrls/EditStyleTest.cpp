#include <vector>

#include "StdCtrlsFixture.h"

namespace {
// An edit that adds window styles of its own, as descendants do in CreateParams.
class TStyledEdit : public TEdit {
    KVR_CLASS(TStyledEdit, TEdit)
public:
    explicit TStyledEdit(TComponent* AOwner) : TEdit(AOwner) {}
    DWORD ExtraStyle = 0;

protected:
    void CreateParams(TCreateParams& params) override {
        inherited::CreateParams(params);
        params.Style |= ExtraStyle;
    }
};

TStyledEdit* NewStyledEdit(TForm* form, DWORD style, const std::string& text) {
    TStyledEdit* edit = TStyledEdit::Create(form);
    edit->ExtraStyle = style;
    edit->SetParent(form);
    edit->SetBounds(10, 10, 150, 21);
    edit->SetText(text);
    return edit;
}

// The first and last client columns that hold text pixels (darker than the background).
std::pair<int, int> InkColumns(TWinControl* control) {
    int first = -1, last = -1;
    for (int x = 0; x < control->ClientWidth(); ++x)
        for (int y = 0; y < control->ClientHeight(); ++y) {
            TColor c = ControlPixel(control, x, y);
            if ((c & 0xFF) < 0x80 && ((c >> 8) & 0xFF) < 0x80) {
                if (first < 0) first = x;
                last = x;
                break;
            }
        }
    return {first, last};
}
} // namespace

KVR_IMPLEMENT_CLASS(TStyledEdit, TEdit) {}

TEST_F(StdCtrlsTest, EditPlacesItsTextByItsAlignmentStyle) {
    TForm* form = NewForm();
    TStyledEdit* left = NewStyledEdit(form, ES_LEFT, "WW");
    TStyledEdit* right = NewStyledEdit(form, ES_RIGHT, "WW");
    TStyledEdit* centre = NewStyledEdit(form, ES_CENTER, "WW");
    right->SetTop(40);
    centre->SetTop(70);
    ShowAndPaint(form);
    const int width = left->ClientWidth();
    auto [l0, l1] = InkColumns(left);
    auto [r0, r1] = InkColumns(right);
    auto [c0, c1] = InkColumns(centre);
    ASSERT_GE(l0, 0);
    // The same text, so the same ink width wherever it stands.
    EXPECT_NEAR(l1 - l0, r1 - r0, 1);
    EXPECT_NEAR(l1 - l0, c1 - c0, 1);
    EXPECT_LE(l0, 3);
    EXPECT_GE(r1, width - 5);
    EXPECT_NEAR((c0 + c1) / 2.0, width / 2.0, 2.0);

    // The caret follows the text: a click left of right-aligned text lands before it, one
    // right of centred text after it.
    right->SetFocus();
    TInputSim::Click(right, 5, 10);
    EXPECT_EQ(right->SelStart(), 0);
    centre->SetFocus();
    TInputSim::Click(centre, width - 5, 10);
    EXPECT_EQ(centre->SelStart(), 2);
    TInputSim::Click(centre, c0 - 10, 10);
    EXPECT_EQ(centre->SelStart(), 0);
}

TEST_F(StdCtrlsTest, EditWithTheMultiLineStyleKeepsEnterFromTheForm) {
    struct TCase {
        const char* Name;
        DWORD Style;
        bool WantsAllKeys;
    };
    const std::vector<TCase> cases = {
        {"plain edit", 0, false},
        {"ES_MULTILINE", ES_MULTILINE, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TForm* form = NewForm();
        TStyledEdit* edit = NewStyledEdit(form, c.Style, "12");
        TButton* ok = TButton::Create(form);
        ok->SetParent(form);
        ok->SetBounds(10, 100, 75, 25);
        ok->SetDefault(true);
        int clicks = 0;
        ok->OnClick = [&](TObject*) { ++clicks; };
        ShowAndPaint(form);
        edit->SetFocus();
        LRESULT code = edit->Perform(WM_GETDLGCODE, 0, 0);
        EXPECT_EQ((code & DLGC_WANTALLKEYS) != 0, c.WantsAllKeys);
        TInputSim::PressKey(VK_RETURN);
        EXPECT_EQ(clicks, c.WantsAllKeys ? 0 : 1);
        // A one-line edit never takes a line break, whatever its style.
        EXPECT_EQ(edit->Text(), "12");
    }
}
