/*
 * Tests the window functions directly, on bare windows without any form or control class around
 * them. The windows share one procedure that logs each message in a common list and passes it on
 * to DefWindowProc. Tests that check the log clear it just before the step of interest, since
 * creating and showing windows fills it too. The areas covered are the message queue, destruction,
 * geometry, invalid regions and focus.
 */
#include "ControlsFixtures.h"

namespace {
// One list serves all the windows and outlives a single test, so old entries stay until a test
// clears them.
std::vector<UINT>& Seen() {
    static std::vector<UINT> seen;
    return seen;
}
LRESULT CALLBACK_Record(HWND h, UINT msg, WPARAM w, LPARAM l) {
    // Logged before the default handling, so messages sent from within it come later in the list,
    // in order of arrival.
    Seen().push_back(msg);
    return DefWindowProc(h, msg, w, l);
}
HWND MakeWindow(DWORD style, int x, int y, int w, int h, HWND parent = nullptr, DWORD ex = 0) {
    WNDCLASS wc;
    wc.lpfnWndProc = &CALLBACK_Record;
    wc.lpszClassName = "RecordWindow";
    // Registers the class on each call and ignores the result, so tests need no preparation before
    // their first window.
    RegisterClass(&wc);
    return CreateWindowEx(ex, "RecordWindow", "text", style, x, y, w, h, parent, 0, 0, nullptr);
}
} // namespace

class WinManagerTest : public ControlsTest {};

TEST_F(WinManagerTest, QueueOrderFiltersAndQuit) {
    HWND a = MakeWindow(WS_POPUP, 0, 0, 10, 10);
    HWND b = MakeWindow(WS_POPUP, 0, 0, 10, 10);
    PostMessage(a, WM_USER + 1, 0, 0);
    PostMessage(b, WM_USER + 2, 0, 0);
    PostMessage(a, WM_USER + 3, 0, 0);
    MSG m;
    // The window filter takes the second message posted and leaves the two for the other window in
    // their order.
    ASSERT_TRUE(PeekMessage(&m, b, 0, 0, PM_REMOVE)); // only b's
    EXPECT_EQ(m.message, WM_USER + 2u);
    // The range filter finds the last message, but PM_NOREMOVE leaves it queued, so it turns up
    // again after the first one has been taken.
    ASSERT_TRUE(PeekMessage(&m, nullptr, WM_USER + 3, WM_USER + 3, PM_NOREMOVE));
    EXPECT_EQ(m.message, WM_USER + 3u);
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_USER + 1u);
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_USER + 3u);
    // Nothing left and no timer: GetMessage hands out WM_NULL instead of waiting for ever.
    EXPECT_TRUE(GetMessage(&m, nullptr, 0, 0));
    EXPECT_EQ(m.message, WM_NULL);
    PostQuitMessage(3);
    // The quit request makes GetMessage return false, and the exit code arrives in wParam.
    EXPECT_FALSE(GetMessage(&m, nullptr, 0, 0));
    EXPECT_EQ(m.wParam, 3u);
    DestroyWindow(a);
    DestroyWindow(b);
}

TEST_F(WinManagerTest, DestroyedWindowsStayDeadAndTheirMessagesGo) {
    HWND a = MakeWindow(WS_POPUP, 0, 0, 10, 10);
    HWND child = MakeWindow(WS_CHILD | WS_VISIBLE, 1, 1, 5, 5, a);
    PostMessage(child, WM_USER, 0, 0);
    Seen().clear();
    DestroyWindow(a);
    EXPECT_FALSE(IsWindow(a));
    EXPECT_FALSE(IsWindow(child));
    // The message posted to the child was never fetched; it has to leave the queue together with
    // its window.
    EXPECT_EQ(GetQueueLength(), 0);
    // Parent first for WM_DESTROY; children before their parent for WM_NCDESTROY.
    std::vector<UINT> expected = {WM_DESTROY, WM_DESTROY, WM_NCDESTROY, WM_NCDESTROY};
    EXPECT_EQ(Seen(), expected);
    HWND again = MakeWindow(WS_POPUP, 0, 0, 10, 10);
    // A handle that was used again would let an old copy of it reach a stranger's window.
    EXPECT_NE(again, a);
    EXPECT_NE(again, child);
    EXPECT_EQ(SendMessage(a, WM_GETTEXTLENGTH, 0, 0), 0);
    DestroyWindow(again);
}

TEST_F(WinManagerTest, GeometryAndHitTesting) {
    HWND top = MakeWindow(WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU, 100, 50, 200, 150);
    TRect in = kvr_detail::GetClientInsets(top);
    EXPECT_EQ(in.Left, GetSystemMetrics(SM_CXDLGFRAME));
    EXPECT_EQ(in.Top, GetSystemMetrics(SM_CYDLGFRAME) + GetSystemMetrics(SM_CYCAPTION) + 1);
    HWND edge =
        MakeWindow(WS_CHILD | WS_VISIBLE | WS_VSCROLL, 10, 10, 60, 40, top, WS_EX_CLIENTEDGE);
    TRect client;
    GetClientRect(edge, &client);
    // The client edge takes 2 pixels on each side, 4 in each direction, and the vertical scroll
    // bar narrows only the width.
    EXPECT_EQ(client, Rect(0, 0, 60 - 4 - GetSystemMetrics(SM_CXVSCROLL), 40 - 4));
    TPoint p{0, 0};
    ClientToScreen(edge, &p);
    // The client origin on the screen adds up the parent's position, the parent's insets, the
    // child's position of 10 and its 2 pixel edge.
    EXPECT_EQ(p, Point(100 + in.Left + 10 + 2, 50 + in.Top + 10 + 2));
    EXPECT_EQ(WindowFromPoint(p), edge);
    EXPECT_EQ(SendMessage(edge, WM_NCHITTEST, 0, MakeLParamPoint(p.X - 1, p.Y)), HTBORDER);
    // The scroll bar starts in the column just right of the client area, so one pixel there is
    // enough for the hit test.
    TRect bar{p.X + client.Right, p.Y, p.X + client.Right + 1, p.Y + 1};
    EXPECT_EQ(SendMessage(edge, WM_NCHITTEST, 0, MakeLParamPoint(bar.Left, bar.Top)), HTVSCROLL);
    EnableWindow(edge, FALSE);
    EXPECT_EQ(WindowFromPoint(p), top); // disabled children leave the point to their parent
    // Enabled again first, so that the next check depends on the hiding alone.
    EnableWindow(edge, TRUE);
    ShowWindow(edge, SW_HIDE);
    EXPECT_EQ(WindowFromPoint(p), top);
    EXPECT_EQ(WindowFromPoint({5, 5}), nullptr);
    TRect close;
    ASSERT_TRUE(kvr_detail::GetCloseBoxRect(top, &close));
    EXPECT_EQ(SendMessage(top, WM_NCHITTEST, 0, MakeLParamPoint(close.Left + 2, close.Top + 2)),
              HTCLOSE);
    DestroyWindow(top);
}

TEST_F(WinManagerTest, InvalidRegionsAreUnionsUntilPainted) {
    HWND top = MakeWindow(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    // Clears the region left from showing the window, which would otherwise be part of the union.
    kvr_detail::PaintPending();
    TRect r1{10, 10, 20, 20}, r2{50, 60, 70, 80}, u;
    InvalidateRect(top, &r1, FALSE);
    InvalidateRect(top, &r2, FALSE);
    ASSERT_TRUE(GetUpdateRect(top, &u, FALSE));
    // The result is the bounding box of both rectangles, so it also covers points that neither of
    // them contains.
    EXPECT_EQ(u, Rect(10, 10, 70, 80));
    Seen().clear();
    UpdateWindow(top);
    EXPECT_FALSE(GetUpdateRect(top, &u, FALSE));
    EXPECT_NE(std::find(Seen().begin(), Seen().end(), static_cast<UINT>(WM_PAINT)), Seen().end());
    DestroyWindow(top);
}

TEST_F(WinManagerTest, FocusMessagesComeInOrder) {
    HWND top = MakeWindow(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    HWND a = MakeWindow(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, top);
    HWND b = MakeWindow(WS_CHILD | WS_VISIBLE, 20, 0, 10, 10, top);
    SetFocus(a);
    Seen().clear();
    EXPECT_EQ(SetFocus(b), a);
    EXPECT_EQ(Seen(), (std::vector<UINT>{WM_KILLFOCUS, WM_SETFOCUS}));
    EnableWindow(b, FALSE);
    // Disabling the window that has the focus takes the focus away and gives it to no other
    // window.
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_EQ(SetFocus(b), nullptr); // a disabled window takes no focus
    EXPECT_EQ(GetFocus(), nullptr);
    DestroyWindow(top);
}
