/*
 * Turns calls such as Click or PressKey into sequences of MSG records and posts them to the input
 * queue. The overloads taking a control convert to screen coordinates and forward to the screen
 * versions; PostMouse and PostKey build the messages. Posting calls finish in Done, which pumps
 * the queue if the shared flag Auto is set, so a whole gesture is queued before any of it is
 * handled. TypeText relies on this by clearing Auto while it calls PressKey many times.
 */
#include "controls/InputSim.h"

#include "controls/Forms.h"

namespace {

bool Auto = true;

// Has to come after the last post of a call: with Auto off the messages just stay queued until
// Process is called or a later call pumps them.
void Done() {
    if (Auto) TInputSim::Process();
}

// Only Shift and Ctrl get into the key flags; other members of the shift state are dropped. The
// extra bits are for the wheel, whose delta travels in the high word of wParam, clear of the MK_
// flags in the low word.
void PostMouse(UINT message, TPoint screen, TShiftState shift, WPARAM extra = 0) {
    MSG m;
    m.message = message;
    m.pt = screen;
    WPARAM keys = 0;
    if (shift.Contains(ssShift)) keys |= MK_SHIFT;
    if (shift.Contains(ssCtrl)) keys |= MK_CONTROL;
    m.wParam = keys | extra;
    kvr_detail::PostInputMessage(m);
}

UINT DownMessage(TMouseButton b) {
    return b == mbLeft ? WM_LBUTTONDOWN : b == mbRight ? WM_RBUTTONDOWN : WM_MBUTTONDOWN;
}
UINT UpMessage(TMouseButton b) {
    return b == mbLeft ? WM_LBUTTONUP : b == mbRight ? WM_RBUTTONUP : WM_MBUTTONUP;
}
UINT DblClkMessage(TMouseButton b) {
    return b == mbLeft ? WM_LBUTTONDBLCLK : b == mbRight ? WM_RBUTTONDBLCLK : WM_MBUTTONDBLCLK;
}

// Lays out lParam as Windows key messages do: repeat count 1 in the low word, bit 29 for Alt, and
// bits 30 and 31 (was down, is being released) set together on a key up. Alt with up gives
// 0xE0000001 in the low 32 bits.
LPARAM KeyData(bool alt, bool up) {
    LPARAM data = 1;
    if (alt) data |= 0x20000000;
    if (up) data |= static_cast<LPARAM>(0xC0000000u);
    return data;
}

void PostKey(UINT message, WPARAM key, LPARAM data) {
    MSG m;
    m.message = message;
    m.wParam = key;
    m.lParam = data;
    kvr_detail::PostInputMessage(m);
}

// GetKeyState is negative while a key is down, so a modifier already held is not pressed a second
// time.
void ModifiersDown(TShiftState shift) {
    if (shift.Contains(ssShift) && GetKeyState(VK_SHIFT) >= 0)
        PostKey(WM_KEYDOWN, VK_SHIFT, KeyData(false, false));
    if (shift.Contains(ssCtrl) && GetKeyState(VK_CONTROL) >= 0)
        PostKey(WM_KEYDOWN, VK_CONTROL, KeyData(false, false));
    if (shift.Contains(ssAlt) && GetKeyState(VK_MENU) >= 0)
        PostKey(WM_SYSKEYDOWN, VK_MENU, KeyData(true, false));
}

// Releases in the reverse order of ModifiersDown. There is no GetKeyState test here: each modifier
// named in the shift state gets its key up, even if an earlier call pressed it.
void ModifiersUp(TShiftState shift) {
    if (shift.Contains(ssAlt)) PostKey(WM_KEYUP, VK_MENU, KeyData(false, true));
    if (shift.Contains(ssCtrl)) PostKey(WM_KEYUP, VK_CONTROL, KeyData(false, true));
    if (shift.Contains(ssShift)) PostKey(WM_KEYUP, VK_SHIFT, KeyData(false, true));
}

} // namespace

void TInputSim::SetAutoProcess(bool value) {
    Auto = value;
}
bool TInputSim::AutoProcess() {
    return Auto;
}
// Without an Application object the bare message pump is used, so simulated input works before one
// is created.
void TInputSim::Process() {
    if (Application)
        Application->ProcessMessages();
    else
        kvr_detail::RunMessagePump();
}

void TInputSim::MouseMove(TPoint screen, TShiftState shift) {
    PostMouse(WM_MOUSEMOVE, screen, shift);
    Done();
}
void TInputSim::MouseDown(TMouseButton button, TPoint screen, TShiftState shift) {
    PostMouse(DownMessage(button), screen, shift);
    Done();
}
void TInputSim::MouseUp(TMouseButton button, TPoint screen, TShiftState shift) {
    PostMouse(UpMessage(button), screen, shift);
    Done();
}
void TInputSim::Click(TPoint screen, TMouseButton button, TShiftState shift) {
    PostMouse(WM_MOUSEMOVE, screen, shift);
    PostMouse(DownMessage(button), screen, shift);
    PostMouse(UpMessage(button), screen, shift);
    Done();
}
// The second press goes out as the double-click message in place of a button down, giving move,
// down, up, double-click, up.
void TInputSim::DoubleClick(TPoint screen, TMouseButton button, TShiftState shift) {
    PostMouse(WM_MOUSEMOVE, screen, shift);
    PostMouse(DownMessage(button), screen, shift);
    PostMouse(UpMessage(button), screen, shift);
    PostMouse(DblClkMessage(button), screen, shift);
    PostMouse(UpMessage(button), screen, shift);
    Done();
}
void TInputSim::MouseWheel(int delta, TPoint screen, TShiftState shift) {
    // The casts keep the sign within 16 bits: a delta of -120 becomes 0xFF88, so wParam is
    // 0xFF880000 plus any key flags.
    PostMouse(WM_MOUSEWHEEL, screen, shift,
              MAKEWPARAM(0, static_cast<WORD>(static_cast<int16_t>(delta))));
    Done();
}

TPoint TInputSim::ScreenPoint(TControl* control, int x, int y) {
    return control->ClientToScreen({x, y});
}
// Integer division rounds down: a 65 by 17 client area gives (32, 8).
TPoint TInputSim::Center(TControl* control) {
    return ScreenPoint(control, control->ClientWidth() / 2, control->ClientHeight() / 2);
}
void TInputSim::MouseMove(TControl* control, int x, int y, TShiftState shift) {
    MouseMove(ScreenPoint(control, x, y), shift);
}
void TInputSim::MouseDown(TControl* control, TMouseButton button, int x, int y, TShiftState shift) {
    MouseDown(button, ScreenPoint(control, x, y), shift);
}
void TInputSim::MouseUp(TControl* control, TMouseButton button, int x, int y, TShiftState shift) {
    MouseUp(button, ScreenPoint(control, x, y), shift);
}
void TInputSim::Click(TControl* control, TMouseButton button, TShiftState shift) {
    Click(Center(control), button, shift);
}
void TInputSim::Click(TControl* control, int x, int y, TMouseButton button, TShiftState shift) {
    Click(ScreenPoint(control, x, y), button, shift);
}
void TInputSim::DoubleClick(TControl* control, int x, int y, TMouseButton button,
                            TShiftState shift) {
    DoubleClick(ScreenPoint(control, x, y), button, shift);
}
void TInputSim::MouseWheel(TControl* control, int delta, TShiftState shift) {
    MouseWheel(delta, Center(control), shift);
}

void TInputSim::ClickCloseBox(TCustomForm* form) {
    TRect r;
    // The tests run in this order so that a null form is never dereferenced and Handle is asked
    // for only once it is allocated.
    if (!form || !form->HandleAllocated() || !kvr_detail::GetCloseBoxRect(form->Handle(), &r))
        throw EInvalidOperation("The form has no close box to click");
    Click(TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
}

// Virtual key codes of letters and digits equal their ASCII capitals and digits, which the
// arithmetic relies on. 'C' gives 'c' plain, 'C' with Shift and 3 with Ctrl, which is tested
// before Shift. Shift has no effect on digits, so '1' with Shift still types '1'. Alt is ignored;
// callers choose the SYS messages for it.
char TInputSim::CharOfKey(WORD vk, TShiftState shift) {
    bool ctrl = shift.Contains(ssCtrl), upper = shift.Contains(ssShift);
    if (vk >= 'A' && vk <= 'Z') {
        if (ctrl) return static_cast<char>(vk - 'A' + 1);
        return static_cast<char>(upper ? vk : vk - 'A' + 'a');
    }
    if (vk >= '0' && vk <= '9') return ctrl ? 0 : static_cast<char>(vk);
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return static_cast<char>('0' + (vk - VK_NUMPAD0));
    switch (vk) {
    case VK_RETURN:
        return ctrl ? '\n' : '\r';
    case VK_ESCAPE:
        return 27;
    case VK_BACK:
        return ctrl ? 127 : 8;
    case VK_TAB:
        return ctrl ? 0 : '\t';
    case VK_SPACE:
        return ' ';
    default:
        return 0;
    }
}

// Leaves the key and its modifiers down and posts no character; KeyUp with the same shift state
// undoes both.
void TInputSim::KeyDown(WORD virtKey, TShiftState shift) {
    ModifiersDown(shift);
    bool alt = shift.Contains(ssAlt);
    PostKey(alt ? WM_SYSKEYDOWN : WM_KEYDOWN, virtKey, KeyData(alt, false));
    Done();
}

void TInputSim::KeyUp(WORD virtKey, TShiftState shift) {
    bool alt = shift.Contains(ssAlt);
    PostKey(alt ? WM_SYSKEYUP : WM_KEYUP, virtKey, KeyData(alt, true));
    ModifiersUp(shift);
    Done();
}

void TInputSim::Char(char ch, TShiftState shift) {
    bool alt = shift.Contains(ssAlt);
    PostKey(alt ? WM_SYSCHAR : WM_CHAR, static_cast<unsigned char>(ch), KeyData(alt, false));
    Done();
}

void TInputSim::PressKey(WORD virtKey, TShiftState shift) {
    bool alt = shift.Contains(ssAlt);
    ModifiersDown(shift);
    PostKey(alt ? WM_SYSKEYDOWN : WM_KEYDOWN, virtKey, KeyData(alt, false));
    char ch = CharOfKey(virtKey, shift);
    // Keys that type nothing, such as arrows or Ctrl with a digit, return 0 and post no character
    // message.
    if (ch)
        PostKey(alt ? WM_SYSCHAR : WM_CHAR, static_cast<unsigned char>(ch), KeyData(alt, false));
    PostKey(alt ? WM_SYSKEYUP : WM_KEYUP, virtKey, KeyData(alt, true));
    ModifiersUp(shift);
    Done();
}

void TInputSim::TypeText(const std::string& text) {
    // With Auto off the Done inside each PressKey or Char does nothing, so the whole text is
    // queued before any of it is handled. The caller's setting is put back before the final Done;
    // if it was off, the text stays queued.
    bool saved = Auto;
    Auto = false;
    for (char c : text) {
        auto u = static_cast<unsigned char>(c);
        if (u >= 'a' && u <= 'z')
            PressKey(static_cast<WORD>(u - 'a' + 'A'));
        else if (u >= 'A' && u <= 'Z')
            PressKey(u, {ssShift});
        else if (u >= '0' && u <= '9')
            PressKey(u);
        else if (c == ' ')
            PressKey(VK_SPACE);
        else if (c == '\r' || c == '\n')
            PressKey(VK_RETURN);
        else if (c == '\t')
            PressKey(VK_TAB);
        else
            Char(c);
    }
    Auto = saved;
    Done();
}
