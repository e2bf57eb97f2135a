// The check-list dialog editor of set properties: "Select Options" as its form resource makes
// it, and the editor's Edit played by a scripted user over sets of every size.
#include <gtest/gtest.h>

#include "AnswerRunner.h"
#include "Designer.h"
#include "ExpectedImage.h"
#include "HostFixture.h"
#include "ModalDriverScope.h"
#include "pKVRSysCheckListDlg.h"
#include "pKVRSys_PE.h"

// Ordinals 0 to 3, so in this set a row number and an element's ordinal are the same.
KVR_ENUM(TOptSmall, osAlpha, osBeta, osGamma, osDelta)
KVR_SET(TOptSmalls, TOptSmall)
// More elements than an ordinal can hold.
KVR_ENUM(TOptWide, ow00, ow01, ow02, ow03, ow04, ow05, ow06, ow07, ow08, ow09, ow10, ow11, ow12,
         ow13, ow14, ow15, ow16, ow17, ow18, ow19, ow20, ow21, ow22, ow23, ow24, ow25, ow26, ow27,
         ow28, ow29, ow30, ow31, ow32, ow33, ow34, ow35, ow36, ow37, ow38, ow39)
KVR_SET(TOptWides, TOptWide)
// A sub-range whose lowest ordinal is above 0.
KVR_ENUM_SUBRANGE(TOptMid, TOptWide, ow02, ow05)
KVR_SET(TOptMids, TOptMid)

namespace {

// Carries one set property for each shape under test: a small set, one with 40 elements, and one
// over a sub-range that starts at ordinal 2.
class TOptSubject : public TComponent {
    KVR_CLASS(TOptSubject, TComponent)
public:
    using TComponent::TComponent;
    TOptSmalls FSmall;
    TOptWides FWide;
    TOptMids FMid;
};
KVR_IMPLEMENT_CLASS(TOptSubject, TComponent) {
    using S = TOptSubject;
    // Each property names its field for both reading and writing, so what the editor writes lands
    // directly in the field without a setter in between.
    info.Properties = {
        Prop<&S::FSmall, &S::FSmall>("Small"),
        Prop<&S::FWide, &S::FWide>("Wide"),
        Prop<&S::FMid, &S::FMid>("Mid"),
    };
}

// Takes ordinals of the enumeration, not row numbers: Bits({3, 5}) on the "Mid" property means
// ow03 and ow05, which are rows 1 and 3 of its list.
TSetBits Bits(std::initializer_list<int> ordinals) {
    TSetBits bits;
    for (int o : ordinals)
        bits.set(static_cast<size_t>(o));
    return bits;
}
// Both ends are included: Range(2, 5) sets 2, 3, 4 and 5. If from is greater than to, the result
// is the empty set.
TSetBits Range(int from, int to) {
    TSetBits bits;
    for (int o = from; o <= to; ++o)
        bits.set(static_cast<size_t>(o));
    return bits;
}

// What the dialog showed when it opened, before the script touched it. Rows and Checked run in
// parallel, one entry per list row.
struct TSeen {
    int Dialogs = 0;
    std::vector<std::string> Rows;
    std::vector<bool> Checked;
    bool ListFocused = false;
};

// Two subjects on one root form let a test edit one component or both together. RunEdit does the
// work and leaves its findings in Seen and Modified.
class OptionsEditorTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        TComponent* root = TComponent::Create(nullptr);
        root->SetName("Form1");
        S1 = TOptSubject::Create(root);
        S1->SetName("S1");
        S2 = TOptSubject::Create(root);
        S2->SetName("S2");
        // As a plain pointer this serves to count modifications; the designer handed to the
        // editors is the reference below.
        Form = new TFormDesigner(root);
        Designer = TDesignerRef(Form);
    }

    // Edit of the property over the subjects, the script playing the user; what the dialog
    // showed as it opened goes to Seen.
    void RunEdit(const char* property, const std::vector<TOptSubject*>& subjects,
                 const std::string& script, const std::string& snapshot = "") {
        // The editor is created for a fixed number of components, and each of those entries has to
        // be filled before Initialize is called.
        TOwned<TPropertyEditor> editor(CreatePropertyEditor(
            TKVRSysSetProperty::StaticClass(), Designer.get(), static_cast<int>(subjects.size())));
        for (size_t i = 0; i < subjects.size(); ++i)
            editor->SetPropEntry(static_cast<int>(i), subjects[i],
                                 GetPropInfo(subjects[i], property));
        editor->Initialize();
        TAnswerRunner runner(ParseAnswerScript(script), snapshot);
        // Cleared for each run, so the dialog count and the rows belong to this edit alone even
        // when a test loops over many cases.
        Seen = {};
        TModalDriverScope driver([&](TCustomForm& form) {
            auto& dialog = dynamic_cast<TfrmKVRSysOptionsEditor&>(form);
            ++Seen.Dialogs;
            // The rows are copied before the script is driven, so later changes by the scripted
            // user do not reach Seen.
            for (int i = 0; i < dialog.lb->Items()->Count(); ++i) {
                Seen.Rows.push_back(dialog.lb->Items()->Strings(i));
                Seen.Checked.push_back(dialog.lb->Checked(i));
            }
            Seen.ListFocused = dialog.lb->Focused();
            runner.Drive(form);
        });
        // Read after the editor has been set up, so only what Edit itself reports counts as a
        // modification.
        const int before = Form->ModifiedCount();
        editor->Edit();
        Modified = Form->ModifiedCount() != before;
    }
    // Goes through the property information, the same way in as the editor's, so one helper serves
    // all three set types.
    static TSetBits Value(TOptSubject* s, const char* property) {
        return GetSetProp(s, GetPropInfo(s, property));
    }
    static void SetValue(TOptSubject* s, const char* property, const TSetBits& bits) {
        SetSetProp(s, GetPropInfo(s, property), bits);
    }

    TOptSubject* S1 = nullptr;
    TOptSubject* S2 = nullptr;
    TFormDesigner* Form = nullptr;
    TDesignerRef Designer;
    TSeen Seen;
    bool Modified = false;
};

TEST_F(OptionsEditorTest, DialogIsBuiltFromItsFormResource) {
    TOwned<TfrmKVRSysOptionsEditor> d(TfrmKVRSysOptionsEditor::Create(nullptr));
    EXPECT_EQ(d->Caption(), "Select Options");
    // The outer size, from the client size and the sizeable frame with its caption.
    EXPECT_EQ(d->Width(), 342);
    EXPECT_EQ(d->Height(), 309);
    EXPECT_EQ(d->BorderStyle(), bsSizeable);
    EXPECT_EQ(d->BorderIcons(), TBorderIcons{biSystemMenu});
    EXPECT_EQ(d->Position(), poScreenCenter);
    EXPECT_EQ(d->Color(), clBtnFace);
    EXPECT_EQ(d->Font()->Name(), "MS Sans Serif");
    EXPECT_EQ(d->Font()->Height(), -11);
    EXPECT_EQ(d->ActiveControl(), d->lb);
    EXPECT_EQ(d->lb->ItemHeight(), 13);
    // All four buttons hold on to the top and right edges; only the list is anchored on every side
    // and so grows in both directions.
    const TAnchors buttons{akTop, akRight};
    struct TRow {
        TWinControl* Control;
        int Left, Top, Width, Height;
        TAnchors Anchors;
        const char* Caption;
        int TabOrder;
    } rows[] = {
        {d->lb, 8, 6, 234, 259, TAnchors{akLeft, akTop, akRight, akBottom}, "", 0},
        {d->btnOK, 251, 6, 75, 25, buttons, "OK", 1},
        {d->btnCancel, 251, 37, 75, 25, buttons, "Cancel", 2},
        {d->btnSelectAll, 251, 93, 75, 25, buttons, "Select &all", 3},
        {d->btnSelectNone, 251, 123, 75, 25, buttons, "&Unselect all", 4},
    };
    for (const TRow& r : rows) {
        SCOPED_TRACE(r.Control->Name());
        EXPECT_EQ(r.Control->Left(), r.Left);
        EXPECT_EQ(r.Control->Top(), r.Top);
        EXPECT_EQ(r.Control->Width(), r.Width);
        EXPECT_EQ(r.Control->Height(), r.Height);
        EXPECT_EQ(r.Control->Anchors(), r.Anchors);
        // An empty caption in the table means there is nothing to compare, as for the list.
        if (*r.Caption) {
            EXPECT_EQ(r.Control->Caption(), r.Caption);
        }
        EXPECT_EQ(r.Control->TabOrder(), r.TabOrder);
    }
    EXPECT_EQ(d->btnOK->ModalResult(), mrOk);
    EXPECT_EQ(d->btnCancel->ModalResult(), mrCancel);
    EXPECT_TRUE(d->btnCancel->Cancel());
    // With no modal result, the two selection buttons leave the dialog open, so the user can go on
    // changing rows before OK or Cancel.
    EXPECT_EQ(d->btnSelectAll->ModalResult(), mrNone);
    EXPECT_EQ(d->btnSelectNone->ModalResult(), mrNone);
}

TEST_F(OptionsEditorTest, ButtonsStayBesideTheListWhenTheDialogGrows) {
    TOwned<TfrmKVRSysOptionsEditor> d(TfrmKVRSysOptionsEditor::Create(nullptr));
    // 100 pixels wider and 60 taller: the list must grow from 234 by 259 to 334 by 319, while the
    // buttons move to 351 without changing size.
    d->SetBounds(d->Left(), d->Top(), 342 + 100, 309 + 60);
    EXPECT_EQ(d->lb->Width(), 234 + 100);
    EXPECT_EQ(d->lb->Height(), 259 + 60);
    for (TButton* b : {d->btnOK, d->btnCancel, d->btnSelectAll, d->btnSelectNone}) {
        SCOPED_TRACE(b->Name());
        EXPECT_EQ(b->Left(), 251 + 100) << "the distance to the right edge is kept";
        EXPECT_EQ(b->Width(), 75);
    }
    EXPECT_EQ(d->btnOK->Top(), 6) << "and the distance to the top";
    EXPECT_EQ(d->btnSelectNone->Top(), 123);
}

TEST_F(OptionsEditorTest, SelectionHandlerChecksOnlyForTheSelectAllButton) {
    TOwned<TfrmKVRSysOptionsEditor> d(TfrmKVRSysOptionsEditor::Create(nullptr));
    d->btnSelectAllClick(d->btnSelectAll); // no rows: nothing happens
    for (const char* item : {"a", "b", "c"})
        d->lb->Items()->Add(item);
    // Starting from a mixed state shows that Select all sets the unchecked rows and does not flip
    // the one already checked.
    d->lb->SetChecked(1, true);
    // Reads the list anew at each call, so every check below sees the current state.
    auto checks = [&] {
        return std::vector<bool>{d->lb->Checked(0), d->lb->Checked(1), d->lb->Checked(2)};
    };
    d->btnSelectAllClick(d->btnSelectAll);
    EXPECT_EQ(checks(), (std::vector<bool>{true, true, true}));
    // The same handler serves both buttons and decides by the sender alone.
    d->btnSelectAllClick(d->btnSelectNone);
    EXPECT_EQ(checks(), (std::vector<bool>{false, false, false}));
    // All rows are checked again before each unusual sender; otherwise they would already be clear
    // and the check would prove nothing.
    d->btnSelectAllClick(d->btnSelectAll);
    d->btnSelectAllClick(nullptr);
    EXPECT_EQ(checks(), (std::vector<bool>{false, false, false})) << "any other sender clears";
    d->btnSelectAllClick(d->btnSelectAll);
    d->btnSelectAllClick(d->btnOK);
    EXPECT_EQ(checks(), (std::vector<bool>{false, false, false}));
}

TEST_F(OptionsEditorTest, AttributesAddTheDialogToTheSharedSetEditors) {
    TOwned<TPropertyEditor> shared(
        CreatePropertyEditor(TKVRSetProperty::StaticClass(), Designer.get(), 1));
    shared->SetPropEntry(0, S1, GetPropInfo(S1, "Small"));
    shared->Initialize();
    TOwned<TPropertyEditor> editor(
        CreatePropertyEditor(TKVRSysSetProperty::StaticClass(), Designer.get(), 1));
    editor->SetPropEntry(0, S1, GetPropInfo(S1, "Small"));
    editor->Initialize();
    TPropertyAttributes expected = shared->GetAttributes();
    // Makes sure the next step really adds something: if the shared editor already had the
    // attribute, the comparison could not show a difference.
    EXPECT_FALSE(expected.Contains(paDialog));
    expected.Include(paDialog);
    EXPECT_EQ(editor->GetAttributes(), expected);
    // Spelling out the whole set as well catches a change in the shared editor, which the
    // comparison with it would follow unnoticed.
    EXPECT_EQ(
        editor->GetAttributes(),
        (TPropertyAttributes{paSubProperties, paDialog, paMultiSelect, paReadOnly, paRevertable}));
    // The element rows are the shared check-box rows.
    std::vector<std::string> rows;
    editor->GetProperties([&](TPropertyEditor* row) {
        rows.push_back(row->ClassName() + ":" + row->GetName());
        // Each row editor is handed over to the callback, which has to free it.
        row->Free();
    });
    EXPECT_EQ(rows, (std::vector<std::string>{
                        "TKVRSetElementProperty:osAlpha", "TKVRSetElementProperty:osBeta",
                        "TKVRSetElementProperty:osGamma", "TKVRSetElementProperty:osDelta"}));
}

TEST_F(OptionsEditorTest, EditWritesExactlyTheCheckedElements) {
    const std::vector<std::string> small = {"osAlpha", "osBeta", "osGamma", "osDelta"};
    // The 40 expected names come from the type information, ow00 to ow39 in order of their
    // ordinals.
    std::vector<std::string> wide;
    for (int i = 0; i < 40; ++i)
        wide.push_back(GetEnumName(TypeInfo<TOptWide>(), i));
    // Takes row numbers, unlike Bits. For "Mid" the two differ by the lowest ordinal: the value
    // {3, 5} gives rows {1, 3}, since a row is the ordinal minus 2.
    auto rowsOf = [](int count, std::initializer_list<int> checked) {
        std::vector<bool> rows(static_cast<size_t>(count), false);
        for (int r : checked)
            rows[static_cast<size_t>(r)] = true;
        return rows;
    };
    struct TCase {
        const char* What;
        const char* Property;
        // The wide cases use 31 and 32 on purpose, the last and first ordinals on either side of a
        // 32-bit boundary, plus 39 as the last element.
        TSetBits Initial;
        // Steps run from left to right on the open dialog. With {2} to begin with, Alt+A checks
        // all four rows, clearing row 0 leaves {1, 2, 3}, and OK writes that.
        const char* Script;
        TSetBits Expected;
        // Follows the way the dialog was closed, not whether the value differs: OK without a
        // change still counts as a modification, Cancel after many changes does not.
        bool Modified;
        std::vector<std::string> Rows;
        // The state at opening, so it matches Initial and not Expected.
        std::vector<bool> Checked;
    } cases[] = {
        {"Cancel writes nothing, however the rows changed", "Small", Bits({1, 3}),
         "check lb 0 on;check lb 1 off;click btnCancel", Bits({1, 3}), false, small,
         rowsOf(4, {1, 3})},
        {"the close box writes nothing", "Small", Bits({1, 3}), "check lb 0 on;close", Bits({1, 3}),
         false, small, rowsOf(4, {1, 3})},
        {"Esc writes nothing", "Small", Bits({1, 3}), "check lb 2 on;key Escape", Bits({1, 3}),
         false, small, rowsOf(4, {1, 3})},
        {"OK without a change writes the value read", "Small", Bits({1, 3}), "click btnOK",
         Bits({1, 3}), true, small, rowsOf(4, {1, 3})},
        {"a row checked and one cleared", "Small", Bits({1, 3}),
         "check lb 2 on;check lb 3 off;click btnOK", Bits({1, 2}), true, small, rowsOf(4, {1, 3})},
        {"Unselect all, then OK: the empty set", "Small", Bits({0, 1, 3}),
         "click btnSelectNone;click btnOK", Bits({}), true, small, rowsOf(4, {0, 1, 3})},
        {"Select all, then OK: every element", "Small", Bits({}), "click btnSelectAll;click btnOK",
         Range(0, 3), true, small, rowsOf(4, {})},
        {"the accelerators of the selection buttons", "Small", Bits({2}),
         "key Alt+A;check lb 0 off;click btnOK", Bits({1, 2, 3}), true, small, rowsOf(4, {2})},
        {"an element of ordinal 31 shows checked and stays", "Wide", Bits({31}), "click btnOK",
         Bits({31}), true, wide, rowsOf(40, {31})},
        {"more than 32 elements: every one is kept through OK", "Wide", Bits({0, 31, 32, 39}),
         "click btnOK", Bits({0, 31, 32, 39}), true, wide, rowsOf(40, {0, 31, 32, 39})},
        {"more than 32 elements: rows above 31 are checked and cleared as any other", "Wide",
         Bits({0, 31, 32, 39}), "check lb 35 on;check lb 39 off;check lb 31 off;click btnOK",
         Bits({0, 32, 35}), true, wide, rowsOf(40, {0, 31, 32, 39})},
        {"more than 32 elements: Select all", "Wide", Bits({}), "click btnSelectAll;click btnOK",
         Range(0, 39), true, wide, rowsOf(40, {})},
        {"more than 32 elements: Cancel", "Wide", Bits({33}), "click btnSelectAll;click btnCancel",
         Bits({33}), false, wide, rowsOf(40, {33})},
        {"a sub-range is listed from its lowest ordinal, each row by its own element",
         "Mid",
         Bits({3, 5}),
         "check lb 0 on;click btnOK",
         Bits({2, 3, 5}),
         true,
         {"ow02", "ow03", "ow04", "ow05"},
         rowsOf(4, {1, 3})},
        {"a sub-range: Select all",
         "Mid",
         Bits({}),
         "click btnSelectAll;click btnOK",
         Range(2, 5),
         true,
         {"ow02", "ow03", "ow04", "ow05"},
         rowsOf(4, {})},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        // All cases share one subject, so each has to put its own starting value in place first.
        SetValue(S1, c.Property, c.Initial);
        RunEdit(c.Property, {S1}, c.Script);
        EXPECT_EQ(Seen.Dialogs, 1);
        EXPECT_EQ(Seen.Rows, c.Rows);
        EXPECT_EQ(Seen.Checked, c.Checked);
        EXPECT_TRUE(Seen.ListFocused) << "the list has the focus when the dialog opens";
        // The whole set is compared, so an element lost or added beyond those the script touched
        // also fails the case.
        EXPECT_EQ(Value(S1, c.Property), c.Expected);
        EXPECT_EQ(Modified, c.Modified);
    }
}

TEST_F(OptionsEditorTest, SeveralComponentsShowTheFirstAndAllGetTheResult) {
    struct TCase {
        const char* Script;
        // One expected value per subject. After OK both are equal, even where nothing was changed:
        // the second subject's {2} is replaced by the first one's {1, 3}. After Cancel each keeps
        // its own.
        TSetBits Expected1, Expected2;
        bool Modified;
    } cases[] = {
        {"check lb 0 on;click btnOK", Bits({0, 1, 3}), Bits({0, 1, 3}), true},
        {"click btnOK", Bits({1, 3}), Bits({1, 3}), true},
        {"check lb 0 on;click btnCancel", Bits({1, 3}), Bits({2}), false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Script);
        // The two values have no element in common, so it is plain which of them the dialog shows
        // and which survives.
        SetValue(S1, "Small", Bits({1, 3}));
        SetValue(S2, "Small", Bits({2}));
        RunEdit("Small", {S1, S2}, c.Script);
        // Rows 1 and 3 come from the first subject; element 2, set only in the second, is not
        // shown as checked.
        EXPECT_EQ(Seen.Checked, (std::vector<bool>{false, true, false, true}));
        EXPECT_EQ(Value(S1, "Small"), c.Expected1);
        EXPECT_EQ(Value(S2, "Small"), c.Expected2);
        EXPECT_EQ(Modified, c.Modified);
    }
}

TEST_F(OptionsEditorTest, DialogLooksAsExpected) {
    // Gives the picture both checked and unchecked rows: osBeta and osDelta are on, the other two
    // off.
    SetValue(S1, "Small", Bits({1, 3}));
    const std::string file = (Temp.Path / "options.png").string();
    // With no script steps the picture shows the dialog just as it opened.
    RunEdit("Small", {S1}, "", file);
    EXPECT_TRUE(MatchesExpectedImage(ReadPngFile(file),
                                     std::string(KVR_TEST_DATA) + "/expected/OptionsEditor.png",
                                     std::string(KVR_TEST_OUTPUT) + "/OptionsEditor.png"));
}

} // namespace
