/*
 * Exercises string lists and the packed strings that can be added to them in one batch. A list
 * pairs its strings with object pointers, can keep itself sorted under a duplicates policy, and
 * converts to and from plain text, comma text, files and streams. Its two change events are
 * counted by a listener, which shows how nested updates collapse into one notification. Most tests
 * compare a whole list at once through a helper that copies it into a vector.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "classes/Classes.h"

namespace {

// Has no behaviour of its own; its instances supply distinct addresses to store beside strings.
class TMarker : public TObject {
    KVR_CLASS(TMarker, TObject)
};

// Counts the change notifications of a list.
class TListener : public TObject {
    KVR_CLASS(TListener, TObject)
public:
    int Changes = 0;
    int Changings = 0;
    // The sender is ignored, since the tests need just the number of calls.
    void Change(TObject*) { ++Changes; }
    void Changing(TObject*) { ++Changings; }
};

// Copying into a vector lets one assertion compare number, order and text together, and print both
// sides when they differ.
std::vector<std::string> Lines(const TStrings& s) {
    std::vector<std::string> out;
    for (int i = 0; i < s.Count(); ++i)
        out.push_back(s[i]);
    return out;
}

using V = std::vector<std::string>;

} // namespace

KVR_IMPLEMENT_CLASS(TMarker, TObject) {}
KVR_IMPLEMENT_CLASS(TListener, TObject) {}

TEST(StringList, AddInsertDeleteAndObjects) {
    TOwned<TStringList> list(TStringList::Create());
    TOwned<TMarker> a(TMarker::Create()), b(TMarker::Create());
    EXPECT_EQ(list->Add("one"), 0);
    EXPECT_EQ(list->AddObject("two", a.get()), 1);
    list->InsertObject(0, "zero", b.get());
    // The list holds three strings here, so index 3 equals the count: inserting there is allowed
    // and appends.
    list->Insert(3, "three");
    EXPECT_EQ(Lines(*list), (V{"zero", "one", "two", "three"}));
    EXPECT_EQ(list->Objects(0), b.get());
    EXPECT_EQ(list->Objects(2), a.get());
    EXPECT_EQ(list->IndexOfObject(a.get()), 2);
    EXPECT_EQ(list->IndexOf("TWO"), 2); // case-insensitive by default
    list->SetCaseSensitive(true);
    EXPECT_EQ(list->IndexOf("TWO"), -1);
    list->Put(2, "deux");
    EXPECT_EQ(list->Objects(2), a.get()); // replacing the text keeps the object
    list->Delete(0);
    EXPECT_EQ(Lines(*list), (V{"one", "deux", "three"}));
    list->Exchange(0, 2);
    EXPECT_EQ(Lines(*list), (V{"three", "deux", "one"}));
    // Unlike Exchange, Move shifts the strings between: "three" goes to the end and the other two
    // each step up one place.
    list->Move(0, 2);
    EXPECT_EQ(Lines(*list), (V{"deux", "one", "three"}));
    // The object was attached to "two" and has followed its string through the new text, the
    // deletion, the exchange and the move.
    EXPECT_EQ(list->Objects(0), a.get());
    list->Clear();
    EXPECT_EQ(list->Count(), 0);
}

TEST(StringList, BadIndexesRaiseWithTheIndex) {
    TOwned<TStringList> list(TStringList::Create());
    list->SetText("a\nb\nc");
    struct Case {
        std::function<void()> call;
        const char* message;
    };
    // With three strings the valid indexes are 0 to 2, but Insert also takes 3, so 4 is the first
    // it refuses. Exchange and Move name the argument that is out of range, not the valid one
    // beside it.
    const Case cases[] = {
        {[&] { list->Get(5); }, "List index out of bounds (5)"},
        {[&] { list->Get(-1); }, "List index out of bounds (-1)"},
        {[&] { list->Objects(3); }, "List index out of bounds (3)"},
        {[&] { list->Put(3, "x"); }, "List index out of bounds (3)"},
        {[&] { list->Delete(3); }, "List index out of bounds (3)"},
        {[&] { list->Insert(4, "x"); }, "List index out of bounds (4)"},
        {[&] { list->Exchange(0, 9); }, "List index out of bounds (9)"},
        {[&] { list->Move(0, 7); }, "List index out of bounds (7)"},
    };
    for (const Case& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const EStringListError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    EXPECT_EQ(Lines(*list), (V{"a", "b", "c"})); // failed calls changed nothing
}

TEST(StringList, TextAcceptsEveryLineBreakAndWritesCrLf) {
    TOwned<TStringList> list(TStringList::Create());
    list->SetText("a\r\nb\nc\rd\r\n\r\ne");
    // CR LF counts as one break, a lone CR or LF as one too. The two breaks after "d" therefore
    // enclose one empty line.
    EXPECT_EQ(Lines(*list), (V{"a", "b", "c", "d", "", "e"}));
    EXPECT_EQ(list->Text(), "a\r\nb\r\nc\r\nd\r\n\r\ne\r\n");
    list->SetText("x\r\n");
    // A break at the end closes the last line and does not start another, so text written by Text
    // reads back without an extra empty string.
    EXPECT_EQ(Lines(*list), (V{"x"}));
    list->SetText("");
    EXPECT_EQ(list->Count(), 0);
    EXPECT_EQ(list->Text(), "");
}

TEST(StringList, CommaText) {
    TOwned<TStringList> list(TStringList::Create());
    list->SetCommaText("a, \"b c\",\"say \"\"hi\"\"\" d,,e,");
    // Outside quotes a space separates like a comma, and inside them a doubled quote stands for
    // one. Two commas in a row enclose an empty string, and the comma at the end is followed by
    // another, which makes seven.
    EXPECT_EQ(Lines(*list), (V{"a", "b c", "say \"hi\"", "d", "", "e", ""}));
    std::string text = list->CommaText();
    TOwned<TStringList> again(TStringList::Create());
    // Empty strings and embedded quotes must survive the round trip, whatever quoting the writer
    // picks.
    again->SetCommaText(text);
    EXPECT_TRUE(again->Equals(list.get())) << text;
    list->SetText("plain\nwith,comma");
    EXPECT_EQ(list->CommaText(), "plain,\"with,comma\"");
}

TEST(StringList, NamesAndValues) {
    TOwned<TStringList> list(TStringList::Create());
    list->SetText("Left=10\nnoequals\nTop=20=x");
    EXPECT_EQ(list->IndexOfName("top"), 2);
    EXPECT_EQ(list->Names(0), "Left");
    EXPECT_EQ(list->Names(1), "");
    // The first equals sign splits the line, so later ones belong to the value.
    EXPECT_EQ(list->Values("Top"), "20=x");
    EXPECT_EQ(list->Values("Missing"), "");
    list->SetValues("Left", "11");
    list->SetValues("Width", "5");
    // An existing name is changed in place, and a new one is appended.
    EXPECT_EQ(Lines(*list), (V{"Left=11", "noequals", "Top=20=x", "Width=5"}));
    list->SetValues("Top", "");
    // Setting an empty value removes the line altogether.
    EXPECT_EQ(list->IndexOfName("Top"), -1);
}

TEST(StringList, SortedListsAndDuplicates) {
    TOwned<TStringList> list(TStringList::Create());
    list->SetText("pear\napple\nfig");
    list->SetSorted(true);
    EXPECT_EQ(Lines(*list), (V{"apple", "fig", "pear"}));
    // A sorted list picks the position itself: "banana" goes after "apple", at index 1.
    EXPECT_EQ(list->Add("banana"), 1);
    EXPECT_EQ(list->Add("FIG"), 2); // dupIgnore: the existing index
    EXPECT_EQ(list->Count(), 4);
    int index = -1;
    EXPECT_TRUE(list->Find("Pear", index));
    EXPECT_EQ(index, 3);
    EXPECT_FALSE(list->Find("cherry", index));
    // When nothing matches, the index is where the string would be inserted: "cherry" belongs
    // between "banana" at 1 and "fig" at 2.
    EXPECT_EQ(index, 2);
    EXPECT_EQ(list->IndexOf("BANANA"), 1);
    // A position or text chosen by the caller could break the order that Find relies on, so sorted
    // lists refuse both calls.
    EXPECT_THROW(list->Insert(0, "x"), EStringListError);
    EXPECT_THROW(list->Put(0, "x"), EStringListError);
    list->SetDuplicates(dupError);
    EXPECT_THROW(list->Add("apple"), EStringListError);
    list->SetDuplicates(dupAccept);
    list->Add("apple");
    EXPECT_EQ(Lines(*list), (V{"apple", "apple", "banana", "fig", "pear"}));
    list->SetCaseSensitive(true);
    list->SetDuplicates(dupIgnore);
    list->Add("Zed");
    EXPECT_EQ(list->Strings(0), "Zed"); // 'Z' sorts before 'a' by code
}

TEST(StringList, UpdatesNotifyOnce) {
    TOwned<TStringList> list(TStringList::Create());
    TOwned<TListener> listener(TListener::Create());
    list->OnChange = Bind<&TListener::Change>(listener.get());
    list->OnChanging = Bind<&TListener::Changing>(listener.get());
    list->Add("a");
    EXPECT_EQ(listener->Changes, 1);
    EXPECT_EQ(listener->Changings, 1);
    list->BeginUpdate();
    list->BeginUpdate();
    list->Add("b");
    list->Delete(0);
    list->EndUpdate();
    // The inner EndUpdate leaves one update open, so the count stays at 1 despite an addition and
    // a deletion.
    EXPECT_EQ(listener->Changes, 1);
    list->EndUpdate();
    EXPECT_EQ(listener->Changes, 2);
    // The outer update adds one call of each event, however many changes it holds.
    EXPECT_EQ(listener->Changings, 2);
    list->SetText("x\ny\nz"); // one update, one notification
    EXPECT_EQ(listener->Changes, 3);
}

TEST(StringList, AssignAddStringsAndEquals) {
    TOwned<TStringList> a(TStringList::Create()), b(TStringList::Create());
    TOwned<TMarker> m(TMarker::Create());
    a->AddObject("x", m.get());
    a->Add("y");
    b->Add("old");
    b->Assign(a.get());
    EXPECT_TRUE(b->Equals(a.get()));
    // Assign drops the old content and copies the object pointers along with the strings.
    EXPECT_EQ(b->Objects(0), m.get());
    b->AddStrings(a.get());
    EXPECT_EQ(Lines(*b), (V{"x", "y", "x", "y"}));
    EXPECT_FALSE(b->Equals(a.get()));
    b->AddStrings(b.get()); // adding a list to itself doubles it once
    EXPECT_EQ(b->Count(), 8);
    a->Assign(a.get());
    // Assigning a list to itself must not empty it before copying.
    EXPECT_EQ(a->Count(), 2);
    TOwned<TMarker> notStrings(TMarker::Create());
    EXPECT_FALSE(a->Equals(nullptr));
}

TEST(StringList, FilesRoundTrip) {
    // The process id keeps test runs that go on at the same time from sharing one file.
    std::string path = testing::TempDir() + "strings_test-" + std::to_string(getpid()) + ".txt";
    TOwned<TStringList> list(TStringList::Create());
    list->SetText("first\nsecond line\n\nfourth");
    list->SaveToFile(path);
    TOwned<TStringList> again(TStringList::Create());
    again->LoadFromFile(path);
    EXPECT_TRUE(again->Equals(list.get()));
    // Removes the file both to clean up and to make the next load fail on opening; the message
    // must then name the path.
    std::remove(path.c_str());
    try {
        again->LoadFromFile(path);
        FAIL();
    } catch (const EFOpenError& e) {
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos);
    }
    EXPECT_THROW(list->SaveToFile("/nonexistent-dir/x.txt"), EFCreateError);
}

TEST(StringList, StreamsRoundTrip) {
    TOwned<TStringList> list(TStringList::Create());
    list->SetText("one\ntwo\n");
    TOwned<TMemoryStream> stream(TMemoryStream::Create());
    list->SaveToStream(stream.get());
    // Both lines are written with CR LF, so each takes 3 + 2 bytes.
    EXPECT_EQ(stream->Size(), 10);
    // Saving leaves the position at the end, and loading starts from the current position, so it
    // has to be set back.
    stream->SetPosition(0);
    TOwned<TStringList> again(TStringList::Create());
    again->LoadFromStream(stream.get());
    EXPECT_TRUE(again->Equals(list.get()));
    TOwned<TStringStream> partial(TStringStream::Create(std::string("skip\r\nrest\r\nlast")));
    // "skip" and its line break take up six bytes, so loading begins at "rest".
    partial->SetPosition(6); // from the position on
    again->LoadFromStream(partial.get());
    EXPECT_EQ(Lines(*again), (V{"rest", "last"}));
}

// Strings handed over in one batch are added as Add adds each, sorted lists and their
// duplicates too, and tell their listeners once.
TEST(StringList, PackedStringsAreAddedAsEachWouldBeInOneChange) {
    struct TCase {
        const char* Name;
        bool Sorted;
        TDuplicates Duplicates;
        V Before, Added;
    };
    const TCase cases[] = {
        {"plain", false, dupIgnore, {"b"}, {"a", "", "a", "c"}},
        {"plain, nothing added", false, dupIgnore, {"b"}, {}},
        {"sorted, duplicates ignored", true, dupIgnore, {"b", "d"}, {"C", "a", "B", "c", "e"}},
        {"sorted, duplicates accepted", true, dupAccept, {"b", "d"}, {"C", "a", "B", "c"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TOwned<TStringList> batch(TStringList::Create()), single(TStringList::Create());
        // Both lists start out the same; they then differ only in receiving the strings as a batch
        // or one by one.
        for (TStringList* list : {batch.get(), single.get()}) {
            list->SetSorted(c.Sorted);
            list->SetDuplicates(c.Duplicates);
            for (const std::string& s : c.Before)
                list->Add(s);
        }
        TOwned<TListener> listener(TListener::Create());
        // Attached after the starting strings are in, so that the counters see the batch alone.
        batch->OnChange = Bind<&TListener::Change>(listener.get());
        batch->OnChanging = Bind<&TListener::Changing>(listener.get());
        TPackedStrings packed;
        for (const std::string& s : c.Added)
            packed.Add(s);
        batch->AddStrings(packed);
        for (const std::string& s : c.Added)
            single->Add(s);
        EXPECT_EQ(Lines(*batch), Lines(*single));
        // Holds for the empty batch too: the update is announced even when nothing is added.
        EXPECT_EQ(listener->Changes, 1);
        EXPECT_EQ(listener->Changings, 1);
    }
    // A duplicate refused ends the batch there, as Add would, and the update with it.
    TOwned<TStringList> list(TStringList::Create());
    list->SetSorted(true);
    list->SetDuplicates(dupError);
    TPackedStrings packed;
    for (const char* s : {"b", "a", "B", "c"})
        packed.Add(s);
    EXPECT_THROW(list->AddStrings(packed), EStringListError);
    // "b" and "a" went in and were sorted, then "B" matched "b" without regard to case and raised,
    // so "c" was never reached.
    EXPECT_EQ(Lines(*list), (V{"a", "b"}));
    // An update left open by the exception would silence all later notifications.
    EXPECT_EQ(list->UpdateCount(), 0);
}

TEST(PackedStrings, HoldStringsEndToEnd) {
    TPackedStrings packed;
    EXPECT_TRUE(packed.Empty());
    packed.Add("ab");
    packed.Add("");
    // The length is given because a plain literal would end at the zero byte.
    packed.Add(std::string("c\0d", 3));
    packed.AppendToLast("e");
    ASSERT_EQ(packed.Count(), 3u);
    EXPECT_EQ(packed[0], "ab");
    EXPECT_EQ(packed[1], "");
    EXPECT_EQ(packed[2], std::string("c\0de", 4));
    // Lengths 2, 0 and 4 add up to 6; the total counts the zero byte but no separators.
    EXPECT_EQ(packed.TotalSize(), 6u);
    packed.Clear();
    EXPECT_TRUE(packed.Empty());
    // After Clear there is no last string to extend, which raises an error instead of starting a
    // new one.
    EXPECT_THROW(packed.AppendToLast("x"), std::logic_error);
}
