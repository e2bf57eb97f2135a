/*
 * Checks the form text parser, the visitor that reports the same text piece by piece, and the
 * printer that turns a tree back into text. Most tests pass through Parse or its wrapper ValueOf,
 * which puts one value into a small object and hands back what was read. Printer tests then feed
 * the printed text to the parser again, so that a print must be both exact in form and lossless in
 * content. Error tests hold the parser and the visitor to the same messages.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "classes/FormText.h"

namespace {

// The second field picks the style of error messages: with false they begin "test.dfm:2: ", as the
// tests of broken input expect.
TFormObjectNode Parse(const std::string& text) {
    return ParseFormText(text, {"test.dfm", false});
}

// The value of the first property of `object A: TA <text> end`.
TFormValue ValueOf(const std::string& value) {
    TFormObjectNode node = Parse("object A: TA\n  P = " + value + "\nend\n");
    // This check only records a failure and goes on; at(0) then throws if nothing was read,
    // instead of reading past the end.
    EXPECT_EQ(node.Properties.size(), 1u);
    return node.Properties.at(0).Value;
}

// What a visitor is told, one line per call: "depth kind name: class [position] line:
// property=value ...", "end".
struct TTraceVisitor : TFormObjectVisitor {
    // Kept in call order, so one comparison checks the nesting, the values and the order of the
    // calls together.
    std::vector<std::string> Trace;
    void BeginObject(const TFormObjectNode& header, std::span<const TFormProperty> properties,
                     int depth) override {
        // The header comes without contents: properties arrive in the span and children through
        // calls of their own.
        EXPECT_TRUE(header.Properties.empty() && header.Children.empty());
        std::string line = IntToStr(depth) + " " + IntToStr(static_cast<int>(header.Kind)) + " " +
                           header.Name + ": " + header.ClassName + " [" +
                           IntToStr(header.Position) + "] " + IntToStr(header.Line) + ":";
        // Values are printed, not stored, so a line shows what they were at the time of the call.
        for (const TFormProperty& p : properties)
            line += " " + p.Name + "=" + FormValueToText(p.Value);
        Trace.push_back(line);
    }
    void EndObject() override { Trace.push_back("end"); }
};

} // namespace

TEST(FormText, AVisitorIsToldOfEachObjectInTheOrderOfTheText) {
    TTraceVisitor visitor;
    // True means that the whole text was told. The closing END in capitals counts as an end too.
    EXPECT_TRUE(VisitFormText("object Form1: TForm1\n"
                              "  Left = 1\n"
                              "  Font.Style = [fsBold]\n"
                              "  object TPanel\n"
                              "    L = ('a' 'b')\n"
                              "    inherited Btn: TButton [2]\n"
                              "      Caption = 'x' + 'y'\n"
                              "    end\n"
                              "  end\n"
                              "  inline Frame1: TFrame1\n"
                              "    S = []\n"
                              "  end\n"
                              "END\n",
                              {"test.dfm", false}, visitor));
    // The second number is the header kind: 0 for object, 1 for inherited, 2 for inline. Position
    // is -1 where the header has no [n]. A header with a class only leaves the name empty, and 'x'
    // + 'y' arrives already joined.
    EXPECT_EQ(visitor.Trace, (std::vector<std::string>{
                                 "1 0 Form1: TForm1 [-1] 1: Left=1 Font.Style=[fsBold]",
                                 "2 0 : TPanel [-1] 4: L=('a' 'b')",
                                 "3 1 Btn: TButton [2] 6: Caption='xy'",
                                 "end",
                                 "end",
                                 // The storage reused: nothing of the objects before is left.
                                 "2 2 Frame1: TFrame1 [-1] 10: S=[]",
                                 "end",
                                 "end",
                             }));

    // Properties after a child cannot be told before it: the caller reads the tree instead.
    TTraceVisitor late;
    EXPECT_FALSE(VisitFormText("object A: TA\n  object B: TB\n  end\n  Left = 1\nend\n",
                               {"test.dfm", false}, late));
    // The calls made up to that point stand: B was begun and ended, but A gets no end. A caller
    // that falls back to the tree has to discard what the visitor has gathered.
    EXPECT_EQ(late.Trace,
              (std::vector<std::string>{"1 0 A: TA [-1] 1:", "2 0 B: TB [-1] 2:", "end"}));
}

TEST(FormText, HeaderKindsAndNesting) {
    // The header forms mixed at three depths: a header without a name, one with a position in
    // brackets, and an inline one.
    TFormObjectNode root = Parse("object Form1: TForm1\n"
                                 "  Left = 1\n"
                                 "  object TPanel\n"
                                 "    inherited Btn: TButton [2]\n"
                                 "    end\n"
                                 "  end\n"
                                 "  inline Frame1: TFrame1\n"
                                 "  end\n"
                                 "END\n");
    EXPECT_EQ(root.Kind, TFormHeaderKind::Object);
    EXPECT_EQ(root.Name, "Form1");
    EXPECT_EQ(root.ClassName, "TForm1");
    // ASSERT, because the lines below index the children and would read past the end if one were
    // missing.
    ASSERT_EQ(root.Children.size(), 2u);
    EXPECT_EQ(root.Children[0].Name, "");
    // With no colon after it, the single word in the header is the class and not the name.
    EXPECT_EQ(root.Children[0].ClassName, "TPanel");
    EXPECT_EQ(root.Children[0].Line, 3);
    const TFormObjectNode& btn = root.Children[0].Children.at(0);
    EXPECT_EQ(btn.Kind, TFormHeaderKind::Inherited);
    // The number in brackets is the position; the line is counted separately, from 1.
    EXPECT_EQ(btn.Position, 2);
    EXPECT_EQ(btn.Line, 4);
    EXPECT_EQ(root.Children[1].Kind, TFormHeaderKind::Inline);
    EXPECT_EQ(root.Properties.at(0).Line, 2);
}

TEST(FormText, ValueKinds) {
    // Each row fills just the field its kind uses; the loop compares only that one, so the zeros
    // and empty strings elsewhere are filler.
    struct Case {
        const char* text;
        TFormValueKind kind;
        int64_t i;
        double f;
        const char* s;
    };
    // The edges matter here. The lowest int64 has a magnitude one above the highest, so the minus
    // sign has to be part of the range check. A code up to 255 is held as one byte, as #233 is
    // \xE9, while #8364 is held as its three UTF-8 bytes. A + joins pieces across both LF and CRLF
    // line ends. A dotted name such as Form2.Button1 is one identifier, and so are True and nil.
    const Case cases[] = {
        {"12", TFormValueKind::Integer, 12, 0, ""},
        {"-7", TFormValueKind::Integer, -7, 0, ""},
        {"$FF", TFormValueKind::Integer, 255, 0, ""},
        {"-$10", TFormValueKind::Integer, -16, 0, ""},
        {"9223372036854775807", TFormValueKind::Integer, INT64_MAX, 0, ""},
        {"-9223372036854775808", TFormValueKind::Integer, INT64_MIN, 0, ""},
        {"1.5", TFormValueKind::Float, 0, 1.5, ""},
        {"1.5E3", TFormValueKind::Float, 0, 1500, ""},
        {"-2.5e-1", TFormValueKind::Float, 0, -0.25, ""},
        {"'It''s'", TFormValueKind::String, 0, 0, "It's"},
        {"''", TFormValueKind::String, 0, 0, ""},
        {"'abc'#13#10'def'", TFormValueKind::String, 0, 0, "abc\r\ndef"},
        {"#65#$42'c'", TFormValueKind::String, 0, 0, "ABc"},
        {"'ab' +\n    'cd' +\r\n 'ef'", TFormValueKind::String, 0, 0, "abcdef"},
        {"#233", TFormValueKind::String, 0, 0, "\xE9"},
        {"#8364", TFormValueKind::String, 0, 0, "\xE2\x82\xAC"},
        {"True", TFormValueKind::Identifier, 0, 0, "True"},
        {"clWindowText", TFormValueKind::Identifier, 0, 0, "clWindowText"},
        {"Form2.Button1", TFormValueKind::Identifier, 0, 0, "Form2.Button1"},
        {"nil", TFormValueKind::Identifier, 0, 0, "nil"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TFormValue v = ValueOf(c.text);
        EXPECT_EQ(v.Kind, c.kind);
        if (c.kind == TFormValueKind::Integer) {
            EXPECT_EQ(v.Int, c.i);
        } else if (c.kind == TFormValueKind::Float) {
            // Compared with a tolerance of a few units in the last place; the exact round trip has
            // a test of its own further down.
            EXPECT_DOUBLE_EQ(v.Float, c.f);
        } else {
            EXPECT_EQ(v.Str, c.s);
        }
    }
}

TEST(FormText, CompoundValues) {
    TFormValue set = ValueOf("[fsBold, fsItalic]");
    // The kind is asserted before the contents are read, as each accessor here belongs to one kind
    // of value.
    ASSERT_EQ(set.Kind, TFormValueKind::Set);
    EXPECT_EQ(set.Names(), (std::vector<std::string>{"fsBold", "fsItalic"}));
    EXPECT_TRUE(ValueOf("[]").Names().empty());

    // One list with two items on a line, mixed kinds and a list inside. As it does not hold
    // strings only, its items are found in Items().
    TFormValue list = ValueOf("(\n    'a'\n    'b' 12\n    (1 2))");
    ASSERT_EQ(list.Kind, TFormValueKind::List);
    ASSERT_EQ(list.Items().size(), 4u);
    EXPECT_EQ(list.Items()[1].Str, "b");
    EXPECT_EQ(list.Items()[1].Line, 4);
    EXPECT_EQ(list.Items()[2].Int, 12);
    EXPECT_EQ(list.Items()[3].Items().size(), 2u);
    EXPECT_TRUE(ValueOf("()").Items().empty());

    // The items have no names and are told apart by order alone. The second is empty and still
    // counts.
    TFormValue coll = ValueOf("<\n item\n  Caption = 'x'\n  Width = 5\n end\n item\n end>");
    ASSERT_EQ(coll.Kind, TFormValueKind::Collection);
    ASSERT_EQ(coll.CollectionItems().size(), 2u);
    EXPECT_EQ(coll.CollectionItems()[0].Properties.at(1).Name, "Width");
    EXPECT_TRUE(coll.CollectionItems()[1].Properties.empty());

    TFormValue bin = ValueOf("{\n  0A0b\n  FF00}");
    ASSERT_EQ(bin.Kind, TFormValueKind::Binary);
    // The length is given because the last byte is zero and a plain C string would end before it.
    // The digits may be in either case and spread over lines.
    EXPECT_EQ(bin.Str, std::string("\x0A\x0B\xFF\x00", 4));

    TFormObjectNode node =
        Parse("object A: TA\n  Font.Style = []\n  Constraints.Min.Width = 3\nend");
    // A dotted path stays one name with its dots; the parser makes no nested objects of it.
    EXPECT_EQ(node.Properties.at(0).Name, "Font.Style");
    EXPECT_EQ(node.Properties.at(1).Name, "Constraints.Min.Width");
}

// A list of strings only is held packed, one buffer for all; any other value in a list makes
// it a list of values, the strings before it included. Either way the items read the same.
TEST(FormText, ListsOfStringsOnlyArePackedAndReadAsTheirItems) {
    // Holds the expected item in a form that suits both storage kinds, since the test reads items
    // through ListItem and not from the storage.
    struct TItem {
        TFormValueKind Kind;
        std::string Text; // a string's bytes, or how a number prints
        int Line;
    };
    using K = TFormValueKind;
    struct TCase {
        const char* Text;
        // True when the list should be held in the packed form, where StringItems() is not null.
        bool Packed;
        std::vector<TItem> Items;
    };
    const TCase cases[] = {
        {"('a'\n 'b')", true, {{K::String, "a", 2}, {K::String, "b", 3}}},
        // Pieces with codes and doubled quotes are built in the lexer's buffer, which the
        // next token reuses.
        {"('it''s'#13#10 #9'x'\n 'y''z' 'plain')",
         true,
         {{K::String, "it's\r\n", 2},
          {K::String, "\tx", 2},
          {K::String, "y'z", 3},
          {K::String, "plain", 3}}},
        {"('a' +\n 'b' + #65\n 'c')", true, {{K::String, "abA", 2}, {K::String, "c", 4}}},
        {"('' '')", true, {{K::String, "", 2}, {K::String, "", 2}}},
        {"('a' 'b' 12 'c')",
         false,
         {{K::String, "a", 2}, {K::String, "b", 2}, {K::Integer, "12", 2}, {K::String, "c", 2}}},
        {"(12 'a')", false, {{K::Integer, "12", 2}, {K::String, "a", 2}}},
        // A list inside a list: the inner one packed, the outer one a list of values.
        {"('a' ('b' 'c') 'd')",
         false,
         {{K::String, "a", 2}, {K::List, "('b' 'c')", 2}, {K::String, "d", 2}}},
        {"(('b'\n'c') 'd')", false, {{K::List, "('b' 'c')", 2}, {K::String, "d", 3}}},
        {"()", false, {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        TFormValue list = ValueOf(c.Text);
        ASSERT_EQ(list.Kind, TFormValueKind::List);
        // This is how calling code tells the two storage kinds apart, so null must mean a list of
        // values, the empty one included.
        EXPECT_EQ(list.StringItems() != nullptr, c.Packed);
        if (c.Packed) {
            // A packed list leaves Items() empty. Code that loops over Items() alone would take it
            // for a list without items; ListCount and ListItem work for both.
            EXPECT_TRUE(list.Items().empty());
        }
        // Asserted because the loop below indexes by the expected count.
        ASSERT_EQ(list.ListCount(), c.Items.size());
        for (size_t i = 0; i < c.Items.size(); ++i) {
            TFormValue item = list.ListItem(i);
            EXPECT_EQ(item.Kind, c.Items[i].Kind) << i;
            // Strings are compared by their bytes, without quotes; numbers and inner lists have no
            // text of their own here, so their printed form is compared.
            EXPECT_EQ(item.Kind == K::String ? item.Str : FormValueToText(item), c.Items[i].Text)
                << i;
            EXPECT_EQ(item.Line, c.Items[i].Line) << i;
        }
        // An index equal to the count is already out of range and throws, in both storage kinds
        // and for the empty list.
        EXPECT_THROW(list.ListItem(c.Items.size()), std::out_of_range);
    }
}

// Printed, a packed list and the same strings as values are the same text.
TEST(FormText, PackedListsPrintAsListsOfStringValues) {
    // Strings the printer treats in different ways: an empty one, a quote to be doubled, one too
    // long for a single piece, and a control character written as a code.
    const std::vector<std::string> lines = {"one", "", "it's", std::string(70, 'x'), "tab\there"};
    TFormStringList packed;
    std::vector<TFormValue> values;
    for (const std::string& s : lines) {
        packed.Strings.Add(s);
        // Strings and Lines run side by side, one line number for each string, so both must grow
        // together.
        packed.Lines.push_back(0);
        values.push_back(TFormValue::MakeString(s));
    }
    TFormValue a = TFormValue::MakeStringList(std::move(packed));
    TFormValue b = TFormValue::MakeList(std::move(values));
    // The single-line form is compared first; the form with line breaks, which PrintFormText
    // gives, follows with the same values as a property.
    EXPECT_EQ(FormValueToText(a), FormValueToText(b));
    TFormObjectNode root;
    root.Name = "A";
    root.ClassName = "TA";
    root.Properties.push_back({"Lines.Strings", a, 0});
    std::string printed = PrintFormText(root);
    root.Properties[0].Value = b;
    EXPECT_EQ(printed, PrintFormText(root));
    // Read back: packed again, the same strings.
    TFormValue again = Parse(printed).Properties.at(0).Value;
    // The count is asserted first, since lines[i] below would otherwise be paired with the wrong
    // item or none.
    ASSERT_EQ(again.ListCount(), lines.size());
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(again.ListItem(i).Str, lines[i]);
}

// Strings deep in lists meet the nesting limit where any other value does.
TEST(FormText, StringsInNestedListsMeetTheNestingLimitAsOtherValues) {
    // For example, depth 2 and item 1 give P = ((1)), with as many closing brackets as opening
    // ones, so a failure can come only from the depth.
    auto nested = [](int depth, const std::string& item) {
        return "object A: TA\n  P = " + std::string(static_cast<size_t>(depth), '(') + item +
               std::string(static_cast<size_t>(depth), ')') + "\nend\n";
    };
    // Only EReadError counts as a refusal; another exception would escape and fail the test.
    auto fails = [](const std::string& text) {
        try {
            Parse(text);
            return false;
        } catch (const EReadError&) {
            return true;
        }
    };
    int firstFailing = -1;
    // Goes two levels past the limit, so that the change from accepted to refused lies inside the
    // range.
    for (int depth = 1; depth <= kMaxFormNesting + 2; ++depth) {
        SCOPED_TRACE(depth);
        // Strings take the packed path and numbers do not. If the packed path left out the depth
        // check, the two results would differ near the limit.
        EXPECT_EQ(fails(nested(depth, "'x'")), fails(nested(depth, "1")));
        // A second item goes through the loop over items again, not just through the first step.
        EXPECT_EQ(fails(nested(depth, "'x' 'y'")), fails(nested(depth, "1 2")));
        if (firstFailing < 0 && fails(nested(depth, "'x'"))) firstFailing = depth;
    }
    // The first refused depth may be kMaxFormNesting - 2 at the lowest. Were no depth refused,
    // firstFailing would still be -1 and the check would fail as well.
    EXPECT_GT(firstFailing, kMaxFormNesting - 3);
}

TEST(FormText, BrokenInputNamesLineAndExpectation) {
    // The line is the one where the parser notices the fault, and the fragment is a part of the
    // message, so a row need not repeat the whole of it.
    struct Case {
        const char* text;
        int line;
        const char* fragment;
    };
    const Case cases[] = {
        {"", 1, "expected 'object', 'inherited' or 'inline', found end of text"},
        {"form A: TA\nend", 1, "expected 'object', 'inherited' or 'inline', found 'form'"},
        {"object\n", 2, "expected a component name or class name after 'object'"},
        {"object A:\nend", 2, "expected a class name after 'A:', found 'end'"},
        {"object A: TA\n  Caption 'x'\nend", 2,
         "expected '=' after property name 'Caption', found a string"},
        {"object A: TA\n  Caption = 'abc\nend", 2, "unterminated string"},
        {"object A: TA\n  Left = 1\n", 3,
         "expected 'end' of object 'A' begun at line 1, found end of text"},
        {"object A: TA\nend\nend", 3, "unexpected 'end' after the final 'end'"},
        {"object A: TA\n  Left =\nend", 3, "expected a value for property 'Left', found 'end'"},
        {"object A: TA\n  Left = =\nend", 2, "expected a value for property 'Left', found '='"},
        {"object A: TA\n  S = [a b]\nend", 2, "expected ',' or ']' in set, found 'b'"},
        {"object A: TA\n  S = [a,]\nend", 2, "expected a set element name, found ']'"},
        {"object A: TA\n  L = ('a'\n 'b'\n", 4, "expected ')' to close the list begun at line 2"},
        {"object A: TA\n  L = ('a'\n 'b' +\n)\nend", 4, "expected a string after '+', found ')'"},
        {"object A: TA\n  L = ('a'\n 'b' = 'c')\nend", 3, "expected a list item or ')', found '='"},
        {"object A: TA\n  L = ('a'\n 'b'#)\nend", 3, "expected a character code after '#'"},
        {"object A: TA\n  C = < item X = 1 >\nend", 2,
         "expected a property name or 'end' in collection item"},
        {"object A: TA\n  C = < thing >\nend", 2,
         "expected 'item' or '>' in collection, found 'thing'"},
        {"object A: TA\n  D = { 0A0\n}\nend", 3, "odd number of hex digits in binary data"},
        {"object A: TA\n  D = { 0AZZ }\nend", 2, "invalid character 'Z' in binary data"},
        {"object A: TA\n  D = { 0A0B\n", 2, "unterminated binary data"},
        {"object A: TA\n  S = 'a' +\nend", 3, "expected a string after '+', found 'end'"},
        {"object A: TA\n  S = #\nend", 2, "expected a character code after '#'"},
        {"object A: TA\n  S = #99999999\nend", 2, "character code after '#' out of range"},
        {"object A: TA\n  N = 99999999999999999999\nend", 2,
         "integer 99999999999999999999 out of range"},
        {"object A: TA\n  N = 12abc\nend", 2, "invalid number 12a"},
        {"object A: TA\n  N = $\nend", 2, "expected hex digits after '$'"},
        {"object A: TA\n  N = 1.0E999\nend", 2, "out of range"},
        {"object A: TA\n  N = ;\nend", 2, "unexpected character ';'"},
        {"object A: TA\n  N\x7F = 1\nend", 2, "unexpected character #127"},
        {"object A: TA\n  Font. = 1\nend", 2, "expected a property name after 'Font.'"},
        {"object A: TA [x]\nend", 1, "expected a position after '['"},
        {"object A: TA\n  12 = 1\nend", 2,
         "expected a property name, 'object' or 'end' in object 'A'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string msg;
        try {
            Parse(c.text);
            // Records the failure without leaving the test, so the remaining rows still run.
            ADD_FAILURE() << "no error";
        } catch (const EReadError& e) {
            msg = e.Message();
            // rfind with start 0 can match only at the very beginning, so this checks that the
            // message starts with the file and line.
            EXPECT_EQ(msg.rfind("test.dfm:" + IntToStr(c.line) + ": ", 0), 0u) << msg;
            EXPECT_NE(msg.find(c.fragment), std::string::npos) << msg;
        }
        // Visiting meets the same faults.
        TTraceVisitor visitor;
        try {
            VisitFormText(c.text, {"test.dfm", false}, visitor);
            ADD_FAILURE() << "no error visiting";
        } catch (const EReadError& e) {
            // The whole message is compared, not just the fragment, so visiting must agree in line
            // and wording. It holds even if calls were already made to the visitor before the
            // fault.
            EXPECT_EQ(e.Message(), msg);
        }
    }
}

TEST(FormText, ResourceErrorsUseTheResourceStyle) {
    try {
        ParseFormText("object A: TA\n  Caption 'x'\nend", {"TKVRSTREDITORDLG", true});
        FAIL();
    } catch (const EReadError& e) {
        EXPECT_STREQ(e.what(), "TKVRSTREDITORDLG (line 2): expected '=' after property name "
                               "'Caption', found a string");
    }
}

TEST(FormText, DeepNestingIsAnErrorNotACrash) {
    // Each open bracket and each header goes one level deeper. Without a limit, 10000 levels could
    // use up the stack of a recursive parser, and that could not be caught as an error.
    std::string deep = "object A: TA\n  P = ";
    for (int i = 0; i < 10000; ++i)
        deep += '(';
    EXPECT_THROW(Parse(deep), EReadError);
    std::string objects;
    for (int i = 0; i < 10000; ++i)
        objects += "object A: TA\n";
    try {
        Parse(objects);
        FAIL();
    } catch (const EReadError& e) {
        // The message is checked because this text also lacks its ends, which would be an
        // EReadError for another reason.
        EXPECT_NE(std::string(e.what()).find("nesting deeper than"), std::string::npos);
    }
}

TEST(FormText, PrintIsCanonicalAndReReadable) {
    // Written exactly as the printer would write it, so the test can compare the whole text. Whole
    // keeps its zeros after the point, without which 2 would be read back as an integer. The
    // brackets that close lists, collections and binary data stand directly after the last item,
    // and an empty list stays on its line.
    const std::string text = "object Form1: TForm1\n"
                             "  Caption = 'It''s'#13#10'here'\n"
                             "  Color = $8000000F\n"
                             "  Ratio = 1.500000000000000000\n"
                             "  Whole = 2.000000000000000000\n"
                             "  Font.Style = [fsBold, fsItalic]\n"
                             "  Lines.Strings = (\n"
                             "    'a'\n"
                             "    'b')\n"
                             "  Items = <\n"
                             "    item\n"
                             "      Caption = 'x'\n"
                             "    end\n"
                             "    item\n"
                             "    end>\n"
                             "  Data = {\n"
                             "    0A0BFF}\n"
                             "  Empty = ()\n"
                             "  object Button1: TButton\n"
                             "    OnClick = Button1Click\n"
                             "  end\n"
                             "end\n";
    TFormObjectNode root = Parse(text);
    EXPECT_EQ(PrintFormText(root), text);
}

TEST(FormText, LongStringsAreSplitAndJoinedAgain) {
    // 150 letters, then a line break and a quoted word: the text must be split by length and also
    // needs codes and doubled quotes near its end.
    std::string longText;
    for (int i = 0; i < 150; ++i)
        longText += static_cast<char>('a' + i % 26);
    longText += "\r\n'end'";
    TFormObjectNode root;
    root.Name = "A";
    root.ClassName = "TA";
    root.Properties.push_back({"Caption", TFormValue::MakeString(longText), 0});
    // The same text as a list item, where the printer has to split it without making two items of
    // it. The + between the pieces keeps them one.
    root.Properties.push_back(
        {"Lines", TFormValue::MakeList({TFormValue::MakeString(longText)}), 0});
    std::string printed = PrintFormText(root);
    // A split value starts on a line of its own below the name. The first piece has 64 characters,
    // twice the alphabet and a to l; with the indent of 4, two quotes and " +" that makes 72
    // columns.
    EXPECT_NE(
        printed.find("  Caption =\n    "
                     "'abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefghijkl' +\n"),
        std::string::npos)
        << printed;
    // Steps from one line break to the next; end - start is the length of a line without its
    // break.
    for (size_t start = 0, end; (end = printed.find('\n', start)) != std::string::npos;
         start = end + 1)
        EXPECT_LE(end - start, 80u);
    TFormObjectNode again = Parse(printed);
    EXPECT_EQ(again.Properties.at(0).Value.Str, longText);
    // The list was built from values but holds only a string, so it is read back packed. ListItem
    // works for both forms.
    EXPECT_EQ(again.Properties.at(1).Value.ListItem(0).Str, longText);
}

TEST(FormText, QuotingAndSingleLineValues) {
    // An empty string still needs its two quotes, or no value would be left to read. Control
    // characters stand outside the quotes as codes, and no empty '' is put before, between or
    // after them.
    EXPECT_EQ(QuoteFormString(""), "''");
    EXPECT_EQ(QuoteFormString("a'b"), "'a''b'");
    EXPECT_EQ(QuoteFormString("\r\nx\t"), "#13#10'x'#9");
    // Each value is parsed first and printed on one line, so spacing comes from the printer: {
    // 0102 } loses its blanks, while the collection gains them.
    EXPECT_EQ(FormValueToText(ValueOf("('a' 1 [x])")), "('a' 1 [x])");
    EXPECT_EQ(FormValueToText(ValueOf("<item A = 1 end>")), "< item A = 1 end >");
    EXPECT_EQ(FormValueToText(ValueOf("{ 0102 }")), "{0102}");
}

TEST(FormText, FloatsAreWrittenAsFormFilesHaveThemAndReadBackExactly) {
    // The date has 16 significant digits, and zeros fill it up to 18 decimals. The fixed form is
    // used only if it loses nothing: 1.2345e-15 would need 19 decimals, and 0.1 + 0.2 needs 17
    // digits, so both get the shortest text that reads back as the same number.
    struct Case {
        double Value;
        const char* Text;
    } cases[] = {
        {1.5, "1.500000000000000000"},
        {37987.59937638889, "37987.599376388890000000"}, // a date and time
        {0.1, "0.100000000000000000"},
        {-2.25, "-2.250000000000000000"},
        {0.001, "0.001000000000000000"},
        {0.00025, "0.000250000000000000"},
        {0.0, "0.000000000000000000"},
        {1234567890123456.0, "1234567890123456.000000000000000000"},
        // Too small, too large or too precise for 16 digits in 18 decimals: the shortest form.
        {1e-5, "0.000010000000000000"},
        {1e-19, "1e-19"},
        {1.2345e-15, "1.2345e-15"},
        {1e20, "1e+20"},
        {0.1 + 0.2, "0.30000000000000004"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        const std::string text = FormValueToText(TFormValue::MakeFloat(c.Value, 1));
        EXPECT_EQ(text, c.Text);
        // Compared exactly and not within a tolerance: saving a form again and again must not let
        // a value drift.
        EXPECT_EQ(ValueOf(text).Float, c.Value);
    }
}

TEST(FormText, PrintingTheSeedFormsIsAFixedPoint) {
    namespace fs = std::filesystem;
    int parsed = 0;
    // The iterator throws if the folder does not exist, which fails the test. The order of the
    // files is not fixed, and nothing here depends on it.
    for (const auto& entry :
         fs::directory_iterator(fs::path(KVR_TEST_DATA) / "../../../../fuzz/formreader/corpus")) {
        // Binary mode, so that line ends and bytes above 127 reach the parser as they are in the
        // file.
        std::ifstream in(entry.path(), std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        SCOPED_TRACE(entry.path().string());
        TFormObjectNode tree;
        try {
            tree = ParseFormText(text, {entry.path().filename().string(), false});
        } catch (const EReadError& e) {
            // Seeds may be broken on purpose or not; one that does not parse must at least name
            // its file at the start of the message, and is then left out.
            EXPECT_EQ(std::string(e.what()).rfind(entry.path().filename().string() + ":", 0), 0u);
            continue;
        }
        ++parsed;
        std::string printed = PrintFormText(tree);
        // The first print is the reference and not the seed, whose spacing and number forms may
        // differ from the printer's. Printing what was printed must change nothing.
        EXPECT_EQ(PrintFormText(ParseFormText(printed, {"printed", false})), printed);
    }
    // Without this the test would pass on an empty folder, or if each seed were refused.
    EXPECT_GE(parsed, 3);
}

// Characters above 255 (held as UTF-8 bytes) are written back as #nnnn codes, also where a
// long string is split; everything else stays as it was, and reading the print gives the
// same bytes.
TEST(FormText, CharactersAbove255AreWrittenAsCodes) {
    struct Case {
        const char* read;    // the value as a form file writes it
        const char* printed; // as the printer writes it back
    };
    // The printer works on the held bytes and cannot know how they were written. The three bytes
    // E2 86 92 spell U+2192, which is 8594, and become the code. C3 A9 spells U+00E9, which is
    // below 256, so both bytes stay as they are.
    const Case cases[] = {
        {"#8594", "#8594"},
        {"'a'#8594'b'", "'a'#8594'b'"},
        {"#8364#8364", "#8364#8364"},
        {"#128512", "#128512"}, // four bytes of UTF-8
        {"#$100", "#256"},      // the first code above the code page
        {"#255'x'", "'\xFF"
                    "x'"},            // the code page's own stay bytes
        {"'\xC3\xA9'", "'\xC3\xA9'"}, // two code-page bytes that spell U+00E9 in UTF-8
        {"'\xE2\x86'", "'\xE2\x86'"}, // a cut sequence is no character
        {"'\xE2\x86\x92'", "#8594"},  // what #8594 is held as, however it was written
        {"'a'#13#10#8594", "'a'#13#10#8594"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.read);
        TFormValue v = ValueOf(c.read);
        EXPECT_EQ(FormValueToText(v), c.printed);
        // Reading the printed text must give the same bytes, also in the rows where the print
        // differs from the source.
        EXPECT_EQ(ValueOf(c.printed).Str, v.Str);
    }
    // A UTF-8 file's arrow reads as the code would and prints as it.
    TFormObjectNode fromUtf8 =
        Parse("\xEF\xBB\xBFobject A: TA\n  P = '\xE2\x86\x92 \xC3\xA9'\nend\n");
    // The mark EF BB BF at the start makes the parser read the text as UTF-8. C3 A9 then becomes
    // the single byte E9, while the same bytes stay two in a text without the mark, as in the
    // table above.
    EXPECT_EQ(FormValueToText(fromUtf8.Properties.at(0).Value), "#8594' \xE9'");

    // Long strings split around the characters, never inside one.
    for (size_t at = 60; at < 68; ++at) {
        SCOPED_TRACE(at);
        std::string text(at, 'x');
        text += "\xE2\x86\x92";
        text += std::string(70, 'y');
        TFormObjectNode root;
        root.Name = "A";
        root.ClassName = "TA";
        root.Properties.push_back({"Caption", TFormValue::MakeString(text), 0});
        std::string printed = PrintFormText(root);
        EXPECT_NE(printed.find("#8594"), std::string::npos) << printed;
        // A leftover E2 would mean that part of the character was written as a raw byte.
        EXPECT_EQ(printed.find('\xE2'), std::string::npos) << printed;
        EXPECT_EQ(Parse(printed).Properties.at(0).Value.Str, text);
    }
}
