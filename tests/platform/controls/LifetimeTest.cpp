/*
 * Frees dialogs, buttons and plain controls from inside the code that is still using them, then
 * checks what is left behind. Dialogs run through ShowModal while a driver lambda plays the user,
 * so the driver's statements run before ShowModal returns. Timers are stepped with Clock.Advance,
 * which makes a control vanish at a chosen moment between two inputs. Where a free is deferred,
 * the message loop has to run again before the destruction flag or counter is checked.
 */
#include "ControlsFixtures.h"
#include "ModalDriverScope.h"

#include "controls/StdCtrls.h"

// Objects that go away while they are being used: dialogs that free themselves, controls freed
// by a handler of their own messages, capture and focus on windows that no longer exist.

TEST_F(ControlsTest, ModalDialogWhoseCloseActionFreesItGoesAfterShowModalReturns) {
    struct TCase {
        const char* Name;
        std::function<void(TTestDialog&)> Play;
        TModalResult Expected;
    };
    // A driver that returns without closing the dialog, as in the last case, still ends the modal
    // run, and its result is then the same mrCancel as for the close box.
    const TCase cases[] = {
        {"button result",
         [](TTestDialog& d) {
             d.Ok->OnClick = [&d](TObject*) { d.SetModalResult(mrOk); };
             TInputSim::Click(d.Ok);
             TInputSim::Click(d.First); // input goes on after the dialog has closed
         },
         mrOk},
        {"close box", [](TTestDialog& d) { TInputSim::ClickCloseBox(&d); }, mrCancel},
        {"left open", [](TTestDialog&) {}, mrCancel},
    };
    for (const TCase& c : cases) {
        // Held by a plain pointer because caFree makes the dialog free itself; an owning holder
        // here would free it a second time.
        TTestDialog* dialog = TTestDialog::Create(nullptr);
        bool destroyed = false;
        dialog->OnDestroy = [&](TObject*) { destroyed = true; };
        dialog->OnClose = [](TObject*, TCloseAction& a) { a = caFree; };
        {
            // The scope ends before messages are processed, so the driver, which refers to the
            // dialog, is no longer installed when the dialog goes.
            TModalDriverScope user([&](TCustomForm&) { c.Play(*dialog); });
            EXPECT_EQ(dialog->ShowModal(), c.Expected) << c.Name;
        }
        Application->ProcessMessages();
        EXPECT_TRUE(destroyed) << c.Name;
        // A dialog left on the screen list by one case would show here and not disturb the next
        // case.
        EXPECT_EQ(Screen->FormCount(), 0) << c.Name;
    }
}

TEST_F(ControlsTest, ModalDialogReleasedByItsButtonGoesAfterShowModalReturns) {
    TTestDialog* dialog = TTestDialog::Create(nullptr);
    bool destroyed = false;
    dialog->OnDestroy = [&](TObject*) { destroyed = true; };
    // Release only asks for the free. The dialog, its button and this running handler must outlive
    // the click, because the driver goes on to press Tab and ShowModal still has to hand back
    // mrOk.
    dialog->Ok->OnClick = [&](TObject*) {
        dialog->SetModalResult(mrOk);
        dialog->Release();
    };
    {
        TModalDriverScope user([&](TCustomForm&) {
            TInputSim::Click(dialog->Ok);
            TInputSim::PressKey(VK_TAB);
        });
        EXPECT_EQ(dialog->ShowModal(), mrOk);
    }
    Application->ProcessMessages();
    EXPECT_TRUE(destroyed);
}

TEST_F(ControlsTest, ModalDialogEndedByAnErrorRestoresEverythingOnce) {
    struct TCase {
        const char* Name;
        std::function<void(TTestDialog&)> Arm; // makes one step of the dialog raise
        bool Released;                         // the dialog asked to be freed before the error
    };
    // The text tells which step failed, and the catch below compares it with the case name to
    // prove that the first error came through unchanged.
    auto raise = [](const char* what) { throw EInvalidOperation(what); };
    const TCase cases[] = {
        {"the user", [&](TTestDialog&) {}, false},
        {"OnShow", [&](TTestDialog& d) { d.OnShow = [&](TObject*) { raise("OnShow"); }; }, false},
        {"OnClose",
         [&](TTestDialog& d) { d.OnClose = [&](TObject*, TCloseAction&) { raise("OnClose"); }; },
         false},
        {"OnHide", [&](TTestDialog& d) { d.OnHide = [&](TObject*) { raise("OnHide"); }; }, false},
        {"the user after Release", [&](TTestDialog&) {}, true},
    };
    // A second visible window is needed to see that the modal run disables the others and that an
    // error enables them again.
    TForm* owner = NewForm();
    owner->Show();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TTestDialog* dialog = TTestDialog::Create(nullptr);
        int destroyed = 0;
        dialog->OnDestroy = [&](TObject*) { ++destroyed; };
        c.Arm(*dialog);
        {
            TModalDriverScope user([&](TCustomForm&) {
                EXPECT_FALSE(IsWindowEnabled(owner->Handle()));
                if (c.Released) dialog->Release();
                // The driver raises only when no handler was armed. In the OnClose and OnHide
                // cases it returns normally, and the error comes later, from the closing itself.
                if (!dialog->OnShow && !dialog->OnClose && !dialog->OnHide) raise("the user");
            });
            try {
                dialog->ShowModal();
                ADD_FAILURE() << "ShowModal returned";
            } catch (const EInvalidOperation& e) {
                // The last case raises the same text as the first one, so its name can't serve as
                // the expected message.
                EXPECT_EQ(e.Message(), c.Name == std::string("the user after Release")
                                           ? std::string("the user")
                                           : std::string(c.Name));
            }
        }
        // The other window is usable again, the dialog is gone from the screen and is no
        // longer modal.
        EXPECT_TRUE(IsWindowEnabled(owner->Handle()));
        // The dialog may still be touched here, even after Release, because the deferred free
        // waits for the ProcessMessages call below.
        EXPECT_FALSE(dialog->Visible());
        EXPECT_FALSE(IsWindowVisible(dialog->Handle()));
        Application->ProcessMessages();
        EXPECT_EQ(destroyed, c.Released ? 1 : 0);
        // A released dialog is destroyed by now, so its pointer must not be used for the second
        // run.
        if (c.Released) continue;
        // The armed handlers would raise again and spoil the second run, which has to end normally
        // with mrOk.
        dialog->OnShow = nullptr;
        dialog->OnClose = nullptr;
        dialog->OnHide = nullptr;
        {
            TModalDriverScope user([&](TCustomForm&) { dialog->SetModalResult(mrOk); });
            EXPECT_EQ(dialog->ShowModal(), mrOk); // it can be shown modal again
        }
        dialog->Free();
        // The counter covers both modal runs, so 1 means that neither the error nor the second run
        // had freed the dialog before this Free.
        EXPECT_EQ(destroyed, 1);
    }
}

TEST_F(ControlsTest, ControlFreedWhileItHoldsTheCaptureLeavesNoCapture) {
    TForm* form = NewForm();
    TTestControl* victim = AddControl(form, "Victim", 10, 10);
    TTestControl* other = AddControl(form, "Other", 100, 10);
    form->Show();
    Application->ProcessMessages();
    TOwned<TTimer> timer(TTimer::Create(nullptr));
    timer->SetInterval(100);
    // The timer repeats, so a later tick finds the pointer already cleared and must not free the
    // control twice. The pointer is captured by reference, which lets the test see the change.
    timer->SetOnTimer([&](TObject*) {
        if (!victim) return;
        victim->Free();
        victim = nullptr;
    });
    TInputSim::MouseDown(victim, mbLeft, 5, 5);
    EXPECT_EQ(GetCapture(), victim->Handle());
    Clock.Advance(100); // freed in the middle of the drag
    EXPECT_EQ(victim, nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
    // A capture that still named the freed control would draw these moves and the button release
    // to it. The closing click shows that ordinary mouse input reaches another control again.
    TInputSim::MouseMove(form, 20, 20);
    TInputSim::MouseMove(other, 5, 5);
    TInputSim::MouseUp(other, mbLeft, 5, 5);
    TInputSim::Click(other);
    EXPECT_TRUE(Log().Has("Other:Click"));
}

TEST_F(ControlsTest, ButtonFreedByTheFormInItsClickHandler) {
    TForm* form = NewForm();
    TButton* button = TButton::Create(form);
    button->SetParent(form);
    button->SetBounds(10, 10, 75, 25);
    TButton* next = TButton::Create(form);
    next->SetParent(form);
    next->SetBounds(100, 10, 75, 25);
    form->Show();
    Application->ProcessMessages();
    int clicks = 0;
    // The closure keeps its own copy of the pointer, so clearing the outer variable later doesn't
    // affect it.
    TButton* clicked = button;
    button->OnClick = [&clicks, clicked](TObject*) {
        ++clicks;
        clicked->Free(); // the handler's own closure goes with it: nothing after this line
    };
    TInputSim::Click(button);
    button = nullptr;
    EXPECT_EQ(clicks, 1);
    // Keyboard navigation and a click on the neighbour both run after the button is gone, so a
    // leftover reference to it in the form would be used here.
    TInputSim::PressKey(VK_TAB);
    TInputSim::Click(next);
}

TEST_F(ControlsTest, FocusedControlFreedByATimerWhileTheDialogRuns) {
    TTestDialog* dialog = TTestDialog::Create(nullptr);
    TOwned<TTestDialog> owner(dialog);
    TOwned<TTimer> timer(TTimer::Create(nullptr));
    timer->SetInterval(100);
    timer->SetOnTimer([&](TObject*) {
        // Clearing the dialog's field guards against a second free on a later tick and lets the
        // driver see that the control has gone.
        if (dialog->Second) {
            dialog->Second->Free();
            dialog->Second = nullptr;
        }
    });
    SetModalDriver([&](TCustomForm&) {
        // The control to be freed must hold the focus first, or the typing below would not test a
        // lost focus.
        EXPECT_EQ(GetFocus(), dialog->Second->Handle());
        Clock.Advance(100);
        EXPECT_EQ(dialog->Second, nullptr);
        // The text, Tab and Return arrive with the focused control gone, and the dialog must still
        // be able to close by its box.
        TInputSim::TypeText("x");
        TInputSim::PressKey(VK_TAB);
        TInputSim::PressKey(VK_RETURN);
        TInputSim::ClickCloseBox(dialog);
    });
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
}

TEST_F(ControlsTest, DialogOpenedFromADialogFreesItselfWhenTheOuterLoopGoesOn) {
    TOwned<TTestDialog> outer(TTestDialog::Create(nullptr));
    TModalResult innerResult = mrNone;
    bool innerDestroyed = false;
    outer->Ok->OnClick = [&](TObject*) {
        TTestDialog* inner = TTestDialog::Create(nullptr);
        inner->OnClose = [](TObject*, TCloseAction& a) { a = caFree; };
        inner->OnDestroy = [&](TObject*) { innerDestroyed = true; };
        innerResult = inner->ShowModal();
    };
    // The driver is called once for each modal dialog. The call for the inner one happens while
    // the outer call is still inside its Click, so level is 2 there and 1 outside.
    int level = 0;
    SetModalDriver([&](TCustomForm& d) {
        ++level;
        if (level == 1) {
            // This call returns only after the inner ShowModal has returned, since the button's
            // handler waits for it.
            TInputSim::Click(outer->Ok); // opens the inner dialog; its user closes it
            EXPECT_TRUE(innerDestroyed); // the outer loop handled its release
            TInputSim::ClickCloseBox(&d);
        } else {
            TInputSim::PressKey(VK_TAB);
            TInputSim::ClickCloseBox(&d);
        }
    });
    EXPECT_EQ(outer->ShowModal(), mrCancel);
    EXPECT_EQ(innerResult, mrCancel);
    Application->ProcessMessages();
    EXPECT_TRUE(innerDestroyed);
}
