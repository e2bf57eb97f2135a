// A class's published tables are filled when they are first read, once, whatever reads them.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <stdexcept>
#include <thread>

#include "rtl/Modules.h"
#include "rtti/TypInfo.h"

namespace {

// Counts the runs of TTestGauge's publishing function. Tests compare it with an earlier reading
// instead of zero, because a test that ran before in the same process may already have caused the
// one run.
std::atomic<int> GaugePublished{0};

} // namespace

class TTestGauge : public TObject {
    KVR_CLASS(TTestGauge, TObject)
public:
    int FLevel = 0;
    std::string FLabel;
    void Reset(TObject*) { FLevel = 0; }
};

// The body is the publishing function: it runs at the first read of the tables, not when the class
// record is made.
KVR_IMPLEMENT_CLASS(TTestGauge, TObject) {
    ++GaugePublished;
    info.Properties = {
        Prop<&TTestGauge::FLevel, &TTestGauge::FLevel>("Level"),
        Prop<&TTestGauge::FLabel, &TTestGauge::FLabel>("Label"),
    };
    info.Methods = {Method<&TTestGauge::Reset, TNotifyEvent>("Reset")};
}

namespace {

// A record made by hand, published by `publish` (which counts its runs in Runs).
struct TLazyRecord {
    // Publish is a plain function pointer and can carry no state, so the filler is passed through
    // this static. Being thread_local, it must be set on the thread that reads, and threads
    // setting it at once do not race. Runs is shared by all threads and so is atomic.
    static inline thread_local std::function<void(TClassInfo&)> Filler;
    static inline std::atomic<int> Runs{0};
    static void Publish(TClassInfo& info) {
        ++Runs;
        Filler(info);
    }

    TClassInfo Info;
    // Making the record only stores the function. Info is used by address, as a class and as a
    // parent, so the TLazyRecord must outlive its readers and descendants.
    TLazyRecord(const char* name, TClass parent) {
        kvr_detail::MakeClassInfo(Info, name, parent, 0, nullptr, &TLazyRecord::Publish);
    }
};

// The names differ from those TTestGauge publishes, so a hit on Depth or Drain must come from the
// record made by hand.
void FillGaugeLike(TClassInfo& info) {
    info.Properties = {Prop<&TTestGauge::FLevel, &TTestGauge::FLevel>("Depth")};
    info.Methods = {Method<&TTestGauge::Reset, TNotifyEvent>("Drain")};
}

} // namespace

TEST(PublishedTables, MakingTheRecordOrListingTheModulePublishesNothing) {
    const int before = GaugePublished;
    TClass gauge = TTestGauge::StaticClass();
    bool listed = false;
    for (TClass c : ModuleClasses(HInstance))
        listed = listed || c == gauge;
    EXPECT_TRUE(listed);
    EXPECT_EQ(GaugePublished, before);
    EXPECT_EQ(gauge->Name, std::string("TTestGauge"));
    EXPECT_EQ(gauge->Parent, TObject::StaticClass());

    // This is the first read within the test, and the count goes up by exactly one. The lookups
    // after it find the tables filled and leave the count alone.
    ASSERT_NE(gauge->FindProperty("level"), nullptr);
    EXPECT_EQ(GaugePublished, before + 1);
    EXPECT_EQ(gauge->AllProperties().size(), 2u);
    EXPECT_NE(gauge->FindMethod("RESET"), nullptr);
    EXPECT_EQ(GaugePublished, before + 1);
}

TEST(PublishedTables, EveryWayOfReadingPublishesOnceFirst) {
    // Read reports whether the entries were there, so a way of reading that forgets to publish
    // first shows up as false, not just as a missing run.
    struct TReader {
        const char* Label;
        std::function<bool(TClass own, TClass child)> Read; // true when it saw the tables
    };
    const TReader readers[] = {
        {"FindProperty", [](TClass c, TClass) { return c->FindProperty("depth") != nullptr; }},
        {"AllProperties", [](TClass c, TClass) { return c->AllProperties().size() == 1; }},
        {"GetPropInfo", [](TClass c, TClass) { return GetPropInfo(c, "Depth") != nullptr; }},
        {"GetPropInfos", [](TClass c, TClass) { return GetPropInfos(c).size() == 1; }},
        {"iterating the properties",
         [](TClass c, TClass) {
             int n = 0;
             for (const TPropInfo& p : c->Properties)
                 n += p.Name == "Depth";
             return n == 1;
         }},
        {"the properties' size", [](TClass c, TClass) { return c->Properties.size() == 1; }},
        {"the properties as a list",
         [](TClass c, TClass) {
             // Binding the reference has to do the publishing, because size() and front() of a
             // plain vector know nothing about it.
             const std::vector<TPropInfo>& list = c->Properties;
             return list.size() == 1 && list.front().Name == "Depth";
         }},
        {"the methods", [](TClass c, TClass) { return !c->Methods.empty(); }},
        {"FindMethod", [](TClass c, TClass) { return c->FindMethod("drain") != nullptr; }},
        {"a descendant's FindProperty",
         [](TClass, TClass child) { return child->FindProperty("Depth") != nullptr; }},
        {"a descendant's FindMethod",
         [](TClass, TClass child) { return child->FindMethod("Drain") != nullptr; }},
    };
    for (const TReader& r : readers) {
        SCOPED_TRACE(r.Label);
        TLazyRecord::Filler = FillGaugeLike;
        // Runs is static and keeps its count from one reader to the next, so it is reset. The
        // record is new in each round, which makes the reader under test the first to touch it.
        TLazyRecord::Runs = 0;
        TLazyRecord own("TDepthGauge", TObject::StaticClass());
        TClassInfo child;
        // The child has no publishing function of its own; its lookups must climb to the parent
        // and make the parent publish.
        kvr_detail::MakeClassInfo(child, "TDeepGauge", &own.Info, 0, nullptr, nullptr);
        EXPECT_EQ(TLazyRecord::Runs, 0);
        EXPECT_TRUE(r.Read(&own.Info, &child));
        EXPECT_EQ(TLazyRecord::Runs, 1);
        EXPECT_TRUE(r.Read(&own.Info, &child));
        EXPECT_EQ(own.Info.FindProperty("Depth")->Name, "Depth");
        EXPECT_EQ(TLazyRecord::Runs, 1);
    }
}

TEST(PublishedTables, ThreadsReadingAtOnceSeeTheWholeTablePublishedOnce) {
    TLazyRecord::Runs = 0;
    TLazyRecord record("TSharedGauge", TObject::StaticClass());
    std::atomic<int> seen{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&] {
            // Each thread sets its own copy, since the one that gets to publish calls the filler
            // of its own thread. The names are appended one by one, so a thread let in too early
            // would see fewer than four or miss D, the last one.
            TLazyRecord::Filler = [](TClassInfo& info) {
                for (const char* name : {"A", "B", "C", "D"})
                    info.Properties.push_back(Prop<&TTestGauge::FLevel, &TTestGauge::FLevel>(name));
            };
            const TClass c = &record.Info;
            if (c->AllProperties().size() == 4 && c->FindProperty("d")) ++seen;
        });
    // The threads use seen and record by reference, so they must all end before the results are
    // read and the locals go.
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(seen, 8);
    EXPECT_EQ(TLazyRecord::Runs, 1);
}

TEST(PublishedTables, AFailedPublishingReachesTheReaderAndIsRunAgainNextTime) {
    TLazyRecord::Runs = 0;
    // The first run appends Half and then raises; the second appends Whole. If the entries of the
    // failed run stayed, there would be two properties and two methods.
    TLazyRecord::Filler = [](TClassInfo& info) {
        // Only appends: what the failed run filled must not stay.
        info.Properties.push_back(Prop<&TTestGauge::FLevel, &TTestGauge::FLevel>(
            TLazyRecord::Runs == 1 ? "Half" : "Whole"));
        info.Methods.push_back(Method<&TTestGauge::Reset, TNotifyEvent>("Drain"));
        if (TLazyRecord::Runs == 1) throw std::runtime_error("no such common property: Colour");
    };
    TLazyRecord record("TFailingGauge", TObject::StaticClass());
    const TClass c = &record.Info;
    try {
        c->FindProperty("Whole");
        ADD_FAILURE() << "the error did not reach the reader";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "no such common property: Colour");
    }
    // This read runs the filler a second time and succeeds. From here on the tables count as
    // published, so Runs stays at 2.
    ASSERT_EQ(c->Properties.size(), 1u);
    EXPECT_EQ(c->Properties[0].Name, "Whole");
    EXPECT_NE(c->FindProperty("whole"), nullptr);
    EXPECT_EQ(c->FindProperty("Half"), nullptr);
    EXPECT_EQ(c->Methods.size(), 1u);
    EXPECT_EQ(TLazyRecord::Runs, 2);
}

TEST(PublishedTables, APublishingFunctionMayReadWhatItHasFilledSoFar) {
    TLazyRecord::Runs = 0;
    TLazyRecord::Filler = [](TClassInfo& info) {
        info.Properties = {Prop<&TTestGauge::FLevel, &TTestGauge::FLevel>("First")};
        const TClassInfo& read = info;
        // Reading while the filler is still running must give the one property entered so far.
        // Starting the filling again would recurse, and waiting for it to end would never finish.
        const size_t sofar = read.Properties.size();
        info.Properties.push_back(
            Prop<&TTestGauge::FLevel, &TTestGauge::FLevel>(sofar == 1 ? "Second" : "Wrong"));
    };
    TLazyRecord record("TSelfReadingGauge", TObject::StaticClass());
    const TClass c = &record.Info;
    ASSERT_EQ(c->AllProperties().size(), 2u);
    EXPECT_EQ(c->Properties.back().Name, "Second");
    EXPECT_EQ(TLazyRecord::Runs, 1);
}
