/*
 * Moves time forward by hand with Clock.Advance and counts how often timers fire, so the results
 * are exact and no test waits for real time. Handlers run inside Advance, which is why an error
 * raised by one comes out of that call. Several tests end, free or re-arm a timer from its own
 * handler, and NextTimerDue returning UINT64_MAX shows that nothing is left waiting.
 */
#include <cstring>
#include <functional>
#include <memory>

#include "ControlsFixtures.h"

TEST_F(ControlsTest, TimerFiresExactlyAsTimePasses) {
    TOwned<TTimer> timer(TTimer::Create(nullptr));
    EXPECT_EQ(timer->Interval(), 1000u);
    EXPECT_TRUE(timer->Enabled());
    int fired = 0;
    timer->SetInterval(100);
    timer->SetOnTimer([&](TObject*) { ++fired; });
    // Ticks fall at 100, 200 and 300. The next 99 end at 399, one short of the fourth tick, and
    // the last single step reaches 400.
    Clock.Advance(300);
    EXPECT_EQ(fired, 3);
    Clock.Advance(99);
    EXPECT_EQ(fired, 3);
    Clock.Advance(1);
    EXPECT_EQ(fired, 4);
    timer->SetEnabled(false);
    Clock.Advance(1000);
    EXPECT_EQ(fired, 4);
}

TEST_F(ControlsTest, ChangingTheIntervalRestartsTheTimer) {
    TOwned<TTimer> timer(TTimer::Create(nullptr));
    int fired = 0;
    timer->SetInterval(100);
    timer->SetOnTimer([&](TObject*) { ++fired; });
    Clock.Advance(50);
    // The change at 50 starts a full new interval, so the first tick is due at 250. A timer that
    // kept its old start would fire at 200, before the 249 reached by the next step.
    timer->SetInterval(200);
    Clock.Advance(199);
    EXPECT_EQ(fired, 0);
    Clock.Advance(1);
    EXPECT_EQ(fired, 1);
}

TEST_F(ControlsTest, TwoTimersInterleaveAndFreeingStopsOne) {
    TOwned<TTimer> fast(TTimer::Create(nullptr));
    TOwned<TTimer> slow(TTimer::Create(nullptr));
    std::string order;
    fast->SetInterval(30);
    fast->SetOnTimer([&](TObject*) { order += 'f'; });
    slow->SetInterval(70);
    slow->SetOnTimer([&](TObject*) { order += 's'; });
    Clock.Advance(100);
    // The fast timer fires at 30, 60 and 90 and the slow one at 70, which gives f, f, s, f.
    EXPECT_EQ(order, "ffsf");
    fast.reset();
    Clock.Advance(100);
    // Only the slow timer's tick at 140 falls into the second hundred; the freed one would have
    // added ticks at 120, 150 and 180.
    EXPECT_EQ(order, "ffsfs");
}

TEST_F(ControlsTest, TimerWithoutHandlerOrIntervalDoesNothing) {
    TOwned<TTimer> timer(TTimer::Create(nullptr));
    timer->SetInterval(0);
    int fired = 0;
    timer->SetOnTimer([&](TObject*) { ++fired; });
    Clock.Advance(5000);
    EXPECT_EQ(fired, 0);
    // The timer is enabled and has a handler, yet with interval 0 it must not be scheduled at all.
    EXPECT_EQ(kvr_detail::NextTimerDue(), UINT64_MAX);
}

TEST_F(ControlsTest, TimerMayFreeItselfInItsHandler) {
    TTimer* timer = TTimer::Create(nullptr);
    int fired = 0;
    timer->SetInterval(50);
    timer->SetOnTimer([&](TObject* sender) {
        ++fired;
        static_cast<TTimer*>(sender)->Free();
    });
    // The span has room for four ticks, so a count of 1 shows that the free at 50 cancelled the
    // rest.
    Clock.Advance(200);
    EXPECT_EQ(fired, 1);
}

TEST_F(ControlsTest, OwnedTimerGoesWithItsOwner) {
    TOwned<TForm> form(TCustomForm::CreateNew<TForm>(nullptr));
    TTimer* timer = TTimer::Create(form.get());
    int fired = 0;
    timer->SetInterval(10);
    timer->SetOnTimer([&](TObject*) { ++fired; });
    Clock.Advance(25);
    EXPECT_EQ(fired, 2);
    // The timer has no holder of its own, and destroying the form frees it; its pointer must not
    // be used after this.
    form.reset();
    Clock.Advance(100);
    EXPECT_EQ(fired, 2);
}

TEST_F(ControlsTest, TimerIsServedInsideAModalDialog) {
    TOwned<TTestDialog> dialog(TTestDialog::Create(nullptr));
    TTimer* timer = TTimer::Create(dialog.get()); // the dialog owns it
    timer->SetInterval(100);
    int fired = 0;
    timer->SetOnTimer([&](TObject*) { ++fired; });
    SetModalDriver([&](TCustomForm& d) {
        Clock.Advance(300);
        EXPECT_EQ(fired, 3);
        timer->SetEnabled(false);
        Clock.Advance(300);
        EXPECT_EQ(fired, 3);
        TInputSim::ClickCloseBox(&d);
    });
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
}

// A handler that ends its own timer and then still uses what it captured: the event must not
// have been freed under it.
TEST_F(ControlsTest, TimerHandlerMayEndItsTimerAndKeepRunning) {
    struct TCase {
        const char* Name;
        // Takes the pointer by reference, so that the case which frees the timer also clears the
        // test's own variable.
        std::function<void(TTimer*&)> End;
        int FiredAfter;
    };
    const std::vector<TCase> cases = {
        {"free", [](TTimer*& t) { FreeAndNil(t); }, 1},
        {"disable", [](TTimer*& t) { t->SetEnabled(false); }, 1},
        {"interval 0", [](TTimer*& t) { t->SetInterval(0); }, 1},
        {"clear the event", [](TTimer*& t) { t->SetOnTimer(TNotifyEvent()); }, 1},
        {"re-arm", [](TTimer*& t) { t->SetInterval(50); }, 4},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TTimer* timer = TTimer::Create(nullptr);
        // The handler holds its own share of the counter. If the closure were destroyed while
        // running, that captured share would go with it, and the use after End would touch freed
        // memory.
        auto counter = std::make_shared<int>(0);
        std::string seen;
        timer->SetInterval(50);
        timer->SetOnTimer([&, counter](TObject* sender) {
            // Compared before End, which may set timer to null.
            EXPECT_EQ(sender, timer);
            c.End(timer);
            // Uses the captures after the timer may be gone.
            ++*counter;
            seen += c.Name;
        });
        Clock.Advance(200);
        EXPECT_EQ(*counter, c.FiredAfter);
        // Each run adds the case name once, so re-arm with its 6 letters and 4 ticks at 50, 100,
        // 150 and 200 gives 24.
        EXPECT_EQ(seen.size(), std::strlen(c.Name) * static_cast<size_t>(c.FiredAfter));
        if (timer) timer->Free();
    }
}

TEST_F(ControlsTest, TimerFreedByAHandlerThatThrowsPassesTheErrorOn) {
    TTimer* timer = TTimer::Create(nullptr);
    timer->SetInterval(10);
    timer->SetOnTimer([&](TObject*) {
        FreeAndNil(timer);
        throw EConvertError("bad tick");
    });
    EXPECT_THROW(Clock.Advance(10), EConvertError);
    EXPECT_EQ(timer, nullptr);
    // The error must not leave an entry for the freed timer in the schedule.
    EXPECT_EQ(kvr_detail::NextTimerDue(), UINT64_MAX);
}

TEST_F(ControlsTest, IntervalZeroNeverFiresUntilGivenAnInterval) {
    TOwned<TTimer> timer(TTimer::Create(nullptr));
    int fired = 0;
    timer->SetOnTimer([&](TObject*) { ++fired; });
    timer->SetInterval(0);
    // Switching the timer off and on again is another way to start it, and it must respect the
    // zero interval too.
    timer->SetEnabled(false);
    timer->SetEnabled(true);
    Clock.Advance(10000);
    EXPECT_EQ(fired, 0);
    timer->SetInterval(100);
    Clock.Advance(100);
    EXPECT_EQ(fired, 1);
}
