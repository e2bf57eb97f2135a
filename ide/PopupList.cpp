/*
 * A list box in a top-level window: Popup sizes, places and focuses it, and CloseUp hides it, also
 * when the focus is lost. A released mouse button over an item only calls OnChoose; closing the
 * list is left to the handler.
 */
#include "PopupList.h"

#include <algorithm>

#include "controls/Forms.h"
#include "controls/Messages.h"

KVR_IMPLEMENT_CLASS(TPopupList, TListBox) {}

TPopupList::TPopupList(TComponent* owner) : TListBox(owner) {
    FVisible = false;
}

void TPopupList::CreateParams(TCreateParams& params) {
    inherited::CreateParams(params);
    // Without WS_CHILD and a parent the window is placed in screen coordinates, as Popup expects.
    params.Style = (params.Style & ~WS_CHILD) | WS_POPUP | WS_BORDER | WS_CLIPSIBLINGS;
    params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
    params.WndParent = nullptr;
}

void TPopupList::Popup(TPoint screen, int width, int rows) {
    HandleNeeded();
    TOwned<TBitmap> measure(TBitmap::Create());
    measure->Canvas()->Font()->Assign(Font());
    int widest = width;
    for (int i = 0; i < Count(); ++i)
        widest = std::max(widest, measure->Canvas()->TextWidth(Items()->Get(i)) + 8);
    // An empty list still shows one row; rows must be at least 1, since std::clamp needs ordered
    // bounds.
    const int shown = std::clamp(Count(), 1, rows);
    const int itemHeight = ItemHeight() > 0 ? ItemHeight() : 16;
    const int height = shown * itemHeight + 4;
    // Kept on the screen: above the point when there is no room below it.
    const int screenWidth = Screen ? Screen->Width() : 1024;
    const int screenHeight = Screen ? Screen->Height() : 768;
    const int x = std::clamp(screen.X, 0, std::max(0, screenWidth - widest));
    // With height 132 on a 768 pixel screen, a point at 700 would end at 832, so the list goes up
    // to 568.
    const int y = screen.Y + height > screenHeight ? std::max(0, screen.Y - height) : screen.Y;
    SetBounds(x, y, widest, height);
    FVisible = true;
    FOpen = true;
    ShowWindow(Handle(), SW_SHOW);
    if (ItemIndex() < 0 && Count() > 0) SetItemIndex(0);
    ::SetFocus(Handle());
}

void TPopupList::CloseUp() {
    if (!FOpen) return;
    // Cleared before hiding: hiding the focused window can send WM_KILLFOCUS, which calls CloseUp
    // again, and OnCloseUp must run once.
    FOpen = false;
    FVisible = false;
    if (HandleAllocated()) ShowWindow(Handle(), SW_HIDE);
    if (OnCloseUp) OnCloseUp(this);
}

void TPopupList::WndProc(TMessage& message) {
    if (message.Msg == WM_KILLFOCUS) {
        inherited::WndProc(message);
        CloseUp(); // the focus went elsewhere
        return;
    }
    const bool released = message.Msg == WM_LBUTTONUP;
    const TPoint at{static_cast<int16_t>(LOWORD(message.LParam)),
                    static_cast<int16_t>(HIWORD(message.LParam))};
    // The inherited handling may run handlers that free or close the list, so the token is tested
    // before any member is read.
    auto alive = AliveToken();
    inherited::WndProc(message);
    if (released && *alive && FOpen && ItemAtPos(at, true) >= 0 && OnChoose) OnChoose(this);
}
