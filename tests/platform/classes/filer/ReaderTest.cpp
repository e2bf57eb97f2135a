/*
 * Reads form descriptions in text form into live component trees and checks the result. A read
 * creates or finds the components, sets their properties, binds events to methods of the root,
 * resolves references between components and then calls Loaded on them. The tests share a fixture
 * whose form is the usual root, and a log in which Loaded calls and some handlers leave entries.
 * Other tests let the reader create the root itself, or take the text from a module's resources.
 * Failures are checked for their exact position and for leaving no half-built components behind.
 */
#include <gtest/gtest.h>

#include "FilerTestClasses.h"
#include "rtl/Modules.h"

namespace {

// Covers the value kinds in one form. FocusControl names ok before ok is declared, which makes it
// a forward reference, and the handlers named by OnClick and OnKey are methods of the form, even
// for the nested button.
const char* const kDialog = R"(object Dialog: TTestForm
  Left = 251
  Top = -3
  Caption = 'It''s a '#13#10'dialog' +
    ' with more'
  Font.Name = 'Arial'
  Font.Height = $10
  Font.Color = tclBtnFace
  Font.Style = [tfsBold, tfsUnderline]
  OnClick = FormCreate
  FocusControl = ok
  object Panel1: TTestPanel
    Align = taClient
    Visible = False
    Ratio = 1.5E1
    Small = -128
    Accel = 'x'
    Lines.Strings = (
      'first'
      ''
      'third')
    object lbl: TTestControl
      Caption = '&Name:'
      FocusControl = ok
      Font.Color = $8000000F
    end
    object ok: TTestControl
      Caption = 'OK'
      Width = 75
      OnClick = okClick
      OnKey = KeyPressed
    end
  end
  object Timer1: TTestTimer
    Interval = 50
  end
end
)";

// The form is a member, so it is constructed before SetUp runs.
struct Fixture : testing::Test {
    void SetUp() override {
        RegisterFilerTestClasses();
        // The log is shared by the tests, which compare it as a whole, so entries from an earlier
        // test or from creating the form must go.
        FilerLog().clear();
    }
    TOwned<TTestForm> Form{TTestForm::Create(nullptr)};

    // Nested components are found through the form as well, because the root owns them whatever
    // their parent is.
    TTestControl* Find(const std::string& name) {
        return Form->FindComponent(name)->As<TTestControl>();
    }
    // Reads into the same form on each call, so a second call in a test meets the components of
    // the first. The file name is what error messages begin with.
    void Read(const std::string& text) {
        ReadComponentFromText(text, Form.get(), nullptr, "dialog.dfm");
    }
};

using Reader = Fixture;

} // namespace

TEST_F(Reader, ReadsEveryValueKindIntoAnExistingRoot) {
    Read(kDialog);
    EXPECT_EQ(Form->Name(), "Dialog");
    EXPECT_EQ(Form->FLeft, 251);
    EXPECT_EQ(Form->FTop, -3);
    // The doubled quote stands for one quote, #13#10 for a line break, and the plus sign joins the
    // string continued on the next line.
    EXPECT_EQ(Form->FCaption, "It's a \r\ndialog with more");
    EXPECT_EQ(Form->GetFont()->FName, "Arial");
    // The dollar sign marks a hexadecimal number, so $10 is 16.
    EXPECT_EQ(Form->GetFont()->FHeight, 16);
    EXPECT_EQ(Form->GetFont()->FColor, tclBtnFace);
    EXPECT_EQ(Form->GetFont()->FStyle, (TTestFontStyles{tfsBold, tfsUnderline}));

    TTestControl* panel = Find("Panel1");
    EXPECT_TRUE(panel->Is<TTestPanel>());
    EXPECT_EQ(panel->Owner(), Form.get());
    EXPECT_EQ(panel->Parent(), Form.get());
    EXPECT_EQ(panel->FAlign, taClient);
    EXPECT_FALSE(panel->FVisible);
    EXPECT_DOUBLE_EQ(panel->FRatio, 15.0);
    // -128 is the lowest value Small accepts; 128 is refused in the table of broken input.
    EXPECT_EQ(panel->FSmall, -128);
    EXPECT_EQ(panel->FAccel, 'x');
    // Text ends each line with CR LF, so the empty second string shows up as two line breaks in a
    // row.
    EXPECT_EQ(panel->GetLines()->Text(), "first\r\n\r\nthird\r\n");

    TTestControl* lbl = Find("lbl");
    TTestControl* ok = Find("ok");
    // Parent follows the nesting in the text: lbl and ok stand inside Panel1, so it is their
    // parent, not the form.
    EXPECT_EQ(lbl->Parent(), panel);
    EXPECT_EQ(ok->Parent(), panel);
    // lbl gives its colour as $8000000F and the form as tclBtnFace; both must arrive as the same
    // value.
    EXPECT_EQ(lbl->GetFont()->FColor, tclBtnFace);
    EXPECT_EQ(ok->FWidth, 75);
    // The root's published fields point at the components of their names.
    EXPECT_EQ(Form->ok, ok);
    EXPECT_EQ(Form->Panel1, panel);
    // References, also forward ones, are fixed up after reading.
    EXPECT_EQ(Form->FFocusControl, ok);
    EXPECT_EQ(lbl->FFocusControl, ok);
    EXPECT_EQ(Form->FindComponent("Timer1")->As<TTestTimer>()->FInterval, 50);
}

TEST_F(Reader, EventsBindToTheRootsMethods) {
    Read(kDialog);
    TTestControl* ok = Find("ok");
    ok->FOnClick(ok);
    ok->FOnClick(ok);
    // Both calls reached the form's own counter, which shows that the event is bound to this
    // instance.
    EXPECT_EQ(Form->Clicks, 2);
    ok->FOnKey(ok, 13);
    EXPECT_EQ(Form->LastKey, 13);
    Form->FOnClick(Form.get());
    EXPECT_EQ(FilerLog().back(), "FormCreate");
    // The Data half of a method pointer is the object the method runs on: the form, not the button
    // that holds the event.
    EXPECT_EQ(GetMethodProp(ok, GetPropInfo(ok, "OnClick")).Data, Form.get());
}

TEST_F(Reader, LoadingStateDuringReadingAndLoadedInCreationOrder) {
    Read(kDialog);
    // The caption setter ran while the component was still loading, so setters can tell a value
    // being read from a later change.
    EXPECT_TRUE(Form->CaptionSetWhileLoading);
    EXPECT_TRUE(Find("ok")->CaptionSetWhileLoading);
    // Loaded runs on the root first and then in the order of the text, with a parent before its
    // children: Panel1, lbl, ok, then Timer1.
    EXPECT_EQ(FilerLog(), (std::vector<std::string>{"Loaded Dialog", "Loaded Panel1", "Loaded lbl",
                                                    "Loaded ok", "Loaded Timer1"}));
    for (TComponent* c : {static_cast<TComponent*>(Form.get()), Form->FindComponent("ok"),
                          Form->FindComponent("Timer1")}) {
        EXPECT_FALSE(c->ComponentState().Contains(csLoading)) << c->Name();
        EXPECT_FALSE(c->ComponentState().Contains(csReading)) << c->Name();
    }
}

TEST_F(Reader, DesigningPropagatesToReadComponents) {
    // Must come before the read: the components do not exist yet, so finding the state on them
    // later shows that reading passes it on.
    Form->SetDesigning(true);
    Read(kDialog);
    EXPECT_TRUE(Find("ok")->ComponentState().Contains(csDesigning));
    EXPECT_TRUE(Form->FindComponent("Timer1")->ComponentState().Contains(csDesigning));
}

TEST_F(Reader, CreatesTheRootByClassNameWithoutOne) {
    TOwned<TComponent> owner(TComponent::Create(nullptr));
    // With no root given, the class named in the header decides what is created, and the third
    // argument becomes its owner.
    TComponent* root = ReadComponentFromText(kDialog, nullptr, owner.get(), "dialog.dfm");
    ASSERT_TRUE(root->Is<TTestForm>());
    EXPECT_EQ(root->Owner(), owner.get());
    EXPECT_EQ(static_cast<TTestForm*>(root)->ok, root->FindComponent("ok"));
    // A second root of the same name under one owner gets a name of its own.
    TComponent* second = ReadComponentFromText(kDialog, nullptr, owner.get(), "dialog.dfm");
    // The first root still belongs to the owner, so the name Dialog is taken.
    EXPECT_EQ(second->Name(), "Dialog_1");
}

TEST_F(Reader, RootMayBeADescendantOfTheHeadersClass) {
    TOwned<TTestForm2> form2(TTestForm2::Create(nullptr));
    ReadComponentFromText(kDialog, form2.get(), nullptr, "dialog.dfm");
    EXPECT_EQ(form2->ok->FCaption, "OK");
    TOwned<TTestForm> plain(TTestForm::Create(nullptr));
    // The other way round fails: the header asks for TTestForm2, and a plain TTestForm is only its
    // ancestor.
    EXPECT_THROW(ReadComponentFromText("object F: TTestForm2\nend", plain.get(), nullptr, "f.dfm"),
                 EReadError);
}

TEST_F(Reader, InheritedComponentsAreReadIntoTheExistingOnes) {
    Read(kDialog);
    // The word inherited looks up a component by name and changes just what the text mentions,
    // while object creates a new one, here extra inside the panel that already exists.
    Read("inherited Dialog: TTestForm\n"
         "  inherited Panel1: TTestPanel\n"
         "    inherited ok: TTestControl\n"
         "      Caption = 'Yes'\n"
         "    end\n"
         "    object extra: TTestControl\n"
         "    end\n"
         "  end\n"
         "end\n");
    EXPECT_EQ(Form->ok->FCaption, "Yes");
    EXPECT_EQ(Find("extra")->Parent(), Form->Panel1);
    // Panel1, lbl, ok and Timer1 from the first read plus extra make five; an inherited component
    // created anew would raise the count.
    EXPECT_EQ(Form->ComponentCount(), 5);
}

TEST_F(Reader, BrokenInputNamesFileLineAndFault) {
    struct Case {
        const char* body; // between "object Dialog: TTestForm" and "end"
        int line;
        const char* fragment;
    };
    const Case cases[] = {
        {"  object x: TMissing\n  end\n", 2, "Class TMissing not found"},
        {"  object x: TStringList\n  end\n", 2, "Class TStringList is not a component"},
        {"  Colour = 1\n", 2, "Property Colour does not exist"},
        {"  Font.Weight = 1\n", 2, "Property Font.Weight does not exist"},
        {"  Caption.Size = 1\n", 2, "Property Caption is not an object"},
        {"  Left = 'ten'\n", 2,
         "Invalid value for property Left: expected an integer, found a string"},
        {"  Left = 4294967296\n", 2, "Value 4294967296 out of range for property Left"},
        {"  Small = 128\n", 2, "Value 128 out of range for property Small (-128..127)"},
        {"  Left = clRed\n", 2, "Invalid property value clRed for Left"},
        {"  Font.Color = clNoSuch\n", 2, "Invalid property value clNoSuch for Font.Color"},
        {"  Align = alClient\n", 2, "Invalid property value alClient for Align"},
        {"  Align = 1\n", 2, "expected an identifier of TTestAlign, found an integer"},
        {"  Visible = Yes\n", 2, "Invalid property value Yes for Visible"},
        {"  Font.Style = [tfsBold, fsItalic]\n", 2, "Invalid set element fsItalic for Font.Style"},
        {"  Font.Style = tfsBold\n", 2, "expected a set, found an identifier"},
        {"  Caption = 12\n", 2, "expected a string, found an integer"},
        {"  Ratio = 'x'\n", 2, "expected a number, found a string"},
        {"  Accel = 'xy'\n", 2, "expected a character, found a string"},
        {"  OnClick = NoSuchMethod\n", 2, "Method NoSuchMethod not found in TTestForm"},
        {"  OnClick = KeyPressed\n", 2, "Method KeyPressed has the wrong signature for OnClick"},
        {"  OnKey = okClick\n", 2, "Method okClick has the wrong signature for OnKey"},
        {"  OnClick = 'okClick'\n", 2, "expected a method name, found a string"},
        {"  \n  FocusControl = nobody\n", 3, "Component nobody not found (property FocusControl)"},
        {"  FocusControl = ok\n  object ok: TTestControl\n    FocusControl = nobody\n  end\n", 4,
         "Component nobody not found (property FocusControl)"},
        {"  FocusControl = Timer1\n  object Timer1: TTestTimer\n  end\n", 2,
         "Component Timer1 is a TTestTimer, not a TTestControl (property FocusControl)"},
        {"  Lines.Strings = ('a' 12)\n", 2,
         "Property Lines.Strings: expected a string in the list"},
        {"  Lines = 12\n", 2, "Invalid value for property Lines"},
        {"  object ok: TTestTimer\n  end\n", 2,
         "Field ok of TTestForm is a TTestControl, not a TTestTimer"},
        {"  object a: TTestControl\n  end\n  object A: TTestControl\n  end\n", 4,
         "A component named A already exists"},
        {"  object 'x': TTestControl\n  end\n", 2,
         "expected a component name or class name after 'object'"},
        {"  inherited ghost: TTestControl\n  end\n", 2, "Ancestor component 'ghost' not found"},
        {"  object p: TTestPanel\n    object q: TTestControl\n      Top = [x]\n    end\n  end\n", 4,
         "Invalid value for property Top: expected an integer, found a set"},
        // A fault of the text comes first, wherever it stands; with nothing read but the
        // components before it, nothing created is left.
        {"  Colour = 1\n  Left =\n", 4, "expected a value for property 'Left', found 'end'"},
        {"  object ok: TTestControl\n  end\n  object p: TTestPanel\n    Left = 'x\n  end\n", 5,
         "unterminated string"},
        {"  object ok: TTestControl\n  end\nend\nend\n", 5,
         "unexpected 'end' after the final 'end'"},
        // An object's properties are read before its children, also where they follow them.
        {"  object ok: TTestTimer\n  end\n  Colour = 1\n", 4, "Property Colour does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        // A new form for each case, so that the checks after the failure see nothing left by an
        // earlier one.
        TOwned<TTestForm> form(TTestForm::Create(nullptr));
        try {
            ReadComponentFromText(std::string("object Dialog: TTestForm\n") + c.body + "end\n",
                                  form.get(), nullptr, "dialog.dfm");
            ADD_FAILURE() << "no error";
        } catch (const EReadError& e) {
            std::string msg = e.Message();
            // Searching backwards from position 0 can match at the very start only, so this tests
            // for a prefix such as "dialog.dfm:2: ".
            EXPECT_EQ(msg.rfind("dialog.dfm:" + IntToStr(c.line) + ": ", 0), 0u) << msg;
            EXPECT_NE(msg.find(c.fragment), std::string::npos) << msg;
        }
        // What the failed read created is gone again, and the fields do not dangle.
        EXPECT_EQ(form->ComponentCount(), 0);
        EXPECT_EQ(form->ok, nullptr);
        EXPECT_EQ(form->FFocusControl, nullptr);
        // The form existed before the read and outlives its failure, so its own loading state has
        // to be ended too.
        EXPECT_FALSE(form->ComponentState().Contains(csLoading));
    }
}

// The panel's Caption stands after its child, and the form's FocusControl after the whole panel;
// both must still be applied, and the reference must reach a component nested one level deeper.
TEST_F(Reader, PropertiesAfterChildrenAreReadBeforeThem) {
    Read("object Dialog: TTestForm\n"
         "  object Panel1: TTestPanel\n"
         "    object ok: TTestControl\n"
         "    end\n"
         "    Caption = 'panel'\n"
         "  end\n"
         "  FocusControl = ok\n"
         "end\n");
    EXPECT_EQ(Form->Panel1->FCaption, "panel");
    EXPECT_EQ(Form->FFocusControl, Form->ok);
    EXPECT_EQ(Form->ok->Parent(), Form->Panel1);
    EXPECT_EQ(FilerLog(),
              (std::vector<std::string>{"Loaded Dialog", "Loaded Panel1", "Loaded ok"}));
}

TEST_F(Reader, RootClassMustMatch) {
    try {
        ReadComponentFromText("object X: TTestPanel\nend\n", Form.get(), nullptr, "x.dfm");
        FAIL();
    } catch (const EReadError& e) {
        EXPECT_STREQ(e.what(), "x.dfm:1: the form describes a TTestPanel, which TTestForm is not");
    }
    // Without a root the class has to be found by name, and an unknown one is a read error like
    // any other.
    EXPECT_THROW(ReadComponentFromText("object X: TNoSuchForm\nend\n", nullptr, nullptr, "x.dfm"),
                 EReadError);
}

// By the time Bad fails, both F and its child a have been created. The owner outlives the read, so
// its count of 0 shows that the new root was removed from it and not left half read.
TEST_F(Reader, AFailedReadOfACreatedRootFreesIt) {
    TOwned<TComponent> owner(TComponent::Create(nullptr));
    EXPECT_THROW(ReadComponentFromText(
                     "object F: TTestForm\n  object a: TTestControl\n    Bad = 1\n  end\nend",
                     nullptr, owner.get(), "f.dfm"),
                 EReadError);
    EXPECT_EQ(owner->ComponentCount(), 0);
}

TEST_F(Reader, FormResourcesOfAModule) {
    static const char text[] =
        "object Dialog: TTestForm\n  Caption = 'from a resource'\n  Left = x\nend\n";
    static const char good[] = "object Dialog: TTestForm\n  Caption = 'from a resource'\nend\n";
    // One is subtracted from each size to leave out the terminating zero, which is not part of the
    // form text.
    static const TResourceEntry entries[] = {
        {"RCDATA", "TBROKENFORM", reinterpret_cast<const uint8_t*>(text), sizeof text - 1},
        {"RCDATA", "TTESTFORM", reinterpret_cast<const uint8_t*>(good), sizeof good - 1},
    };
    static const TModuleDescriptor module{"filer-test-resources", entries, 2};
    // Being static, the handle is set once per process, so repeating the test does not register
    // the module again.
    static const HMODULE handle = RegisterModule(&module);
    // The entry is stored as TTESTFORM, so this lookup must not depend on case.
    ReadComponentResource(Form.get(), handle, "TTestForm");
    EXPECT_EQ(Form->FCaption, "from a resource");
    try {
        ReadComponentResource(Form.get(), handle, "TBrokenForm");
        FAIL();
    } catch (const EReadError& e) {
        // A resource has no file name, so the message gives the resource's name and the line
        // within its text; Left = x is the third line.
        EXPECT_STREQ(e.what(), "TBROKENFORM (line 3): Invalid property value x for Left");
    }
    EXPECT_THROW(ReadComponentResource(Form.get(), handle, "TNoSuchForm"), EResNotFound);
    // The test classes' own module has no form resources.
    EXPECT_FALSE(InitInheritedComponent(Form.get(), TTestControl::StaticClass()));
}

// Both timers raise from Loaded. The reader goes on to the remaining components, then raises the
// first error, the one from t1. Unlike a failed read, this leaves the components in place, and the
// last one has finished loading.
TEST_F(Reader, EveryComponentIsLoadedEvenWhenOneFails) {
    try {
        Read("object Dialog: TTestForm\n"
             "  object t1: TTestTimer\n    FailInLoaded = True\n  end\n"
             "  object t2: TTestTimer\n    FailInLoaded = True\n  end\n"
             "  object last: TTestControl\n  end\n"
             "end\n");
        FAIL();
    } catch (const EComponentError& e) {
        EXPECT_STREQ(e.what(), "timer t1 failed");
    }
    EXPECT_EQ(FilerLog(),
              (std::vector<std::string>{"Loaded Dialog", "Loaded t1", "Loaded t2", "Loaded last"}));
    EXPECT_FALSE(Find("last")->ComponentState().Contains(csLoading));
}

TEST_F(Reader, InlineComponentsAreReusedOrCreated) {
    // The form has no Panel1 yet, so inline creates it; an inherited entry would be refused here
    // as a missing ancestor.
    Read("object Dialog: TTestForm\n"
         "  inline Panel1: TTestPanel\n    Caption = 'new'\n  end\n"
         "end\n");
    EXPECT_EQ(Form->Panel1->FCaption, "new");
    Read("object Dialog: TTestForm\n"
         "  inline Panel1: TTestPanel\n    Left = 4\n  end\n"
         "end\n");
    // The second read found the panel by name; a count of 2 would mean a duplicate.
    EXPECT_EQ(Form->ComponentCount(), 1);
    EXPECT_EQ(Form->Panel1->FLeft, 4);
}

TEST_F(Reader, ResourceWithoutRootCreatesOne) {
    static const char text[] = "object Made: TTestForm\n  Caption = 'made'\nend\n";
    static const TResourceEntry entry{"RCDATA", "TMADE", reinterpret_cast<const uint8_t*>(text),
                                      sizeof text - 1};
    static const TModuleDescriptor module{"filer-test-made", &entry, 1};
    static const HMODULE handle = RegisterModule(&module);
    // Neither a root nor an owner is passed, so the test itself takes ownership of the created
    // form.
    TOwned<TComponent> made(ReadComponentResource(nullptr, handle, "TMade"));
    ASSERT_TRUE(made->Is<TTestForm>());
    EXPECT_EQ(static_cast<TTestForm*>(made.get())->FCaption, "made");
}
