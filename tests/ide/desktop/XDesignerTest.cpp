// kvride design on a real X server of the test's own, driven by XTest and checked by
// screenshots of its windows.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

#include "CliInspectForm.h"
#include "DesignWindows.h"
#include "ExpectedImage.h"
#include "HostFixture.h"
#include "XServer.h"
#include "controls/Dialogs.h"
#include "controls/InputSim.h"
#include "controls/Menus.h"

// Starts kvride as a child process on a private X server, sends it pointer and key events through
// XTest, and compares screenshots of its windows with stored pictures. A second designer, the
// mirror, is laid out inside the test process from the same @demo form, and its rows, items and
// controls give the points to click in the real windows. Steps that scroll or open a list
// therefore go to both. A test starts the designer, drives it, waits for pictures or saved text,
// then ends the process. The macro keeps Xlib's Screen type from taking that name here.
#define Screen XScreen
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#undef Screen

extern char** environ;

namespace {

// Holds the server, the test's own connection to it, the kvride process and the mirror. The real
// windows are known only by their X ids; positions inside them come from the mirror, so both sides
// must be scrolled alike whenever a point is computed.
class XDesignerTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        Server = std::make_unique<TXServer>();
        if (Server->Name.empty())
            GTEST_SKIP() << "skipped: no X server (Xvfb could not be started)";
        Dpy = XOpenDisplay(Server->Name.c_str());
        // A window may go between listing it and asking about it: not the test's failure.
        XSetErrorHandler([](::Display*, XErrorEvent*) { return 0; });
        ASSERT_NE(Dpy, nullptr) << "cannot connect to " << Server->Name;
        int event, error, major, minor;
        if (!XTestQueryExtension(Dpy, &event, &error, &major, &minor))
            GTEST_SKIP() << "skipped: the X server has no XTest";
    }
    // Also runs after a skipped or failed SetUp, hence the checks for what was not created. A
    // process still recorded in Pid is reaped before the server it draws on goes away.
    void TearDown() override {
        if (Pid) Reap(Pid, 1);
        if (Dpy) XCloseDisplay(Dpy);
        Server.reset();
        HostTest::TearDown();
    }

    // The viewable top-level window of that name, 0 when there is none now.
    Window Viewable(const std::string& name) {
        XSync(Dpy, False);
        Window found = 0, root, parent, *children = nullptr;
        unsigned count = 0;
        XQueryTree(Dpy, DefaultRootWindow(Dpy), &root, &parent, &children, &count);
        // Only direct children of the root are looked at, and the first match ends the search.
        for (unsigned i = 0; i < count && !found; ++i) {
            XWindowAttributes a;
            char* text = nullptr;
            // A window that vanished since the listing makes these calls return 0 and is passed
            // over; so is one that is not mapped or has no name.
            if (XGetWindowAttributes(Dpy, children[i], &a) && a.map_state == IsViewable &&
                XFetchName(Dpy, children[i], &text) && text) {
                if (name == text) found = children[i];
                XFree(text);
            }
        }
        if (children) XFree(children);
        return found;
    }
    // The viewable top-level window covering exactly `r` on the screen, 0 when none.
    Window ViewableAt(const TRect& r) {
        XSync(Dpy, False);
        Window found = 0, root, parent, *children = nullptr;
        unsigned count = 0;
        XQueryTree(Dpy, DefaultRootWindow(Dpy), &root, &parent, &children, &count);
        for (unsigned i = 0; i < count && !found; ++i) {
            XWindowAttributes a;
            // Position and size must all match. This finds windows such as the value list and the
            // verb menu, which the tests locate by the rectangle of their counterpart in the
            // mirror.
            if (XGetWindowAttributes(Dpy, children[i], &a) && a.map_state == IsViewable &&
                a.x == r.Left && a.y == r.Top && a.width == r.Width() && a.height == r.Height())
                found = children[i];
        }
        if (children) XFree(children);
        return found;
    }
    // A button pressed and released at `screen`, in root coordinates: with no window
    // manager moving them, the windows are where the platform put them.
    void Press(TPoint screen, unsigned button = 1, bool ctrl = false) {
        // Ctrl is held around the whole click and released afterwards, so it cannot leak into
        // later input. Buttons follow X numbering: 1 is left, 3 is right and 5 is one wheel step
        // down.
        const KeyCode control = XKeysymToKeycode(Dpy, XK_Control_L);
        if (ctrl) XTestFakeKeyEvent(Dpy, control, True, CurrentTime);
        // Screen number -1 means the screen the pointer is on. The motion comes first because a
        // button event carries no position of its own.
        XTestFakeMotionEvent(Dpy, -1, screen.X, screen.Y, CurrentTime);
        XTestFakeButtonEvent(Dpy, button, True, CurrentTime);
        XTestFakeButtonEvent(Dpy, button, False, CurrentTime);
        if (ctrl) XTestFakeKeyEvent(Dpy, control, False, CurrentTime);
        XSync(Dpy, False);
    }
    // Polls, because the window is created by another process in its own time. The result is 0
    // when the wait runs out, so callers must check it before use.
    Window FindWindow(const std::string& name) {
        Window found = 0;
        WaitFor([&] { return (found = Viewable(name)) != 0; });
        return found;
    }
    bool Gone(const std::string& name) {
        return WaitFor([&] { return Viewable(name) == 0; }, 10);
    }
    // With WNOHANG, waitpid returns 0 at once while the child is still running.
    bool Running() { return Pid && waitpid(Pid, nullptr, WNOHANG) == 0; }

    // Copies the window's pixels into a surface with the top byte cleared, which gives the image
    // comparison plain colours.
    TSurface Shot(Window w) {
        XSync(Dpy, False);
        XWindowAttributes a;
        XGetWindowAttributes(Dpy, w, &a);
        XImage* image = XGetImage(Dpy, w, 0, 0, static_cast<unsigned>(a.width),
                                  static_cast<unsigned>(a.height), AllPlanes, ZPixmap);
        TSurface s(a.width, a.height, 0);
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x)
                s.Row(y)[x] = static_cast<TPixel>(XGetPixel(image, x, y) & 0xFFFFFF);
        XDestroyImage(image);
        return s;
    }

    // Waits until the window shows the expected picture; the last screenshot is kept when not.
    ::testing::AssertionResult Shows(Window w, const std::string& picture) {
        const std::string expected = std::string(KVR_TEST_DATA) + "/expected/" + picture;
        const std::string actual =
            std::string(::testing::UnitTest::GetInstance()->original_working_dir()) + "/" + picture;
        ::testing::AssertionResult last = ::testing::AssertionFailure();
        // kvride repaints some time after the input, so a first mismatch means little: a fresh
        // screenshot is compared on each poll. The assignment inside the condition keeps the
        // latest result, whose message explains a failure.
        WaitFor(
            [&] {
                return static_cast<bool>(last = MatchesExpectedImage(Shot(w), expected, actual));
            },
            10);
        return last;
    }

    // Takes a point inside `w` and turns it into root coordinates, so the click lands correctly
    // wherever the window stands.
    void Click(Window w, int x, int y) {
        Window child;
        int rx = 0, ry = 0;
        XTranslateCoordinates(Dpy, w, DefaultRootWindow(Dpy), x, y, &rx, &ry, &child);
        Press({rx, ry});
    }
    // Sends the key to whichever window has the focus on the server; no window is named. Modifiers
    // go down before the key and come up after it, in reverse order.
    void Key(KeySym sym, bool ctrl = false, bool shift = false) {
        const KeyCode code = XKeysymToKeycode(Dpy, sym);
        const KeyCode ctrlCode = XKeysymToKeycode(Dpy, XK_Control_L);
        const KeyCode shiftCode = XKeysymToKeycode(Dpy, XK_Shift_L);
        if (ctrl) XTestFakeKeyEvent(Dpy, ctrlCode, True, CurrentTime);
        if (shift) XTestFakeKeyEvent(Dpy, shiftCode, True, CurrentTime);
        XTestFakeKeyEvent(Dpy, code, True, CurrentTime);
        XTestFakeKeyEvent(Dpy, code, False, CurrentTime);
        if (shift) XTestFakeKeyEvent(Dpy, shiftCode, False, CurrentTime);
        if (ctrl) XTestFakeKeyEvent(Dpy, ctrlCode, False, CurrentTime);
        XSync(Dpy, False);
    }
    void Type(const std::string& text) {
        for (char c : text) {
            // A capital is sent as its small letter with Shift: for 'O', 'O' - 'A' + XK_a gives
            // XK_o. Other characters go out without Shift, so text passed here must not contain
            // ones that need it, such as '!'.
            if (c >= 'A' && c <= 'Z')
                Key(static_cast<KeySym>(c - 'A' + XK_a), false, true);
            else if (c == ' ')
                Key(XK_space);
            else
                Key(static_cast<KeySym>(static_cast<unsigned char>(c)));
        }
    }
    // Sends the request a window manager sends when its close button is used. It only asks: the
    // program may put up a prompt and stay open.
    void Close(Window w) {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = w;
        e.xclient.message_type = XInternAtom(Dpy, "WM_PROTOCOLS", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = static_cast<long>(XInternAtom(Dpy, "WM_DELETE_WINDOW", False));
        XSendEvent(Dpy, w, False, NoEventMask, &e);
        XSync(Dpy, False);
    }

    // kvride design on @demo, saving to `Save`; waits for both windows.
    void StartDesigner() {
        // Saved by a name relative to its folder, so that the prompt naming it is the same
        // on every run.
        Save = (Temp.Path / "designed.dfm").string();
        Log = (Temp.Path / "kvride.log").string();
        // DISPLAY points kvride at the private server. The working folder is the temporary one,
        // which is where the relative name after --save ends up.
        Pid = Spawn(
            {KVR_KVRIDE, "--packages", BinFolder(), "design", "@demo", "--save", "designed.dfm"},
            {"DISPLAY=" + Server->Name, "KVR_REGISTRY=" + RegistryFile}, Log, Temp.Path.string());
        // A fatal assertion leaves only this helper, so tests call it inside
        // ASSERT_NO_FATAL_FAILURE to stop as well.
        ASSERT_NE(Pid, 0) << "kvride did not start";
        Inspector = FindWindow("Object Inspector");
        ASSERT_NE(Inspector, 0u) << "no Object Inspector window appeared; kvride said: "
                                 << ReadFileText(Log);
        Form = FindWindow("kvride demo");
        ASSERT_NE(Form, 0u) << "no form window appeared";
        // The same windows laid out here without a display tell where rows and items are;
        // navigation goes to both.
        MirrorContext.PackageFolders = {BinFolder()};
        MirrorSession = std::make_unique<TInspectorSession>(MirrorContext, "@demo");
        Mirror = std::make_unique<TDesignWindows>(MirrorSession->Form(), "",
                                                  &MirrorSession->Registrations());
        TInputSim::Process();
    }
    // For use when nothing is unsaved: otherwise the close request brings up the prompt and the
    // process does not end by itself.
    void StopDesigner(Window closed) {
        Close(closed);
        EndDesigner();
    }
    // kvride ends by itself, with exit code 0.
    void EndDesigner() {
        const int code = Reap(Pid, 20);
        // Cleared at once so that TearDown does not reap the same process again.
        Pid = 0;
        EXPECT_EQ(code, 0) << "kvride did not end cleanly after the close request; it said: "
                           << ReadFileText(Log);
        // The windows were built on the session's form and registrations, so they go before the
        // session.
        Mirror.reset();
        MirrorSession.reset();
    }
    // Turns a screen point of the mirror into an offset within its inspector window. The offset
    // holds for the real inspector too, even if that window stands elsewhere on its screen.
    TPoint InInspector(TPoint screen) {
        TRect bounds;
        GetWindowRect(Mirror->InspectorWindow()->Handle(), &bounds);
        return {screen.X - bounds.Left, screen.Y - bounds.Top};
    }
    // Gives the screen point `x` pixels into the row with this path, at half its height. Each row
    // takes RowHeight plus one pixel, and rows scrolled off the top are subtracted. With RowHeight
    // 16, index 5 and TopRow 2, the point is 3 * 17 + 8 = 59 pixels below the rows' origin. The
    // row must be scrolled into view for a click there to reach it.
    TPoint RowPoint(const std::string& path, int x) {
        const auto rows = PaintedRows(Mirror->Inspector(), Mirror->PaintOptions());
        int index = 0;
        while (index < static_cast<int>(rows.size()) &&
               rows[static_cast<size_t>(index)]->Path() != path)
            ++index;
        EXPECT_LT(index, static_cast<int>(rows.size())) << "no row " << path;
        const TPoint origin = Mirror->InspectorWindow()->ClientToScreen(Mirror->RowsOrigin());
        const int pitch = Mirror->PaintOptions().RowHeight + 1;
        return {origin.X + x, origin.Y + (index - Mirror->TopRow()) * pitch + pitch / 2};
    }
    TPoint ValuePoint(const std::string& path) {
        return RowPoint(path, Mirror->PaintOptions().NameWidth + 2 + 30);
    }
    // Aims half a row height in from the right end of the value column. With NameWidth 100,
    // ValueWidth 120 and RowHeight 16, x is 100 + 2 + 120 - 8 = 214.
    TPoint ButtonPoint(const std::string& path) {
        const TInspectorPaintOptions& o = Mirror->PaintOptions();
        return RowPoint(path, o.NameWidth + 2 + o.ValueWidth - o.RowHeight / 2);
    }
    TPoint ListItemPoint(int index) {
        const TRect r = Mirror->ComponentList()->ItemRect(index);
        return Mirror->ComponentList()->ClientToScreen({r.Left + 5, r.Top + 3});
    }
    // `screen` is a point of the mirror: it is used as it is for the simulated click and converted
    // for the real inspector. Using both keeps selection and scrolling in step, on which later
    // points depend.
    void ClickBoth(TPoint screen) {
        const TPoint p = InInspector(screen);
        Click(Inspector, p.X, p.Y);
        TInputSim::Click(screen);
    }
    // The two arguments must name the same key, once as an X keysym and once as a virtual key;
    // nothing here checks that they agree.
    void KeyBoth(KeySym sym, WORD virtKey) {
        Key(sym);
        TInputSim::PressKey(virtKey);
    }
    // Acts on kvride alone, for edits and dialogs the mirror need not follow. The mirror keeps its
    // old values, but its rows still give the positions.
    void ClickInInspector(TPoint screen) {
        const TPoint p = InInspector(screen);
        Click(Inspector, p.X, p.Y);
    }

    std::unique_ptr<TXServer> Server;
    ::Display* Dpy = nullptr;
    // 0 means that there is no child process to reap.
    pid_t Pid = 0;
    std::string Save, Log;
    Window Inspector = 0, Form = 0;
    TCliContext MirrorContext{std::cout, std::cerr};
    // Declared before Mirror, so that it is also destroyed after it when a test ends early.
    std::unique_ptr<TInspectorSession> MirrorSession;
    std::unique_ptr<TDesignWindows> Mirror;
};

TEST_F(XDesignerTest, TypingACaptionRepaintsTheFormAndCtrlSSavesIt) {
    ASSERT_NO_FATAL_FAILURE(StartDesigner());
    EXPECT_TRUE(Shows(Inspector, "design-inspector.png"));
    EXPECT_TRUE(Shows(Form, "design-form.png"));
    ClickInInspector(ValuePoint("Caption"));
    Type("On X");
    Key(XK_Return);
    EXPECT_TRUE(Shows(Form, "design-form-typed.png"));
    Key(XK_s, true);
    // The components of the packages are not loaded here: the text says what was saved.
    const auto saved = [&] {
        return ReadFileText(Save).find("Caption = 'On X'") != std::string::npos;
    };
    EXPECT_TRUE(WaitFor(saved, 10)) << "Ctrl+S did not save the caption; the file holds:\n"
                                    << ReadFileText(Save) << "\nkvride said: " << ReadFileText(Log);
    StopDesigner(Inspector);
}

TEST_F(XDesignerTest, TickingVisibleAndTheStringEditorOnACaption) {
    ASSERT_NO_FATAL_FAILURE(StartDesigner());
    ClickBoth(ListItemPoint(1));      // Label1
    ClickBoth(RowPoint("Align", 40)); // the name cell: the rows keep the keys
    // End can scroll the rows, and the point for Visible is worked out from the mirror's top row,
    // so the key has to reach both sides.
    KeyBoth(XK_End, VK_END);
    ClickBoth(ValuePoint("Visible"));
    EXPECT_TRUE(Shows(Inspector, "design-visible-unticked.png"));

    KeyBoth(XK_Home, VK_HOME);
    EXPECT_TRUE(Shows(Inspector, "design-label-rows.png"));
    ClickInInspector(ButtonPoint("Caption"));
    const Window editor = FindWindow("String-Editor");
    ASSERT_NE(editor, 0u) << "the string editor did not open; kvride said: " << ReadFileText(Log);
    // The dialog opens with its text selected: typing replaces it.
    Type("Two");
    // Ctrl+Return breaks the line inside the editor, while the plain Return further down accepts
    // the text.
    Key(XK_Return, true);
    Type("Lines");
    EXPECT_TRUE(Shows(editor, "design-string-editor.png"));
    Key(XK_Return);
    EXPECT_TRUE(Shows(Form, "design-form-two-lines.png"));
    Key(XK_s, true);
    const auto saved = [&] {
        const std::string text = ReadFileText(Save);
        // The form file writes the line break as the character codes #13#10 between two quoted
        // parts. Both edits have to be in the same saved file.
        return text.find("'Two'#13#10'Lines'") != std::string::npos &&
               text.find("Visible = False") != std::string::npos;
    };
    EXPECT_TRUE(WaitFor(saved, 10)) << "the file holds:\n" << ReadFileText(Save);
    StopDesigner(Form);
}

TEST_F(XDesignerTest, ClosingWithUnsavedChangesAsksAndCancelKeepsTheDesignerOpenYesSaves) {
    ASSERT_NO_FATAL_FAILURE(StartDesigner());
    ClickInInspector(ValuePoint("Caption"));
    Type("Unsaved");
    Key(XK_Return);
    EXPECT_TRUE(Shows(Form, "design-form-unsaved.png"));

    // Cancel (Escape) on the prompt: nothing closes, nothing is written.
    Close(Inspector);
    Window prompt = FindWindow("Confirmation");
    ASSERT_NE(prompt, 0u) << "no prompt; kvride said: " << ReadFileText(Log);
    EXPECT_TRUE(Shows(prompt, "design-save-prompt.png"));
    Key(XK_Escape);
    // Waits for the prompt to go before looking at the process and the windows, so that the answer
    // has been acted on by then.
    EXPECT_TRUE(Gone("Confirmation"));
    EXPECT_TRUE(Running());
    EXPECT_NE(Viewable("Object Inspector"), 0u);
    EXPECT_FALSE(std::filesystem::exists(Save));

    // Yes, clicked, on the prompt of the form's close request: saved, then kvride ends.
    Close(Form);
    prompt = FindWindow("Confirmation");
    ASSERT_NE(prompt, 0u);
    // The same prompt laid out here tells where its Yes button is.
    TOwned<TForm> mirror(
        CreateMessageDialog("Save changes to designed.dfm?", mtConfirmation, mbYesNoCancel));
    mirror->Show();
    TRect bounds;
    GetWindowRect(mirror->Handle(), &bounds);
    const TPoint yes = TInputSim::Center(dynamic_cast<TControl*>(mirror->FindComponent("Yes")));
    // Subtracting the mirrored prompt's corner leaves an offset inside the window, so the two
    // prompts need not stand at the same place.
    Click(prompt, yes.X - bounds.Left, yes.Y - bounds.Top);
    mirror->Hide();
    // The close request was already sent and answered, so this only waits for the end. The file
    // can then be read without polling.
    EndDesigner();
    EXPECT_NE(ReadFileText(Save).find("Caption = 'Unsaved'"), std::string::npos)
        << "the file holds:\n"
        << ReadFileText(Save);
}

TEST_F(XDesignerTest, NoOnThePromptEndsTheDesignerWithoutWriting) {
    ASSERT_NO_FATAL_FAILURE(StartDesigner());
    ClickInInspector(ValuePoint("Caption"));
    Type("Dropped");
    Key(XK_Return);
    // Input waits behind the close request: the caption must have arrived first.
    ASSERT_NE(FindWindow("Dropped"), 0u);
    Close(Inspector);
    ASSERT_NE(FindWindow("Confirmation"), 0u) << "no prompt; kvride said: " << ReadFileText(Log);
    Key(XK_Tab); // from Yes to No
    Key(XK_Return);
    EndDesigner();
    // Checked after the process has ended, when no late write can follow.
    EXPECT_FALSE(std::filesystem::exists(Save));
}

TEST_F(XDesignerTest, ClickingControlsOnTheFormSelectsThemWithGrabHandles) {
    ASSERT_NO_FATAL_FAILURE(StartDesigner());
    // Where the controls are, from the form laid out here.
    TCustomForm* form = Mirror->FormWindow();
    // Presses at the mirrored control's screen position without converting it, which relies on the
    // real form standing at the same place as the mirrored one.
    auto clickOn = [&](const char* name, bool ctrl) {
        Press(TInputSim::Center(dynamic_cast<TControl*>(form->FindComponent(name))), 1, ctrl);
    };
    clickOn("Label1", false);
    EXPECT_TRUE(Shows(Form, "design-form-label-picked.png"));
    EXPECT_TRUE(Shows(Inspector, "design-inspector-label-picked.png"));
    // With Ctrl held, the button joins the label in the selection instead of replacing it.
    clickOn("Button1", true);
    EXPECT_TRUE(Shows(Form, "design-form-two-picked.png"));
    StopDesigner(Inspector);
}

TEST_F(XDesignerTest, TheValueListIsAWindowOfItsOwnAndAClickInItChooses) {
    ASSERT_NO_FATAL_FAILURE(StartDesigner());
    // Opened on both sides: the mirror's list supplies the rectangle by which the real one is
    // found and the position of each item.
    ClickBoth(ButtonPoint("BorderStyle"));
    TPopupList* values = Mirror->ValueList();
    ASSERT_TRUE(values->Open());
    TRect r;
    GetWindowRect(values->Handle(), &r);
    Window list = 0;
    WaitFor([&] { return (list = ViewableAt(r)) != 0; }, 10);
    ASSERT_NE(list, 0u) << "no X window for the value list";
    EXPECT_TRUE(Shows(list, "design-value-list.png"));
    int dialog = -1;
    for (int i = 0; i < values->Count(); ++i)
        if (values->Items()->Get(i) == "bsDialog") dialog = i;
    // Stops here if the value is missing, before -1 could be used as an item index.
    ASSERT_GE(dialog, 0);
    const TRect item = values->ItemRect(dialog);
    // Only the real list is clicked; the mirror's copy has served its purpose.
    Press(values->ClientToScreen({item.Left + 5, item.Top + item.Height() / 2}));
    EXPECT_TRUE(WaitFor([&] { return ViewableAt(r) == 0; }, 10)) << "the list did not close";
    Key(XK_s, true);
    EXPECT_TRUE(WaitFor(
        [&] { return ReadFileText(Save).find("BorderStyle = bsDialog") != std::string::npos; }, 10))
        << "the file holds:\n"
        << ReadFileText(Save) << "\nkvride said: " << ReadFileText(Log);
    StopDesigner(Inspector);
}

TEST_F(XDesignerTest, RightClickingAComponentOffersItsVerbsAndOneRunsWithItsDialog) {
    ASSERT_NO_FATAL_FAILURE(StartDesigner());
    TListBox* components = Mirror->ComponentList();
    int memory = -1;
    for (int i = 0; i < components->Count(); ++i)
        if (components->Items()->Get(i) == "KVRSysMemory1: TKVRSysMemory") memory = i;
    ASSERT_GE(memory, 0);
    // The wheel scrolls both lists alike until the component shows.
    const TPoint over = components->ClientToScreen({20, 20});
    // Scrolls until the component is among the first four visible items: for index 9 the loop goes
    // on while TopIndex is 5 or less and stops at 6. The guard ends it after 20 steps if the list
    // cannot scroll that far.
    for (int guard = 0; guard < 20 && memory >= components->TopIndex() + 4; ++guard) {
        // Button 5 on the X server and a delta of -120 in the mirror are the same single wheel
        // step down.
        Press(over, 5);
        TInputSim::MouseWheel(-120, over);
    }
    const TRect item = components->ItemRect(memory);
    const TPoint at = components->ClientToScreen({item.Left + 5, item.Top + 3});
    Press(at, 3);
    TInputSim::Click(at, mbRight);
    // The menu opened here tells where kvride's is and where its items are.
    ASSERT_EQ(kvr_detail::OpenMenuWindows().size(), 1u);
    TRect r, view;
    GetWindowRect(kvr_detail::OpenMenuWindows()[0], &r);
    // Both rectangles are read while the mirror's menu is open, since closing it takes away the
    // window they describe. Index 1 is the second verb, the one expected to open the dialog below.
    ASSERT_TRUE(kvr_detail::OpenMenuItemRect(Mirror->VerbMenu()->Items()->Items(1), view));
    kvr_detail::CloseMenus();
    Window popup = 0;
    WaitFor([&] { return (popup = ViewableAt(r)) != 0; }, 10);
    ASSERT_NE(popup, 0u) << "no X window for the verbs; kvride said: " << ReadFileText(Log);
    EXPECT_TRUE(Shows(popup, "design-verbs.png"));
    // The item's rectangle is in screen coordinates, so its centre can be pressed directly.
    Press({(view.Left + view.Right) / 2, (view.Top + view.Bottom) / 2});
    const Window dialog = FindWindow("View Infos...");
    ASSERT_NE(dialog, 0u) << "the verb's dialog did not open; kvride said: " << ReadFileText(Log);
    Close(dialog);
    EXPECT_TRUE(Gone("View Infos..."));
    // The verb marked the form modified: saved, so that closing asks nothing.
    Key(XK_s, true);
    EXPECT_TRUE(WaitFor([&] { return std::filesystem::exists(Save); }, 10));
    StopDesigner(Inspector);
}

} // namespace
