/*
 * Tests type information at run time: enumerations and sets as lists of names, published
 * properties reached by name, and events that hold a method or a closure. Two small classes
 * publish tables, and the tests go from a name through the property or method entry to the field
 * or call behind it, then check the object itself. The second class descends from the first and
 * repeats one of its property names, which shows the order of lookup.
 */
#include <gtest/gtest.h>

#include <memory>

#include "rtti/TypInfo.h"

// The order of the names gives the values: tcRed is 0, tcGreen 1 and tcBlue 2. The same numbers
// are the bit positions in TTestColours.
KVR_ENUM(TTestColour, tcRed, tcGreen, tcBlue)
KVR_ENUM(TTestLone, tlOnly)
KVR_SET(TTestColours, TTestColour)

class TTestThing : public TObject {
    KVR_CLASS(TTestThing, TObject)
public:
    int FCount = 0;
    std::string FTitle;
    TTestColour FColour = tcRed;
    TTestColours FColours;
    bool FFlag = false;
    WordBool FWide;
    TNotifyEvent FOnPing;
    int Pings = 0;

    std::string GetTitle() const { return FTitle; }
    void SetTitle(const std::string& t) { FTitle = t; }
    void Ping(TObject*) { ++Pings; }
};

KVR_IMPLEMENT_CLASS(TTestThing, TObject) {
    // The order is part of the tests: FindProperty's results are compared with the entries at
    // positions 0 to 3, so new properties belong at the end.
    info.Properties = {
        Prop<&TTestThing::FCount, &TTestThing::FCount>("Count").WithDefault(0),
        Prop<&TTestThing::GetTitle, &TTestThing::SetTitle>("Title", TypeInfoTCaption()),
        Prop<&TTestThing::FColour, &TTestThing::FColour>("Colour"),
        Prop<&TTestThing::FColours, &TTestThing::FColours>("Colours"),
        Prop<&TTestThing::FFlag, &TTestThing::FFlag>("Flag"),
        Prop<&TTestThing::FWide, &TTestThing::FWide>("Wide"),
        Prop<&TTestThing::FOnPing, &TTestThing::FOnPing>("OnPing"),
    };
    info.Methods = {Method<&TTestThing::Ping, TNotifyEvent>("Ping")};
}

TEST(TypInfo, EnumerationsAndSets) {
    PTypeInfo colour = TypeInfo<TTestColour>();
    EXPECT_EQ(colour->Kind, tkEnumeration);
    EXPECT_EQ(colour->Name, "TTestColour");
    // MaxValue is the last value, not the count: three names give 2, and the enumeration with a
    // single name gives 0.
    EXPECT_EQ(GetTypeData(colour)->MaxValue, 2);
    EXPECT_EQ(GetEnumName(colour, 1), "tcGreen");
    EXPECT_EQ(GetEnumValue(colour, "TCBLUE"), 2);
    EXPECT_EQ(GetEnumValue(colour, "tcPink"), -1);
    EXPECT_EQ(GetTypeData(colour)->NameList,
              (std::vector<std::string>{"tcRed", "tcGreen", "tcBlue"}));
    EXPECT_EQ(GetTypeData(TypeInfo<TTestLone>())->NameList, std::vector<std::string>{"tlOnly"});
    EXPECT_EQ(GetTypeData(TypeInfo<TTestLone>())->MaxValue, 0);
    // Blanks, tabs and line ends around each name are dropped, so a list spread over several
    // source lines gives the same names.
    EXPECT_EQ(kvr_detail::MakeEnumTypeInfo("TSpaced", " a ,b,\tc\n ", nullptr).Data.NameList,
              (std::vector<std::string>{"a", "b", "c"}));
    PTypeInfo colours = TypeInfo<TTestColours>();
    EXPECT_EQ(colours->Kind, tkSet);
    EXPECT_EQ(GetTypeData(colours)->CompType, colour);
    TTestColours s{tcRed, tcBlue};
    // tcRed sets bit 0 and tcBlue bit 2, which makes 1 + 4 = 5.
    EXPECT_EQ(s.ToOrd(), 5u);
    EXPECT_EQ(SetToString(colours, s.ToBits()), "[tcRed,tcBlue]");
    // The names may come in any order and with blanks after the comma; an unknown name raises an
    // error instead of being skipped.
    EXPECT_EQ(TTestColours::FromBits(StringToSet(colours, "[tcBlue, tcRed]")), s);
    EXPECT_THROW(StringToSet(colours, "[tcPink]"), EPropertyError);
    EXPECT_EQ(std::string(BooleanIdents[0]), "False");
    EXPECT_NE(TypeInfo<bool>(), TypeInfo<WordBool>());
    EXPECT_EQ(TypeInfo<WordBool>()->Kind, tkEnumeration);
}

TEST(TypInfo, PublishedPropertiesAndMethods) {
    TOwned<TTestThing> t(TTestThing::Create());
    EXPECT_EQ(t->ClassName(), "TTestThing");
    SetOrdProp(t.get(), "Count", 42);
    EXPECT_EQ(t->FCount, 42);
    // Title is published through its accessors, so this runs SetTitle, while Count above writes
    // straight to the field.
    SetStrProp(t.get(), "title", "Hello");
    EXPECT_EQ(GetStrProp(t.get(), "Title"), "Hello");
    EXPECT_EQ(GetPropInfo(t.get(), "Title")->PropType, TypeInfoTCaption());
    SetOrdProp(t.get(), "Colour", tcBlue);
    EXPECT_EQ(t->FColour, tcBlue);
    // 3 is bits 0 and 1, so the set becomes tcRed and tcGreen.
    SetOrdProp(t.get(), "Colours", 3);
    EXPECT_TRUE(t->FColours.Contains(tcGreen));
    SetOrdProp(t.get(), "Wide", -1);
    EXPECT_TRUE(static_cast<bool>(t->FWide));
    const TMethodEntry* m = TTestThing::StaticClass()->FindMethod("ping");
    ASSERT_NE(m, nullptr);
    // A TMethod pairs the code with the object to run it on, so the event needs both: with the
    // entry's code and t as the object, firing it calls Ping on t and counts once.
    SetMethodProp(t.get(), GetPropInfo(t.get(), "OnPing"), TMethod{m->Code, t.get()});
    t->FOnPing(t.get());
    EXPECT_EQ(t->Pings, 1);
    EXPECT_THROW(GetOrdProp(t.get(), "Missing"), EPropertyError);
    EXPECT_NO_THROW(t->As<TTestThing>());
}

// A descendant that publishes a property of an inherited name again, and many of its own.
class TTestRepublisher : public TTestThing {
    KVR_CLASS(TTestRepublisher, TTestThing)
public:
    // A field of its own lets a test tell which of the two Count properties was written.
    int FOtherCount = 0;
};

KVR_IMPLEMENT_CLASS(TTestRepublisher, TTestThing) {
    info.Properties = {
        Prop<&TTestRepublisher::FOtherCount, &TTestRepublisher::FOtherCount>("COUNT")};
    // COUNT is at position 0, so the property named Extra with number i is at i + 1, and Extra39,
    // the last, is at 40.
    for (int i = 0; i < 40; ++i) {
        const std::string name = "Extra" + IntToStr(i);
        info.Properties.push_back(
            Prop<&TTestRepublisher::FOtherCount, &TTestRepublisher::FOtherCount>(name.c_str()));
    }
}

TEST(TypInfo, FindPropertyTakesTheNearestClassesPropertyInAnyCase) {
    TClass thing = TTestThing::StaticClass(), republisher = TTestRepublisher::StaticClass();
    struct Case {
        TClass klass;
        const char* name;
        const TPropInfo* expected;
    };
    // Entries are compared by address, since the names alone could not tell the class's own Count
    // from the inherited one.
    const TPropInfo* ownCount = &republisher->Properties[0];
    const Case cases[] = {
        {thing, "count", &thing->Properties[0]},
        {thing, "COLOURS", &thing->Properties[3]},
        {thing, "Colour", &thing->Properties[2]}, // a prefix of another is its own
        {thing, "Colou", nullptr},
        {thing, "", nullptr},
        {thing, "Extra1", nullptr},
        {republisher, "Count", ownCount}, // its own hides the inherited one
        {republisher, "Title", &thing->Properties[1]},
        {republisher, "extra39", &republisher->Properties[40]},
        {republisher, "Extra40", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.klass->Name) + "." + c.name);
        EXPECT_EQ(c.klass->FindProperty(c.name), c.expected);
    }
    TOwned<TTestRepublisher> r(TTestRepublisher::Create());
    SetOrdProp(r.get(), "count", 5);
    EXPECT_EQ(r->FOtherCount, 5);
    EXPECT_EQ(r->FCount, 0);
}

TEST(TypInfo, EventsHoldAMethodOrAClosureSharedByTheirCopies) {
    TOwned<TTestThing> thing(TTestThing::Create());
    int calls = 0;
    TNotifyEvent none;
    EXPECT_FALSE(none);
    // Firing an empty event does nothing, where an empty std::function would throw.
    none(nullptr); // nothing to run
    TNotifyEvent closure = [&](TObject*) { ++calls; };
    EXPECT_TRUE(closure);
    EXPECT_EQ(closure.Method(), TMethod{}); // a closure is no method the writer could name
    TNotifyEvent copy = closure;
    // Emptying one event only gives up its share of the closure; the copy must still be able to
    // run it.
    closure = nullptr; // the copy keeps the closure alive
    EXPECT_FALSE(closure);
    copy(nullptr);
    const TNotifyEvent& same = copy;
    // The closure has no other owner here, so an assignment that let go of the old one first would
    // lose it.
    copy = same; // assigned to itself: still there
    copy(nullptr);
    EXPECT_EQ(calls, 2);
    TNotifyEvent moved = std::move(copy);
    // A moved event is empty by rule, unlike a moved std::function, whose state is left open.
    EXPECT_FALSE(copy);
    moved(nullptr);
    EXPECT_EQ(calls, 3);

    const TMethodEntry* ping = TTestThing::StaticClass()->FindMethod("Ping");
    TNotifyEvent method(TMethod{ping->Code, thing.get()});
    EXPECT_EQ(method.Method(), (TMethod{ping->Code, thing.get()}));
    method(nullptr);
    EXPECT_EQ(thing->Pings, 1);
    // After this, firing raises Pings to 2, while calls stays at 3 because the closure is no
    // longer run.
    moved = method; // a closure replaced by a method: the closure goes
    moved(nullptr);
    EXPECT_EQ(thing->Pings, 2);
    EXPECT_EQ(calls, 3);
    // A method without code is no handler at all.
    EXPECT_FALSE(TNotifyEvent(TMethod{nullptr, thing.get()}));
}

TEST(TypInfo, AClosureThatFreesItsEventRunsToItsEnd) {
    // What the closure holds goes with it: a handler that frees the object whose event it
    // is (a menu item freeing its form) still has its own captures until it returns.
    struct TTracked {
        explicit TTracked(bool* gone) : Gone(gone) {}
        ~TTracked() { *Gone = true; }
        bool* Gone;
    };
    // goneDuringCall starts as true, so the test also fails if the closure never runs.
    bool gone = false, goneDuringCall = true;
    auto holder = std::make_unique<TNotifyEvent>();
    auto tracked = std::make_shared<TTracked>(&gone);
    *holder = [&, tracked](TObject*) {
        // This destroys the event that is being fired. The next line still uses the closure's
        // captures, so the call itself has to hold a share of the closure until it returns.
        holder.reset();
        goneDuringCall = gone;
    };
    // Now the closure's copy is the only owner of the TTracked, so gone turns true exactly when
    // the closure is destroyed.
    tracked.reset();
    (*holder)(nullptr);
    EXPECT_FALSE(holder);
    EXPECT_FALSE(goneDuringCall);
    // Once the call has returned, the last share is given up and the captures are destroyed, so
    // nothing leaks.
    EXPECT_TRUE(gone);
}
