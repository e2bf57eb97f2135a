// TWinControl: size, alignment and anchors, tab order and focus, keys, the look.
#include "controls/ControlsPrivate.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "controls/Forms.h"
#include "rtl/Prefetch.h"
#include "rtl/ScopeGuard.h"

using namespace kvr_ctl;

// ---- Size, alignment and anchors.
void TWinControl::WMSize(TWMSize& m) {
    UpdateBounds();
    DefaultHandler(m.Message());
    // Children are placed before Resize runs, so a resize handler finds them in their new places,
    // unless alignment is being held.
    Realign();
    if (!ComponentState().Contains(csLoading)) Resize();
}
void TWinControl::WMMove(TWMMove& m) {
    UpdateBounds();
    DefaultHandler(m.Message());
}

// Calls nest and each needs its own EnableAlign. While the level is above zero, Realign records
// the request and moves nothing.
void TWinControl::DisableAlign() {
    ++FAlignLevel;
}
void TWinControl::EnableAlign() {
    // Only the call that brings the level back to 0 acts, and only if a Realign was asked for
    // meanwhile. Two DisableAlign, three Realign and two EnableAlign calls give one layout pass,
    // at the last call.
    if (--FAlignLevel == 0) {
        if (FControlState.Contains(csAlignmentNeeded)) Realign();
    }
}

void TWinControl::Realign() {
    // While read from a form file, once in Loaded rather than per property and per child:
    // parents are loaded before their children, so each child's anchors are taken from its
    // parent's aligned place.
    if (FAlignLevel > 0 || ComponentState().Contains(csDestroying) ||
        ComponentState().Contains(csLoading)) {
        // The request is kept rather than lost: EnableAlign looks at this flag when the last hold
        // ends.
        FControlState.Include(csAlignmentNeeded);
        return;
    }
    AlignNow();
}

// Does the layout without the hold and loading tests of Realign, which is why Loaded can call it
// while the reader's own hold is still in place.
void TWinControl::AlignNow() {
    // Moving a child can lead back here. A pass already running on this parent goes on
    // undisturbed, and the nested call does nothing.
    if (FAligning) return;
    // Cleared before the pass, so a request noted while it runs survives for the next EnableAlign.
    FControlState.Exclude(csAlignmentNeeded);
    if (ControlCount() == 0 && !AlignsWithoutControls()) return;
    TRect r = ClientRect();
    AlignControls(nullptr, r);
}

void TWinControl::AdjustClientRect(TRect& Rect) {
    // Negative amounts shrink the rectangle on all four sides: with a border of 3, (0, 0, 100, 50)
    // becomes (3, 3, 97, 47). Aligned controls keep to this area; anchored ones are measured
    // against the full ClientRect.
    InflateRect(&Rect, -FBorderWidth, -FBorderWidth);
}

// Places the controls of one alignment, given in the order of the control list.
void TWinControl::DoAlign(TAlign align, std::vector<TControl*>& list, TRect& rect) {
    // Controls with the smallest key are placed first and so lie nearest the edge. Bottom and
    // right use the negated far edge: bottoms at 90 and 70 give -90 and -70, so the control at 90
    // gets the edge and the other stacks above it.
    auto key = [align](TControl* c) {
        switch (align) {
        case alTop:
            return c->Top();
        case alBottom:
            return -(c->Top() + c->Height());
        case alLeft:
            return c->Left();
        case alRight:
            return -(c->Left() + c->Width());
        default:
            return 0;
        }
    };
    // The sort must be stable: controls with equal keys, and all alClient ones, whose key is 0,
    // keep the order of the control list.
    std::stable_sort(list.begin(), list.end(),
                     [&](TControl* a, TControl* b) { return key(a) < key(b); });
    for (TControl* c : list) {
        // Raised around the layout's own SetBounds calls, here and in ApplyAnchors, to set them
        // apart from other changes of bounds.
        c->FAnchoring = true;
        int w = c->Width(), h = c->Height();
        switch (align) {
        case alTop:
            c->SetBounds(rect.Left, rect.Top, rect.Width(), h);
            // The height is read back after SetBounds instead of using h, since the control may
            // have settled on another one. The next control then starts exactly where this one
            // ends.
            rect.Top += c->Height();
            break;
        case alBottom:
            c->SetBounds(rect.Left, rect.Bottom - h, rect.Width(), h);
            rect.Bottom -= c->Height();
            break;
        case alLeft:
            c->SetBounds(rect.Left, rect.Top, w, rect.Height());
            rect.Left += c->Width();
            break;
        case alRight:
            c->SetBounds(rect.Right - w, rect.Top, w, rect.Height());
            rect.Right -= c->Width();
            break;
        case alClient:
            // The rectangle is not reduced here, so several alClient controls all get the same
            // area and lie over each other.
            c->SetBounds(rect.Left, rect.Top, rect.Width(), rect.Height());
            break;
        default:
            break;
        }
        c->FAnchoring = false;
    }
}

// Computes from the recorded bounds and parent size, not from where the control is now, so the
// result depends on the total growth of the parent and not on the steps it took.
void TWinControl::ApplyAnchors(TControl* c, const TRect& client) {
    if (c->ComponentState().Contains(csLoading)) return;
    TAnchors a = c->Anchors();
    // Left and top anchors alone mean a fixed place, so a change of the parent's size has no
    // effect.
    if (a == TAnchors{akLeft, akTop}) return;
    TSize origin = c->FAnchorParentSize;
    // Without a recorded parent size, the whole client area would count as growth and throw the
    // control far off its place.
    if (origin.cx == 0 && origin.cy == 0) return;
    // With a recorded width of 200 and a client width of 260, dx is 60. A control at left 10,
    // width 80 becomes 140 wide with both side anchors, moves to left 70 with only akRight, and to
    // left 40 with neither.
    int dx = client.Width() - origin.cx, dy = client.Height() - origin.cy;
    TRect b = c->FAnchorBounds;
    int left = b.Left, top = b.Top, width = b.Width(), height = b.Height();
    if (a.Contains(akRight)) {
        if (a.Contains(akLeft))
            width += dx;
        else
            left += dx;
    } else if (!a.Contains(akLeft)) {
        // Anchored to neither side, the control moves by half the growth. The division drops the
        // fraction towards zero: dx of -5 moves it by -2.
        left += dx / 2;
    }
    if (a.Contains(akBottom)) {
        if (a.Contains(akTop))
            height += dy;
        else
            top += dy;
    } else if (!a.Contains(akTop)) {
        top += dy / 2;
    }
    c->FAnchoring = true;
    c->SetBounds(left, top, width, height);
    c->FAnchoring = false;
}

// Works in two rounds: aligned controls cut their strips off Rect one after another, then the free
// ones follow their anchors. Rect is changed in place and ends as the area the strips left over.
void TWinControl::AlignControls(TControl*, TRect& Rect) {
    {
        FAligning = true;
        // Restored by a scope guard because SetBounds may throw; a flag left set would make
        // AlignNow refuse every later pass.
        auto restore = ScopeExit([&] { FAligning = false; });
        AdjustClientRect(Rect);
        // Each control looked at once, sorted into its alignment: a parent of thousands is
        // walked once, not once for each alignment and again for the anchors.
        constexpr TAlign kOrder[] = {alTop, alBottom, alLeft, alRight, alClient};
        // Slot k holds the controls of kOrder[k]. The order matters: top and bottom strips take
        // the full width first, left and right share the height that remains, and alClient gets
        // the rest.
        std::array<std::vector<TControl*>, std::size(kOrder)> aligned;
        std::vector<TControl*> free;
        // The loop merely sorts the controls into lists. Nothing is moved until it is done, so the
        // count can be taken once.
        const int count = ControlCount();
        for (int i = 0; i < count; ++i) {
            // A parent of thousands: the controls some steps ahead are fetched meanwhile.
            constexpr int kAhead = 8;
            if (i + kAhead < count) kvr_detail::PrefetchObject(Controls(i + kAhead), 512);
            TControl* c = Controls(i);
            const TAlign align = c->Align();
            if (align == alNone) {
                free.push_back(c);
                continue;
            }
            // Hidden controls take no room at run time and the others close up, while at design
            // time they keep their place. Free controls were collected above whether visible or
            // not, so their anchors keep following the parent.
            if (!c->Visible() && !c->ComponentState().Contains(csDesigning)) continue;
            for (size_t k = 0; k < std::size(kOrder); ++k)
                if (kOrder[k] == align) aligned[k].push_back(c);
        }
        for (size_t k = 0; k < std::size(kOrder); ++k)
            if (!aligned[k].empty()) DoAlign(kOrder[k], aligned[k], Rect);
        if (!free.empty()) {
            const TRect client = ClientRect();
            for (TControl* c : free)
                ApplyAnchors(c, client);
        }
    }
    // Called after the guard has cleared FAligning, so an AlignNow started from here is not turned
    // away.
    ControlsAligned();
}

void TWinControl::ScaleBy(int M, int D) {
    ChangeScale(M, D);
}
void TWinControl::ChangeScale(int M, int D) {
    // Equal values mean a factor of one, so nothing would change.
    if (M == D) return;
    // One hold spans the children and the control itself, so scaling many children leads to at
    // most one layout pass, made when all sizes are final.
    DisableAlign();
    for (int i = 0; i < ControlCount(); ++i)
        Controls(i)->ChangeScale(M, D);
    TControl::ChangeScale(M, D);
    EnableAlign();
}

void TWinControl::Updating() {
    // Tested before the inherited call so that a repeated Updating adds no second hold; Updated
    // gives back just one.
    if (!ComponentState().Contains(csUpdating)) DisableAlign();
    TControl::Updating();
}

void TWinControl::Updated() {
    // Without a preceding Updating there is no hold to give back, and EnableAlign would take the
    // level below zero.
    if (!ComponentState().Contains(csUpdating)) return;
    TControl::Updated();
    EnableAlign();
}

void TWinControl::Loaded() {
    TControl::Loaded();
    // Applies the tab positions that SetTabOrder only stored while the form was being read, now
    // that the siblings are in the list.
    FixupTabList();
    // Aligned now, before the children's Loaded, unless held by more than the reader's batch;
    // what the children's Loaded change settles in Updated.
    int held = ComponentState().Contains(csUpdating) ? 1 : 0;
    // With csUpdating set, a level of 1 is the reader's own hold and the layout runs now; at level
    // 2 someone else holds it too, so it is left to EnableAlign. Calling Realign instead would
    // stop at level 1 already.
    if (FAlignLevel > held || ComponentState().Contains(csDestroying))
        FControlState.Include(csAlignmentNeeded);
    else
        AlignNow();
    // A child waits until its parent has a window; a control without a parent goes ahead only if
    // it is visible.
    if ((FParent && FParent->HandleAllocated()) || (!FParent && FVisible)) UpdateControlState();
}

// ---- Tab order and focus.
TTabOrder TWinControl::TabOrder() const {
    // The position is looked up in the parent's list each time. FTabOrder holds only the value
    // read from the form, so it may differ. The result is -1 without a parent or when the control
    // is not in the list.
    if (!FParent) return -1;
    const auto& list = FParent->FTabList;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? TTabOrder(-1) : static_cast<TTabOrder>(it - list.begin());
}

void TWinControl::SetTabOrder(TTabOrder value) {
    // While reading, later siblings may not exist yet, and clamping to the short list would lose
    // the wanted place. The value is stored and FixupTabList applies it.
    if (ComponentState().Contains(csReading) || ComponentState().Contains(csLoading))
        FTabOrder = value;
    else
        UpdateTabOrder(value);
}

void TWinControl::UpdateTabOrder(TTabOrder value) {
    if (!FParent) return;
    auto& list = FParent->FTabList;
    int current = TabOrder();
    if (current < 0) return;
    int count = static_cast<int>(list.size());
    // Values outside the list go to its nearest end: in a list of five, 9 becomes 4 and -3 becomes
    // 0.
    int v = std::clamp<int>(value, 0, count - 1);
    if (v == current) return;
    // Since the control is taken out first, v is its final index: moving A to 2 in A B C D gives B
    // C D, then B C A D.
    list.erase(list.begin() + current);
    list.insert(list.begin() + v, this);
}

void TWinControl::FixupTabList() {
    size_t count = FTabList.size();
    // Slot i holds the control that asked for place i. A value out of range, or a place already
    // claimed by an earlier control, gets no slot.
    std::vector<TWinControl*> order(count, nullptr);
    size_t placed = 0;
    for (TWinControl* c : FTabList)
        if (c->FTabOrder >= 0 && static_cast<size_t>(c->FTabOrder) < count &&
            !order[static_cast<size_t>(c->FTabOrder)]) {
            order[static_cast<size_t>(c->FTabOrder)] = c;
            ++placed;
        }
    // Each control with a place of its own, as form files write them: moving every one to its
    // place in turn ends in just that order, so it is taken at once.
    if (placed == count) {
        FTabList = std::move(order);
        return;
    }
    // Controls without a slot fill in around the others. With A and B both wanting 1 and C wanting
    // 0, C moves to the front of A B C, A is then already at 1, and B comes last.
    for (size_t i = 0; i < count; ++i)
        if (order[i]) order[i]->UpdateTabOrder(static_cast<TTabOrder>(i));
}

void TWinControl::SetTabStop(bool value) {
    if (FTabStop == value) return;
    FTabStop = value;
    // An existing window gets its style bit changed in place, so it need not be created again.
    if (FHandle) {
        LONG style = GetWindowLong(FHandle, GWL_STYLE);
        SetWindowLong(FHandle, GWL_STYLE,
                      value ? (style | static_cast<LONG>(WS_TABSTOP))
                            : (style & ~static_cast<LONG>(WS_TABSTOP)));
    }
    Perform(CM_TABSTOPCHANGED, 0, 0);
}

void TWinControl::GetTabOrderList(std::vector<TWinControl*>& list) const {
    // Depth first: the controls inside c follow c directly, before its next sibling, which is the
    // order Tab walks through nested parents.
    for (TWinControl* c : FTabList) {
        list.push_back(c);
        c->GetTabOrderList(list);
    }
}

bool TWinControl::CanFocus() const {
    for (const TControl* c = this; c; c = c->Parent())
        if (!c->Visible() || !c->Enabled()) return false;
    return true;
}

bool TWinControl::Focused() const {
    // Without the handle test, a control that has no window would count as focused whenever no
    // window has the focus, as both would be null.
    return FHandle && GetFocus() == FHandle;
}

void TWinControl::SetFocus() {
    // With a form, the focus request goes through the form. The CanFocus test below guards just
    // the direct path.
    if (TCustomForm* form = GetParentForm(this)) {
        form->FocusControl(this);
        return;
    }
    if (!CanFocus()) throw EInvalidOperation("Cannot focus a disabled or invisible window");
    ::SetFocus(Handle());
}

TWinControl* TWinControl::FindNextControl(TWinControl* CurControl, bool GoForward,
                                          bool CheckTabStop, bool CheckParent) const {
    std::vector<TWinControl*> list;
    GetTabOrderList(list);
    if (list.empty()) return nullptr;
    int count = static_cast<int>(list.size());
    auto it = std::find(list.begin(), list.end(), CurControl);
    // An unknown or null CurControl starts one step outside the list: forward begins at count - 1
    // and wraps to 0, backward begins at 0 and wraps to the last entry.
    int start =
        it == list.end() ? (GoForward ? count - 1 : 0) : static_cast<int>(it - list.begin());
    int i = start;
    for (int n = 0; n < count; ++n) {
        // Adding count before the remainder keeps a backward step from 0 at count - 1 instead of
        // -1.
        i = GoForward ? (i + 1) % count : (i - 1 + count) % count;
        TWinControl* c = list[static_cast<size_t>(i)];
        // Back at the start after a full circle: no other control qualifies, and the result is
        // null rather than CurControl.
        if (c == CurControl) break;
        if (c->CanFocus() && (!CheckTabStop || c->TabStop()) &&
            (!CheckParent || c->Parent() == this))
            return c;
    }
    return nullptr;
}

void TWinControl::SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop) {
    // A search that ignores tab stops is kept to direct children, while one that honours them also
    // goes into nested parents.
    if (TWinControl* next = FindNextControl(CurControl, GoForward, CheckTabStop, !CheckTabStop))
        next->SetFocus();
}

void TWinControl::WMSetFocus(TWMSetFocus& m) {
    DefaultHandler(m.Message());
}
void TWinControl::WMKillFocus(TWMKillFocus& m) {
    DefaultHandler(m.Message());
}

void TWinControl::DoEnter() {
    OnEnter(this);
}
void TWinControl::DoExit() {
    OnExit(this);
}
void TWinControl::CMEnter(TMessage&) {
    DoEnter();
}
void TWinControl::CMExit(TMessage&) {
    DoExit();
}
void TWinControl::CMFocusChanged(TMessage& m) {
    Broadcast(m);
}

// ---- Keys.
void TWinControl::KeyDown(Word& Key, TShiftState Shift) {
    OnKeyDown(this, Key, Shift);
}
void TWinControl::KeyPress(char& Key) {
    OnKeyPress(this, Key);
}
void TWinControl::KeyUp(Word& Key, TShiftState Shift) {
    OnKeyUp(this, Key, Shift);
}

bool TWinControl::DoKeyDown(TWMKey& m) {
    TCustomForm* form = GetParentForm(this);
    // The form sees the key first if it has KeyPreview. When this control is the form itself, the
    // test keeps it from previewing to itself without end.
    if (form && form != static_cast<TControl*>(this) && form->KeyPreview() && form->DoKeyDown(m))
        return true;
    if (!FControlStyle.Contains(csNoStdEvents)) {
        Word key = m.CharCode;
        KeyDown(key, KeyDataToShiftState(m.KeyData));
        // The handler may have changed the key, so it is written back before the default handling
        // sees the message. A key set to 0 counts as used up and stops there.
        m.CharCode = key;
        m.Commit();
        if (key == 0) return true;
    }
    return false;
}

bool TWinControl::DoKeyPress(TWMKey& m) {
    TCustomForm* form = GetParentForm(this);
    if (form && form != static_cast<TControl*>(this) && form->KeyPreview() && form->DoKeyPress(m))
        return true;
    if (!FControlStyle.Contains(csNoStdEvents)) {
        char ch = static_cast<char>(m.CharCode);
        KeyPress(ch);
        // Going through unsigned char keeps the upper byte zero: a character 0xE9 would otherwise
        // widen to 0xFFE9 where char is signed.
        m.CharCode = static_cast<WORD>(static_cast<unsigned char>(ch));
        m.Commit();
        if (ch == 0) return true;
    }
    return false;
}

bool TWinControl::DoKeyUp(TWMKey& m) {
    TCustomForm* form = GetParentForm(this);
    if (form && form != static_cast<TControl*>(this) && form->KeyPreview() && form->DoKeyUp(m))
        return true;
    if (!FControlStyle.Contains(csNoStdEvents)) {
        Word key = m.CharCode;
        KeyUp(key, KeyDataToShiftState(m.KeyData));
        m.CharCode = key;
        m.Commit();
        if (key == 0) return true;
    }
    return false;
}

void TWinControl::WMKeyDown(TWMKey& m) {
    auto alive = AliveToken(); // a key event may free the control
    // The token is a local, so it can still be read when the control is gone; DefaultHandler is
    // then not reached.
    if (!DoKeyDown(m) && *alive) DefaultHandler(m.Message());
}
void TWinControl::WMSysKeyDown(TWMKey& m) {
    auto alive = AliveToken(); // a key event may free the control
    if (!DoKeyDown(m) && *alive) DefaultHandler(m.Message());
}
void TWinControl::WMKeyUp(TWMKey& m) {
    auto alive = AliveToken(); // a key event may free the control
    if (!DoKeyUp(m) && *alive) DefaultHandler(m.Message());
}
void TWinControl::WMSysKeyUp(TWMKey& m) {
    auto alive = AliveToken(); // a key event may free the control
    if (!DoKeyUp(m) && *alive) DefaultHandler(m.Message());
}
void TWinControl::WMChar(TWMKey& m) {
    auto alive = AliveToken(); // a key event may free the control
    if (!DoKeyPress(m) && *alive) DefaultHandler(m.Message());
}

namespace {
// A shortcut of a popup menu of the control or its parents, else of the form's menu.
bool IsMenuKey(TWinControl* control, TWMKey& m) {
    if (control->ComponentState().Contains(csDesigning)) return false;
    // The control's own popup menu is asked before those of its parents, and the form's shortcuts
    // come last.
    for (TControl* c = control; c; c = c->Parent())
        if (TPopupMenu* popup = c->PopupMenu())
            if (popup->IsShortCut(m.CharCode, KeyboardShiftState())) return true;
    TCustomForm* form = GetParentForm(control);
    return form && form->IsShortCut(m);
}
} // namespace

// Dialog keys: a key the control does not want (by WM_GETDLGCODE or CM_WANTSPECIALKEY) goes
// to the form as CM_DIALOGKEY; a non-zero result means the form used it.
void TWinControl::CNKeyDown(TWMKey& m) {
    // Assume the key is used: each early return below leaves 1, and only falling through to the
    // end resets it to 0.
    m.Result = 1;
    if (IsMenuKey(this, m)) return;
    if (!ComponentState().Contains(csDesigning)) {
        if (Perform(CM_CHILDKEY, m.CharCode, reinterpret_cast<LPARAM>(this)) != 0) return;
        LRESULT mask = 0;
        switch (m.CharCode) {
        case VK_TAB:
            mask = DLGC_WANTTAB;
            break;
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN:
            mask = DLGC_WANTARROWS;
            break;
        case VK_RETURN:
        case VK_EXECUTE:
        case VK_ESCAPE:
        case VK_CANCEL:
            mask = DLGC_WANTALLKEYS;
            break;
        default:
            break;
        }
        // A mask of 0 means the key is no dialog key. For VK_LEFT, a control whose WM_GETDLGCODE
        // answer includes DLGC_WANTARROWS keeps the key; otherwise the form gets CM_DIALOGKEY.
        if (mask != 0 && Perform(CM_WANTSPECIALKEY, m.CharCode, m.KeyData) == 0 &&
            (Perform(WM_GETDLGCODE, 0, 0) & mask) == 0) {
            if (TCustomForm* form = GetParentForm(this))
                if (form->Perform(CM_DIALOGKEY, m.CharCode, m.KeyData) != 0) return;
        }
    }
    m.Result = 0;
}
void TWinControl::CNSysKeyDown(TWMKey& m) {
    m.Result = 0;
    // The Alt key by itself is no shortcut, so it is not looked up in the menus.
    if (m.CharCode == VK_MENU || ComponentState().Contains(csDesigning)) return;
    if (IsMenuKey(this, m)) m.Result = 1;
}
void TWinControl::CNKeyUp(TWMKey& m) {
    m.Result = 0;
}
void TWinControl::CNChar(TWMKey& m) {
    m.Result = 0;
    if (ComponentState().Contains(csDesigning)) return;
    // A control that wants characters keeps them, so typing does not set off dialog characters.
    // CNSysChar has no such test: with Alt held, the form is asked even then.
    if ((Perform(WM_GETDLGCODE, 0, 0) & DLGC_WANTCHARS) == 0)
        if (TCustomForm* form = GetParentForm(this))
            if (form->Perform(CM_DIALOGCHAR, m.CharCode, m.KeyData) != 0) m.Result = 1;
}
void TWinControl::CNSysChar(TWMKey& m) {
    m.Result = 0;
    if (ComponentState().Contains(csDesigning)) return;
    if (TCustomForm* form = GetParentForm(this))
        if (form->Perform(CM_DIALOGCHAR, m.CharCode, m.KeyData) != 0) m.Result = 1;
}
void TWinControl::CMDialogKey(TWMKey& m) {
    Broadcast(m.Message());
}
void TWinControl::CMDialogChar(TWMKey& m) {
    Broadcast(m.Message());
}

// ---- Look.
void TWinControl::SetCtl3D(bool value) {
    // Setting a value, even the current one, ends the tie to the parent, so this comes before the
    // early return.
    FParentCtl3D = false;
    if (FCtl3D == value) return;
    FCtl3D = value;
    Perform(CM_CTL3DCHANGED, 0, 0);
}
void TWinControl::SetParentCtl3D(bool value) {
    if (FParentCtl3D == value) return;
    FParentCtl3D = value;
    // Taking up the tie again adopts the parent's value at once, except while the form is being
    // read.
    if (value && FParent && !ComponentState().Contains(csReading))
        Perform(CM_PARENTCTL3DCHANGED, 0, 0);
}
void TWinControl::CMCtl3DChanged(TMessage& m) {
    // An existing window is created anew to take up the look; FRecreating prevents a second round
    // from within the first.
    if (FHandle && !FRecreating) RecreateWnd();
    for (TWinControl* c : FWinControls)
        c->Perform(CM_PARENTCTL3DCHANGED, 0, 0);
    (void)m;
}
void TWinControl::CMParentCtl3DChanged(TMessage&) {
    if (FParentCtl3D && FParent) {
        bool v = FParent->Ctl3D();
        if (v != FCtl3D) {
            // Written directly because SetCtl3D would clear FParentCtl3D and cut the tie that led
            // here. The message then carries the change down to the children.
            FCtl3D = v;
            Perform(CM_CTL3DCHANGED, 0, 0);
        }
        FParentCtl3D = true;
    }
}
void TWinControl::CMBorderChanged(TMessage&) {
    Realign();
    if (FHandle) {
        // With move, size and order all excluded, the call serves only to have the frame worked
        // out again.
        SetWindowPos(FHandle, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
        Invalidate();
    }
}
void TWinControl::SetBevelEdges(TBevelEdges v) {
    if (FBevelEdges == v) return;
    FBevelEdges = v;
    Perform(CM_BORDERCHANGED, 0, 0);
}
void TWinControl::SetBevelInner(TBevelCut v) {
    if (FBevelInner == v) return;
    FBevelInner = v;
    Perform(CM_BORDERCHANGED, 0, 0);
}
void TWinControl::SetBevelOuter(TBevelCut v) {
    if (FBevelOuter == v) return;
    FBevelOuter = v;
    Perform(CM_BORDERCHANGED, 0, 0);
}
void TWinControl::SetBevelKind(TBevelKind v) {
    if (FBevelKind == v) return;
    FBevelKind = v;
    Perform(CM_BORDERCHANGED, 0, 0);
}
void TWinControl::SetBevelWidth(TBevelWidth v) {
    // Limited before the comparison, so setting 0 when the width is already 1 changes nothing and
    // sends no message.
    if (v < 1) v = 1;
    if (FBevelWidth == v) return;
    FBevelWidth = v;
    Perform(CM_BORDERCHANGED, 0, 0);
}
void TWinControl::SetBorderWidth(TBorderWidth v) {
    if (v < 0) v = 0;
    if (FBorderWidth == v) return;
    FBorderWidth = v;
    // This border lies inside the client area, taken off in AdjustClientRect, so a new layout and
    // a repaint suffice; the bevel setters go through CM_BORDERCHANGED for the frame.
    Realign();
    Invalidate();
}

void TWinControl::CMEnabledChanged(TMessage& m) {
    // Done before EnableWindow, which on disabling sets the focus to no window at all if it lies
    // inside this one.
    if (!FEnabled && FParent) kvr_detail::DefocusControl(this, false);
    if (FHandle && !ComponentState().Contains(csDesigning))
        EnableWindow(FHandle, FEnabled ? TRUE : FALSE);
    TControl::CMEnabledChanged(m);
}
void TWinControl::CMVisibleChanged(TMessage&) {
    if (!FVisible && FParent) kvr_detail::DefocusControl(this, false);
    // At design time a change of Visible leaves the window as it is, except while the form is
    // being read.
    if (!ComponentState().Contains(csDesigning) || ComponentState().Contains(csReading))
        UpdateControlState();
}
void TWinControl::CMFontChanged(TMessage& m) {
    TControl::CMFontChanged(m);
    if (FHandle) Perform(WM_SETFONT, reinterpret_cast<WPARAM>(FFont->Handle()), 0);
    TMessage parentFont{CM_PARENTFONTCHANGED, 0, 0, 0};
    // Sent through WindowProc because Controls also holds controls without a window of their own.
    for (int i = 0; i < ControlCount(); ++i)
        Controls(i)->WindowProc(parentFont);
}
void TWinControl::CMColorChanged(TMessage& m) {
    // The brush follows the colour before the inherited handler and the children are told, so
    // painting set off by them uses the new colour.
    FBrush->SetColor(FColor);
    TControl::CMColorChanged(m);
    TMessage parentColor{CM_PARENTCOLORCHANGED, 0, 0, 0};
    for (int i = 0; i < ControlCount(); ++i)
        Controls(i)->WindowProc(parentColor);
}
void TWinControl::CMTextChanged(TMessage& m) {
    TControl::CMTextChanged(m);
}
void TWinControl::SetTextBuf(const std::string& text) {
    TControl::SetTextBuf(text);
}

TCaption TWinControl::GetText() const {
    return TControl::GetText();
}
