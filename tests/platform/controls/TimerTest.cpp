#include "ControlsFixtures.h"

TEST_F(ControlsTest, TimerFiresExactlyAsTimePasses) {
    TOwned<TTimer> timer(TTimer::Create(nullptr));
    EXPECT_EQ(timer->Interval(), 1000u);
    EXPECT_TRUE(timer->Enabled());
    int fired = 0;
    timer->SetInterval(100);
    timer->SetOnTimer([&](TObject*) { ++fired; });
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
    EXPECT_EQ(order, "ffsf");
    fast.reset();
    Clock.Advance(100);
    EXPECT_EQ(order, "ffsfs");
}

TEST_F(ControlsTest, TimerWithoutHandlerOrIntervalDoesNothing) {
    TOwned<TTimer> timer(TTimer::Create(nullptr));
    timer->SetInterval(0);
    int fired = 0;
    timer->SetOnTimer([&](TObject*) { ++fired; });
    Clock.Advance(5000);
    EXPECT_EQ(fired, 0);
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
