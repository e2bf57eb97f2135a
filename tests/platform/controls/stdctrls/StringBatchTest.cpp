// Lines handed to a control's string list in one batch (as a form read hands a stored list)
// end up exactly as the same lines added one by one, for every list a control owns: the
// memo's lines, list and combo box items, a radio group's items.
#include "StdCtrlsFixture.h"

#include <algorithm>

#include "classes/Reader.h"

namespace {

TPackedStrings Packed(const std::vector<std::string>& lines) {
    TPackedStrings packed;
    for (const std::string& s : lines)
        packed.Add(s);
    return packed;
}

std::vector<std::string> LinesOf(TStrings* strings) {
    std::vector<std::string> out;
    for (int i = 0; i < strings->Count(); ++i)
        out.push_back(strings->Strings(i));
    return out;
}

struct TNamedMarker : TObject {};

struct TBatchCase {
    const char* Name;
    std::string Before; // the memo's text, or the items one a line, before the batch
    std::vector<std::string> Added;
};

const std::vector<TBatchCase>& BatchCases() {
    static const std::vector<TBatchCase> cases = {
        {"into nothing", "", {"one", "", "three"}},
        {"after a final break", "a\r\nb\r\n", {"c", "d"}},
        {"after a last line without a break", "a\r\nb", {"c", "d"}},
        {"after an empty line", "a\r\n\r\n", {"c"}},
        {"lines holding breaks of their own", "x", {"p\nq", "r\r", "\r\ns", "t"}},
        {"nothing added", "a\r\nb", {}},
        {"one empty line", "", {""}},
        {"same and case-differing items", "beta\r\nALPHA\r\n", {"alpha", "Beta", "gamma", "ALPHA"}},
    };
    return cases;
}

} // namespace

TEST_F(StdCtrlsTest, MemoLinesTakenInOneBatchAreTheLinesAddedOneByOne) {
    TForm* form = NewForm();
    ShowAndPaint(form);
    for (const TBatchCase& c : BatchCases()) {
        SCOPED_TRACE(c.Name);
        auto* batch = TCountingMemo::Create(form);
        auto* single = TCountingMemo::Create(form);
        for (auto* memo : {batch, single}) {
            memo->SetParent(form);
            memo->SetText(c.Before);
            memo->TextChanges = 0;
        }
        batch->Lines()->AddStrings(Packed(c.Added));
        single->Lines()->BeginUpdate();
        for (const std::string& s : c.Added)
            single->Lines()->Add(s);
        single->Lines()->EndUpdate();
        EXPECT_EQ(batch->Text(), single->Text());
        EXPECT_EQ(LinesOf(batch->Lines()), LinesOf(single->Lines()));
        EXPECT_EQ(batch->TextChanges, c.Added.empty() ? 0 : 1);
        EXPECT_EQ(batch->TextChanges, single->TextChanges);
        // The memo goes on from the batch as from any text: typing at its end adds there.
        batch->SetFocus();
        TInputSim::PressKey(VK_END, {ssCtrl});
        TInputSim::TypeText("!");
        EXPECT_EQ(batch->Text(), single->Text() + "!");
        batch->Free();
        single->Free();
    }
}

TEST_F(StdCtrlsTest, ListAndComboItemsTakenInOneBatchAreTheItemsAddedOneByOne) {
    TForm* form = NewForm();
    for (const TBatchCase& c : BatchCases()) {
        for (bool sorted : {false, true}) {
            SCOPED_TRACE(std::string(c.Name) + (sorted ? ", sorted" : ""));
            std::vector<std::string> before;
            for (size_t i = 0; i < c.Before.size();) {
                size_t end = c.Before.find("\r\n", i);
                if (end == std::string::npos) end = c.Before.size();
                before.push_back(c.Before.substr(i, end - i));
                i = end + 2;
            }
            auto fill = [&](auto* control) {
                control->SetParent(form);
                for (const std::string& s : before)
                    control->Items()->Add(s);
                control->SetSorted(sorted);
                // The item selected before moves with the items put before it.
                if (!before.empty()) control->SetItemIndex(static_cast<int>(before.size()) - 1);
            };
            TListBox* listBatch = TListBox::Create(form);
            TListBox* listSingle = TListBox::Create(form);
            TComboBox* comboBatch = TComboBox::Create(form);
            TComboBox* comboSingle = TComboBox::Create(form);
            fill(listBatch);
            fill(listSingle);
            fill(comboBatch);
            fill(comboSingle);
            listBatch->Items()->AddStrings(Packed(c.Added));
            comboBatch->Items()->AddStrings(Packed(c.Added));
            for (TStrings* items : {listSingle->Items(), comboSingle->Items()}) {
                items->BeginUpdate();
                for (const std::string& s : c.Added)
                    items->Add(s);
                items->EndUpdate();
            }
            EXPECT_EQ(LinesOf(listBatch->Items()), LinesOf(listSingle->Items()));
            EXPECT_EQ(listBatch->ItemIndex(), listSingle->ItemIndex());
            EXPECT_EQ(LinesOf(comboBatch->Items()), LinesOf(comboSingle->Items()));
            EXPECT_EQ(comboBatch->ItemIndex(), comboSingle->ItemIndex());
            EXPECT_EQ(comboBatch->Text(), comboSingle->Text());
            for (TControl* control :
                 std::vector<TControl*>{listBatch, listSingle, comboBatch, comboSingle})
                control->Free();
        }
    }
}

TEST_F(StdCtrlsTest, ABatchIntoSortedItemsPutOutOfOrderPlacesEachAsAddWould) {
    // Insert may put an item anywhere in a sorted list; later adds still search for their
    // place, and a batch does the same.
    TForm* form = NewForm();
    TListBox* batch = TListBox::Create(form);
    TListBox* single = TListBox::Create(form);
    for (TListBox* list : {batch, single}) {
        list->SetParent(form);
        list->SetSorted(true);
        for (const char* s : {"b", "d", "f"})
            list->Items()->Add(s);
        list->Items()->Insert(0, "z");
    }
    const std::vector<std::string> added = {"a", "e", "c", "zz"};
    batch->Items()->AddStrings(Packed(added));
    for (const std::string& s : added)
        single->Items()->Add(s);
    EXPECT_EQ(LinesOf(batch->Items()), LinesOf(single->Items()));
}

// Another list's items added to (or assigned to) sorted items are merged in, each with its
// object, where AddObject of each would put it.
TEST_F(StdCtrlsTest, AListAddedToSortedItemsIsMergedAsEachAddWouldPlaceIt) {
    TForm* form = NewForm();
    TNamedMarker a, b, c, d;
    TOwned<TStringList> source(TStringList::Create());
    source->AddObject("delta", &d);
    source->AddObject("Alpha", &a);
    source->AddObject("charlie", &c);
    source->AddObject("alpha", &b);
    for (bool assign : {false, true}) {
        SCOPED_TRACE(assign ? "assigned" : "added");
        TListBox* merged = TListBox::Create(form);
        TListBox* single = TListBox::Create(form);
        for (TListBox* list : {merged, single}) {
            list->SetParent(form);
            list->SetSorted(true);
            for (const char* s : {"bravo", "charlie", "echo"})
                list->Items()->Add(s);
            list->SetItemIndex(1); // "charlie": moves with the items put before it
        }
        if (assign)
            merged->Items()->Assign(source.get());
        else
            merged->Items()->AddStrings(source.get());
        if (assign) single->Items()->Clear();
        for (int i = 0; i < source->Count(); ++i)
            single->Items()->AddObject(source->Strings(i), source->Objects(i));
        ASSERT_EQ(LinesOf(merged->Items()), LinesOf(single->Items()));
        for (int i = 0; i < merged->Items()->Count(); ++i)
            EXPECT_EQ(merged->Items()->Objects(i), single->Items()->Objects(i)) << i;
        EXPECT_EQ(merged->ItemIndex(), single->ItemIndex());
        merged->Free();
        single->Free();
    }
    // A sorted list added to itself: its own items once more, each after its equal.
    TListBox* self = TListBox::Create(form);
    self->SetParent(form);
    self->SetSorted(true);
    for (const char* s : {"b", "a"})
        self->Items()->Add(s);
    self->Items()->AddStrings(self->Items());
    EXPECT_EQ(LinesOf(self->Items()), (std::vector<std::string>{"a", "a", "b", "b"}));
}

TEST_F(StdCtrlsTest, StoredListsReadFromAFormReachEveryKindOfControl) {
    TOwned<TForm> form(TCustomForm::CreateNew<TForm>(nullptr));
    ReadComponentFromText("object Form1: TForm\n"
                          "  object Memo1: TMemo\n"
                          "    Lines.Strings = (\n"
                          "      'it''s'\n"
                          "      'tab'#9'bed'\n"
                          "      'joined ' +\n"
                          "        'line'\n"
                          "      '')\n"
                          "  end\n"
                          "  object ListBox1: TListBox\n"
                          "    Items.Strings = ('pear' 'apple' 'fig')\n"
                          "    Sorted = True\n"
                          "  end\n"
                          "  object ComboBox1: TComboBox\n"
                          "    Items.Strings = ('x' 'y')\n"
                          "  end\n"
                          "  object RadioGroup1: TRadioGroup\n"
                          "    Items.Strings = ('On' 'Off')\n"
                          "  end\n"
                          "end\n",
                          form.get(), nullptr, "lists");
    auto* memo = static_cast<TMemo*>(form->FindComponent("Memo1"));
    EXPECT_EQ(memo->Text(), "it's\r\ntab\tbed\r\njoined line\r\n\r\n");
    EXPECT_EQ(LinesOf(memo->Lines()),
              (std::vector<std::string>{"it's", "tab\tbed", "joined line", ""}));
    auto* list = static_cast<TListBox*>(form->FindComponent("ListBox1"));
    EXPECT_EQ(LinesOf(list->Items()), (std::vector<std::string>{"apple", "fig", "pear"}));
    auto* combo = static_cast<TComboBox*>(form->FindComponent("ComboBox1"));
    EXPECT_EQ(LinesOf(combo->Items()), (std::vector<std::string>{"x", "y"}));
    auto* radio = static_cast<TRadioGroup*>(form->FindComponent("RadioGroup1"));
    EXPECT_EQ(LinesOf(radio->Items()), (std::vector<std::string>{"On", "Off"}));
}

// The lines read the memo's own text, however it changed: by the user, by the text set, by
// the lines themselves. Each step names the lines expected after it.
TEST_F(StdCtrlsTest, MemoLinesFollowEveryChangeOfItsText) {
    TForm* form = NewForm(300, 200);
    TMemo* memo = TMemo::Create(form);
    memo->SetParent(form);
    memo->SetBounds(10, 10, 200, 100);
    ShowAndPaint(form);
    memo->SetFocus();
    using V = std::vector<std::string>;
    struct TStep {
        const char* Name;
        std::function<void()> Act;
        V Lines;
    };
    const std::vector<TStep> steps = {
        {"typed", [] { TInputSim::TypeText("ab"); }, {"ab"}},
        {"a return typed",
         [] {
             TInputSim::PressKey(VK_RETURN);
             TInputSim::TypeText("c");
         },
         {"ab", "c"}},
        {"backspace over the break",
         [] {
             TInputSim::PressKey(VK_BACK);
             TInputSim::PressKey(VK_BACK);
         },
         {"ab"}},
        {"text set", [&] { memo->SetText("x\ny\r\nz\r\n"); }, {"x", "y", "z"}},
        {"a line added", [&] { memo->Lines()->Add("w"); }, {"x", "y", "z", "w"}},
        {"selection replaced",
         [&] {
             memo->SetSelStart(0);
             memo->SetSelLength(3);
             memo->SetSelText("X");
         },
         {"X", "z", "w"}},
        {"undone", [] { TInputSim::PressKey('Z', {ssCtrl}); }, {"x", "y", "z", "w"}},
        {"cleared", [&] { memo->Lines()->Clear(); }, {}},
        {"typed into the cleared memo", [] { TInputSim::TypeText("q"); }, {"q"}},
    };
    for (const TStep& step : steps) {
        SCOPED_TRACE(step.Name);
        step.Act();
        EXPECT_EQ(LinesOf(memo->Lines()), step.Lines);
        // Asked twice, the same: what the lines know of the text holds until it changes.
        EXPECT_EQ(LinesOf(memo->Lines()), step.Lines);
    }
}

namespace {
// The client area's pixels of a control, row by row, the control focused (its caret shown).
std::vector<TColor> ClientPixels(TWinControl* control) {
    control->SetFocus();
    std::vector<TColor> out;
    const TRect r = control->ClientRect();
    for (int y = 0; y < r.Bottom; ++y)
        for (int x = 0; x < r.Right; ++x)
            out.push_back(ControlPixel(control, x, y));
    return out;
}
} // namespace

// A memo of many lines read from a form (laid out only when shown) shows, scrolls and counts
// its lines as a memo given the same text in code.
TEST_F(StdCtrlsTest, AMemoOfManyLinesReadFromAFormShowsAsOneGivenTheTextInCode) {
    std::string text = "object Form1: TForm\n  object Memo1: TMemo\n    Left = 10\n    Top = 10\n"
                       "    Width = 120\n    Height = 80\n    ScrollBars = ssVertical\n"
                       "    Lines.Strings = (\n";
    std::string lines;
    for (int i = 1; i <= 3000; ++i) {
        // Every tenth line is long enough to wrap.
        std::string line = "line " + IntToStr(i) + (i % 10 ? "" : " of the memo, wrapped once");
        text += "      '" + line + "'\n";
        lines += line + "\r\n";
    }
    text += "    )\n  end\nend\n";
    TOwned<TForm> form(TCustomForm::CreateNew<TForm>(nullptr));
    form->SetBounds(0, 0, 300, 200);
    ReadComponentFromText(text, form.get(), nullptr, "memo");
    auto* read = static_cast<TMemo*>(form->FindComponent("Memo1"));
    ASSERT_NE(read, nullptr);
    TMemo* code = TMemo::Create(form.get());
    code->SetParent(form.get());
    code->SetBounds(150, 10, 120, 80);
    code->SetScrollBars(ssVertical);
    code->SetText(lines);
    EXPECT_EQ(read->Text(), code->Text());
    ASSERT_EQ(read->Lines()->Count(), 3000);
    EXPECT_EQ(read->Lines()->Strings(2999), "line 3000 of the memo, wrapped once");
    ShowAndPaint(form.get());
    const LRESULT shown = code->Perform(EM_GETLINECOUNT, 0, 0);
    EXPECT_GT(shown, 3000); // the long lines wrap
    EXPECT_EQ(read->Perform(EM_GETLINECOUNT, 0, 0), shown);
    const std::vector<TColor> top = ClientPixels(read);
    EXPECT_GT(std::count(top.begin(), top.end(), ColorToRGB(clWindowText)), 50); // text shows
    EXPECT_EQ(top, ClientPixels(code));
    for (TMemo* memo : {read, code})
        memo->Perform(WM_VSCROLL, 7 /* SB_BOTTOM */, 0);
    EXPECT_EQ(read->Perform(EM_GETFIRSTVISIBLELINE, 0, 0),
              code->Perform(EM_GETFIRSTVISIBLELINE, 0, 0));
    EXPECT_GT(read->Perform(EM_GETFIRSTVISIBLELINE, 0, 0), 3000 - 10);
    EXPECT_EQ(ClientPixels(read), ClientPixels(code));
    // The caret at the end: the line it is on, by position.
    for (TMemo* memo : {read, code})
        memo->SetSelStart(static_cast<int>(lines.size()));
    EXPECT_EQ(read->Perform(EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 0), shown - 1);
    EXPECT_EQ(read->CaretPos(), code->CaretPos());
}

namespace {
// A memo that puts its own mark before any text it is given.
class TMarkingMemo : public TMemo {
    KVR_CLASS(TMarkingMemo, TMemo)
public:
    using TMemo::TMemo;

protected:
    void WndProc(TMessage& m) override {
        if (m.Msg == WM_SETTEXT && m.LParam) {
            std::string marked = "> " + std::string(reinterpret_cast<const char*>(m.LParam));
            m.LParam = reinterpret_cast<LPARAM>(marked.c_str());
            TMemo::WndProc(m);
            return;
        }
        TMemo::WndProc(m);
    }
};
} // namespace

KVR_IMPLEMENT_CLASS(TMarkingMemo, TMemo) {}

// The memo takes the lines' text when they hand it over as any text it is set: what the
// handlers of its change see, what a subclass makes of it, a NUL ending it.
TEST_F(StdCtrlsTest, MemoLinesHandedToTheMemoAreItsTextAsItTakesIt) {
    TForm* form = NewForm();
    TMemo* memo = TMemo::Create(form);
    memo->SetParent(form);
    std::vector<std::vector<std::string>> seen;
    memo->OnChange = [&](TObject*) { seen.push_back(LinesOf(memo->Lines())); };
    memo->Lines()->AddStrings(Packed({"one", "two"}));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], (std::vector<std::string>{"one", "two"}));
    memo->Lines()->Add("three");
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1], (std::vector<std::string>{"one", "two", "three"}));

    // A NUL ends the text, as it ends any text set through the window's message.
    memo->Lines()->AddStrings(Packed({std::string("x\0y", 3)}));
    EXPECT_EQ(memo->Text(), "one\r\ntwo\r\nthree\r\nx");
    EXPECT_EQ(LinesOf(memo->Lines()).back(), "x");

    TMarkingMemo* marking = TMarkingMemo::Create(form);
    marking->SetParent(form);
    marking->Lines()->AddStrings(Packed({"a", "b"}));
    EXPECT_EQ(marking->Text(), "> a\r\nb\r\n");
    EXPECT_EQ(LinesOf(marking->Lines()), (std::vector<std::string>{"> a", "b"}));
}
