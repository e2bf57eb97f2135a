/*
 * Frees controls from inside callbacks, set off by their own input, by a page change or by a
 * timer, and checks that the rest of the form still takes input. In the table test, Make builds
 * the control with the handler that frees it and Play sends the input that runs the handler. A
 * control that outlives the freed one, a second button or the remaining page, is then used to show
 * that focus, mouse capture and painting still work.
 */
#include <functional>

#include "StdCtrlsFixture.h"
#include "controls/Timer.h"

// Controls freed by a handler of their own input (the VCL asks for Release, but such code
// exists): the message that was being handled stops there and the form goes on working.
TEST_F(StdCtrlsTest, ControlFreedByItsOwnEventHandlerLeavesTheFormWorking) {
    struct TCase {
        const char* Name;
        // Makes the control on the form, wires a handler that frees it, returns it.
        std::function<TWinControl*(TForm*)> Make;
        // Sends the input that sets off the handler. The control is gone once that input has been
        // handled, so the pointer must not be used after it.
        std::function<void(TWinControl*)> Play;
    };
    const TCase cases[] = {
        {"list box, click",
         [](TForm* form) {
             TListBox* list = TListBox::Create(form);
             list->SetParent(form);
             list->SetBounds(10, 10, 100, 80);
             list->Items()->SetText("a\r\nb\r\nc\r\n");
             // Free comes last in the handler, because the captured pointer is dead after it.
             list->OnClick = [list](TObject*) { list->Free(); };
             return list;
         },
         [](TWinControl* c) { TInputSim::Click(c, 20, 5); }},
        {"check list, box click",
         [](TForm* form) {
             TCheckListBox* list = TCheckListBox::Create(form);
             list->SetParent(form);
             list->SetBounds(10, 10, 100, 80);
             list->Items()->SetText("a\r\nb\r\n");
             // The click at 5, 5 falls on the first row's check box rather than on its text, which
             // is what raises OnClickCheck.
             list->OnClickCheck = [list](TObject*) { list->Free(); };
             return list;
         },
         [](TWinControl* c) { TInputSim::Click(c, 5, 5); }},
        {"edit, typing",
         [](TForm* form) {
             TEdit* edit = TEdit::Create(form);
             edit->SetParent(form);
             edit->SetBounds(10, 10, 100, 21);
             edit->OnChange = [edit](TObject*) { edit->Free(); };
             return edit;
         },
         [](TWinControl* c) {
             c->SetFocus();
             // The "a" changes the text and frees the edit; the "b" is then typed with the focused
             // control already gone.
             TInputSim::TypeText("ab");
         }},
        {"button, click",
         [](TForm* form) {
             TButton* button = TButton::Create(form);
             button->SetParent(form);
             button->SetBounds(10, 10, 75, 25);
             button->OnClick = [button](TObject*) { button->Free(); };
             return button;
         },
         [](TWinControl* c) { TInputSim::Click(c); }},
        {"check box, mouse up",
         [](TForm* form) {
             TCheckBox* box = TCheckBox::Create(form);
             box->SetParent(form);
             box->SetBounds(10, 10, 97, 17);
             box->SetCaption("box");
             // Here the control goes while the release of the button is being handled, so the
             // capture check in the loop matters most for mouse cases like this one.
             box->OnMouseUp = [box](TObject*, TMouseButton, TShiftState, int, int) { box->Free(); };
             return box;
         },
         [](TWinControl* c) { TInputSim::Click(c); }},
        {"edit, key down",
         [](TForm* form) {
             TEdit* edit = TEdit::Create(form);
             edit->SetParent(form);
             edit->SetBounds(10, 10, 100, 21);
             // Freed at the first stage of the key, before the edit has moved its caret for it.
             edit->OnKeyDown = [edit](TObject*, Word&, TShiftState) { edit->Free(); };
             return edit;
         },
         [](TWinControl* c) {
             c->SetFocus();
             TInputSim::PressKey(VK_LEFT);
         }},
        {"list box, key press",
         [](TForm* form) {
             TListBox* list = TListBox::Create(form);
             list->SetParent(form);
             list->SetBounds(10, 10, 100, 80);
             list->Items()->SetText("a\r\nb\r\n");
             // A letter key is used because OnKeyPress needs a character; an arrow key would give
             // none.
             list->OnKeyPress = [list](TObject*, char&) { list->Free(); };
             return list;
         },
         [](TWinControl* c) {
             c->SetFocus();
             TInputSim::PressKey('B');
         }},
        {"list box, key up",
         [](TForm* form) {
             TListBox* list = TListBox::Create(form);
             list->SetParent(form);
             list->SetBounds(10, 10, 100, 80);
             list->Items()->SetText("a\r\nb\r\n");
             // By the time the key comes up, the list has already handled the key going down, so
             // this covers the last stage of a key.
             list->OnKeyUp = [list](TObject*, Word&, TShiftState) { list->Free(); };
             return list;
         },
         [](TWinControl* c) {
             c->SetFocus();
             TInputSim::PressKey(VK_DOWN);
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TForm* form = NewForm();
        // The survivor: it is not touched by the case, and its click count is the proof that the
        // form still works.
        TButton* other = TButton::Create(form);
        other->SetParent(form);
        other->SetBounds(150, 150, 75, 25);
        int otherClicks = 0;
        other->OnClick = [&](TObject*) { ++otherClicks; };
        TWinControl* victim = c.Make(form);
        ShowAndPaint(form);
        c.Play(victim);
        // Only the other button is left, so the freed control has taken itself out of its parent's
        // list.
        EXPECT_EQ(form->ControlCount(), 1);
        // A capture left behind would send later mouse input to a window that no longer exists.
        EXPECT_EQ(GetCapture(), nullptr);
        // Tab has to find a next control even though the one that had the focus may be gone.
        TInputSim::PressKey(VK_TAB);
        TInputSim::Click(other);
        kvr_detail::PaintPending();
        EXPECT_EQ(otherClicks, 1);
    }
}

TEST_F(StdCtrlsTest, PageFreedWhenTheActivePageChanges) {
    TForm* form = NewForm();
    TPageControl* pages = TPageControl::Create(form);
    pages->SetParent(form);
    pages->SetBounds(10, 10, 200, 100);
    TTabSheet* first = TTabSheet::Create(form);
    first->SetPageControl(pages);
    first->SetCaption("One");
    TTabSheet* second = TTabSheet::Create(form);
    second->SetPageControl(pages);
    second->SetCaption("Two");
    ShowAndPaint(form);
    // The handler frees the page being left, while the page control is still reporting the change.
    pages->OnChange = [first](TObject*) { first->Free(); };
    pages->SetFocus();
    TInputSim::PressKey(VK_RIGHT);
    kvr_detail::PaintPending();
    EXPECT_EQ(pages->PageCount(), 1);
    EXPECT_EQ(pages->ActivePage(), second);
    // With one page left there is nowhere to go. The handler still holds the freed page, so
    // another change event here would free it twice.
    TInputSim::PressKey(VK_LEFT);
    kvr_detail::PaintPending();
    EXPECT_EQ(pages->ActivePage(), second);
}

TEST_F(StdCtrlsTest, ComboFreedWhileItsListIsOpen) {
    TForm* form = NewForm();
    TComboBox* combo = TComboBox::Create(form);
    combo->SetParent(form);
    combo->SetStyle(csDropDownList);
    combo->SetBounds(10, 10, 150, 0);
    combo->Items()->SetText("a\r\nb\r\nc\r\n");
    TButton* other = TButton::Create(form);
    other->SetParent(form);
    other->SetBounds(10, 150, 75, 25);
    int otherClicks = 0;
    other->OnClick = [&](TObject*) { ++otherClicks; };
    ShowAndPaint(form);
    TInputSim::Click(combo);
    ASSERT_TRUE(combo->DroppedDown());
    // Worked out while the combo still exists: half a row below its lower edge, which is inside
    // the first row of the open list.
    TPoint inList = TInputSim::ScreenPoint(combo, 20, combo->Height() + combo->ItemHeight() / 2);
    TOwned<TTimer> timer(TTimer::Create(nullptr));
    timer->SetInterval(10);
    timer->SetOnTimer([&](TObject*) {
        // The timer frees the combo from outside its own input handling; clearing the pointer
        // keeps a later tick from freeing it again.
        if (combo) combo->Free();
        combo = nullptr;
    });
    // Moves the test clock by exactly one interval, so the timer fires without real waiting.
    Clock.Advance(10);
    EXPECT_EQ(combo, nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
    // The mouse goes to where the list stood, and the keys are those that would move in it and
    // accept a row; none of them may reach the freed combo.
    TInputSim::MouseMove(inList);
    TInputSim::Click(inList);
    TInputSim::PressKey(VK_DOWN);
    TInputSim::PressKey(VK_RETURN);
    TInputSim::Click(other);
    kvr_detail::PaintPending();
    EXPECT_EQ(otherClicks, 1);
}
