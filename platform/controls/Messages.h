// The platform's Messages unit: Win32 and control message numbers with their real values, and
// the message records handlers receive.
//
// TMessage is what travels; the typed records (TWMKey, TWMMouse, ...) are decoded views made
// from a TMessage. Their Result is a reference into the message, and handlers that change a
// field the sender reads back (a key's CharCode) write it back through Message().
#pragma once

// The platform's interface, seen by every library (packages hide their own by default).
#pragma GCC visibility push(default)

#include <cstdint>

#include "controls/WinManager.h"

// ---- Window messages.
enum : UINT {
    // The numbers are fixed by Win32 and have gaps; a message added here must take its real value,
    // not the next free one.
    WM_NULL = 0x0000,
    WM_CREATE = 0x0001,
    WM_DESTROY = 0x0002,
    WM_MOVE = 0x0003,
    WM_SIZE = 0x0005,
    WM_ACTIVATE = 0x0006,
    WM_SETFOCUS = 0x0007,
    WM_KILLFOCUS = 0x0008,
    WM_ENABLE = 0x000A,
    // WParam zero stops a window from redrawing and nonzero allows it again, so the two calls
    // belong in pairs.
    WM_SETREDRAW = 0x000B,
    WM_SETTEXT = 0x000C,
    WM_GETTEXT = 0x000D,
    // The length leaves out the terminating null, so a buffer for WM_GETTEXT needs one character
    // more.
    WM_GETTEXTLENGTH = 0x000E,
    WM_PAINT = 0x000F,
    WM_CLOSE = 0x0010,
    WM_QUERYENDSESSION = 0x0011,
    // Ends the message loop; it is taken from the queue and not delivered to a window procedure.
    WM_QUIT = 0x0012,
    // A nonzero Result tells the sender that the background has been erased.
    WM_ERASEBKGND = 0x0014,
    WM_SYSCOLORCHANGE = 0x0015,
    WM_SHOWWINDOW = 0x0018,
    WM_ACTIVATEAPP = 0x001C,
    WM_CANCELMODE = 0x001F,
    WM_SETCURSOR = 0x0020,
    WM_MOUSEACTIVATE = 0x0021,
    WM_GETMINMAXINFO = 0x0024,
    WM_DRAWITEM = 0x002B,
    WM_MEASUREITEM = 0x002C,
    WM_DELETEITEM = 0x002D,
    WM_VKEYTOITEM = 0x002E,
    WM_CHARTOITEM = 0x002F,
    WM_SETFONT = 0x0030,
    WM_GETFONT = 0x0031,
    WM_COMPAREITEM = 0x0039,
    WM_WINDOWPOSCHANGING = 0x0046,
    WM_WINDOWPOSCHANGED = 0x0047,
    WM_NOTIFY = 0x004E,
    WM_HELP = 0x0053,
    WM_CONTEXTMENU = 0x007B,
    WM_STYLECHANGED = 0x007D,
    // Comes before WM_CREATE, just as WM_NCDESTROY comes after WM_DESTROY; per-window data must
    // live until the latter.
    WM_NCCREATE = 0x0081,
    WM_NCDESTROY = 0x0082,
    WM_NCCALCSIZE = 0x0083,
    WM_NCHITTEST = 0x0084,
    WM_NCPAINT = 0x0085,
    WM_NCACTIVATE = 0x0086,
    WM_GETDLGCODE = 0x0087,
    // The non-client mouse messages lie outside WM_MOUSEFIRST..WM_MOUSELAST, so a range test for
    // mouse input does not catch them.
    WM_NCMOUSEMOVE = 0x00A0,
    WM_NCLBUTTONDOWN = 0x00A1,
    WM_NCLBUTTONUP = 0x00A2,
    WM_NCLBUTTONDBLCLK = 0x00A3,
    // A range bound equal to WM_KEYDOWN, so the two cannot both be case labels in one switch.
    WM_KEYFIRST = 0x0100,
    WM_KEYDOWN = 0x0100,
    WM_KEYUP = 0x0101,
    WM_CHAR = 0x0102,
    WM_DEADCHAR = 0x0103,
    WM_SYSKEYDOWN = 0x0104,
    WM_SYSKEYUP = 0x0105,
    WM_SYSCHAR = 0x0106,
    // The upper bound of the key range; it takes in the WM_SYS key messages and WM_DEADCHAR too.
    WM_KEYLAST = 0x0108,
    WM_INITDIALOG = 0x0110,
    WM_COMMAND = 0x0111,
    WM_SYSCOMMAND = 0x0112,
    WM_TIMER = 0x0113,
    WM_HSCROLL = 0x0114,
    WM_VSCROLL = 0x0115,
    WM_INITMENUPOPUP = 0x0117,
    WM_CTLCOLORMSGBOX = 0x0132,
    WM_CTLCOLOREDIT = 0x0133,
    WM_CTLCOLORLISTBOX = 0x0134,
    WM_CTLCOLORBTN = 0x0135,
    WM_CTLCOLORDLG = 0x0136,
    WM_CTLCOLORSCROLLBAR = 0x0137,
    WM_CTLCOLORSTATIC = 0x0138,
    // Range bound with the value of WM_MOUSEMOVE. Testing FIRST <= Msg <= LAST covers moves, the
    // three buttons and the wheel.
    WM_MOUSEFIRST = 0x0200,
    WM_MOUSEMOVE = 0x0200,
    WM_LBUTTONDOWN = 0x0201,
    WM_LBUTTONUP = 0x0202,
    WM_LBUTTONDBLCLK = 0x0203,
    WM_RBUTTONDOWN = 0x0204,
    WM_RBUTTONUP = 0x0205,
    WM_RBUTTONDBLCLK = 0x0206,
    WM_MBUTTONDOWN = 0x0207,
    WM_MBUTTONUP = 0x0208,
    WM_MBUTTONDBLCLK = 0x0209,
    WM_MOUSEWHEEL = 0x020A,
    // Must follow the highest client mouse message listed; it now equals WM_MOUSEWHEEL.
    WM_MOUSELAST = 0x020A,
    WM_PARENTNOTIFY = 0x0210,
    WM_ENTERMENULOOP = 0x0211,
    WM_EXITMENULOOP = 0x0212,
    // The window loses the mouse capture, perhaps without a button-up; drag state has to be
    // dropped here as well.
    WM_CAPTURECHANGED = 0x0215,
    WM_MOUSEHOVER = 0x02A1,
    // Lies above WM_MOUSELAST, and has no position to decode.
    WM_MOUSELEAVE = 0x02A3,
    WM_CUT = 0x0300,
    WM_COPY = 0x0301,
    WM_PASTE = 0x0302,
    WM_CLEAR = 0x0303,
    WM_UNDO = 0x0304,
    // Numbers from here up to WM_APP are private to a window class, so the same number can mean
    // different things to different windows.
    WM_USER = 0x0400,
    // Start of the range for an application's own messages; the CM_ and CN_ numbers below are
    // taken from it.
    WM_APP = 0x8000,
};

// ---- Edit, button, combo box and list box messages and notifications.
enum : UINT {
    EM_GETSEL = 0x00B0,
    EM_SETSEL = 0x00B1,
    EM_GETRECT = 0x00B2,
    EM_SETRECT = 0x00B3,
    // Like EM_SETRECT, but without redrawing the text.
    EM_SETRECTNP = 0x00B4,
    EM_SCROLL = 0x00B5,
    EM_LINESCROLL = 0x00B6,
    EM_SCROLLCARET = 0x00B7,
    EM_GETMODIFY = 0x00B8,
    EM_SETMODIFY = 0x00B9,
    EM_GETLINECOUNT = 0x00BA,
    // Takes a line number, or -1 for the line with the caret.
    EM_LINEINDEX = 0x00BB,
    EM_GETTHUMB = 0x00BE,
    EM_LINELENGTH = 0x00C1,
    EM_REPLACESEL = 0x00C2,
    EM_GETLINE = 0x00C4,
    EM_LIMITTEXT = 0x00C5,
    // Another name for EM_LIMITTEXT with the same value; a switch can use only one of them.
    EM_SETLIMITTEXT = 0x00C5,
    EM_CANUNDO = 0x00C6,
    EM_UNDO = 0x00C7,
    EM_FMTLINES = 0x00C8,
    EM_LINEFROMCHAR = 0x00C9,
    EM_SETTABSTOPS = 0x00CB,
    EM_SETPASSWORDCHAR = 0x00CC,
    EM_EMPTYUNDOBUFFER = 0x00CD,
    EM_GETFIRSTVISIBLELINE = 0x00CE,
    EM_SETREADONLY = 0x00CF,
    EM_GETPASSWORDCHAR = 0x00D2,
    EM_SETMARGINS = 0x00D3,
    EM_GETMARGINS = 0x00D4,
    EM_GETLIMITTEXT = 0x00D5,
    EM_POSFROMCHAR = 0x00D6,
    EM_CHARFROMPOS = 0x00D7,
};
enum : UINT {
    // The check messages carry the BST_ values below; BM_GETSTATE answers with a combination of
    // them.
    BM_GETCHECK = 0x00F0,
    BM_SETCHECK = 0x00F1,
    BM_GETSTATE = 0x00F2,
    BM_SETSTATE = 0x00F3,
    BM_SETSTYLE = 0x00F4,
    BM_CLICK = 0x00F5,
    BM_GETIMAGE = 0x00F6,
    BM_SETIMAGE = 0x00F7,
};
enum : UINT {
    BST_UNCHECKED = 0,
    BST_CHECKED = 1,
    // The check state is a number from 0 to 2, while the two values after it are separate bits: a
    // checked button held down gives 1 + 4 = 5, so mask with 3 before comparing.
    BST_INDETERMINATE = 2,
    BST_PUSHED = 4,
    BST_FOCUS = 8
};
enum : UINT {
    // Combo boxes and list boxes number the same operations differently, so a CB_ message cannot
    // be turned into its LB_ counterpart by adding a constant: ADDSTRING and DELETESTRING differ
    // by 1 here and by 2 there.
    CB_GETEDITSEL = 0x0140,
    CB_LIMITTEXT = 0x0141,
    CB_SETEDITSEL = 0x0142,
    CB_ADDSTRING = 0x0143,
    CB_DELETESTRING = 0x0144,
    CB_DIR = 0x0145,
    CB_GETCOUNT = 0x0146,
    CB_GETCURSEL = 0x0147,
    CB_GETLBTEXT = 0x0148,
    CB_GETLBTEXTLEN = 0x0149,
    CB_INSERTSTRING = 0x014A,
    CB_RESETCONTENT = 0x014B,
    CB_FINDSTRING = 0x014C,
    CB_SELECTSTRING = 0x014D,
    CB_SETCURSEL = 0x014E,
    CB_SHOWDROPDOWN = 0x014F,
    CB_GETITEMDATA = 0x0150,
    CB_SETITEMDATA = 0x0151,
    CB_GETDROPPEDCONTROLRECT = 0x0152,
    CB_SETITEMHEIGHT = 0x0153,
    CB_GETITEMHEIGHT = 0x0154,
    CB_SETEXTENDEDUI = 0x0155,
    CB_GETEXTENDEDUI = 0x0156,
    CB_GETDROPPEDSTATE = 0x0157,
    CB_FINDSTRINGEXACT = 0x0158,
    CB_GETTOPINDEX = 0x015B,
    CB_SETTOPINDEX = 0x015C,
    CB_GETDROPPEDWIDTH = 0x015F,
    CB_SETDROPPEDWIDTH = 0x0160,
};
enum : UINT {
    LB_ADDSTRING = 0x0180,
    LB_INSERTSTRING = 0x0181,
    LB_DELETESTRING = 0x0182,
    LB_RESETCONTENT = 0x0184,
    LB_SETSEL = 0x0185,
    LB_SETCURSEL = 0x0186,
    LB_GETSEL = 0x0187,
    LB_GETCURSEL = 0x0188,
    LB_GETTEXT = 0x0189,
    LB_GETTEXTLEN = 0x018A,
    LB_GETCOUNT = 0x018B,
    LB_SELECTSTRING = 0x018C,
    LB_GETTOPINDEX = 0x018E,
    LB_FINDSTRING = 0x018F,
    LB_GETSELCOUNT = 0x0190,
    LB_GETSELITEMS = 0x0191,
    LB_SETTABSTOPS = 0x0192,
    LB_SETTOPINDEX = 0x0197,
    LB_GETITEMRECT = 0x0198,
    LB_GETITEMDATA = 0x0199,
    LB_SETITEMDATA = 0x019A,
    LB_SETCARETINDEX = 0x019E,
    LB_GETCARETINDEX = 0x019F,
    LB_SETITEMHEIGHT = 0x01A0,
    LB_GETITEMHEIGHT = 0x01A1,
    LB_FINDSTRINGEXACT = 0x01A2,
    LB_SETCOUNT = 0x01A7,
    LB_ITEMFROMPOINT = 0x01A9,
};
// Negative, so it cannot be mistaken for an item index, which starts at 0. Keep results signed
// when testing for it.
constexpr LRESULT CB_ERR = -1;
constexpr LRESULT LB_ERR = -1;
enum : int {
    // Zero is also the code of a menu command, so WM_COMMAND needs its window handle checked to
    // tell the two apart.
    BN_CLICKED = 0,
    BN_PAINT = 1,
    BN_HILITE = 2,
    BN_UNHILITE = 3,
    BN_DISABLE = 4,
    BN_DOUBLECLICKED = 5,
    BN_SETFOCUS = 6,
    BN_KILLFOCUS = 7,
};
enum : int {
    // Notification codes travel in the high word of WM_COMMAND's WParam. Those of buttons, combo
    // boxes and list boxes overlap, so the sender's kind must be known before a code is read.
    EN_SETFOCUS = 0x0100,
    EN_KILLFOCUS = 0x0200,
    EN_CHANGE = 0x0300,
    EN_UPDATE = 0x0400,
    EN_ERRSPACE = 0x0500,
    EN_MAXTEXT = 0x0501,
    EN_HSCROLL = 0x0601,
    EN_VSCROLL = 0x0602,
};
enum : int {
    // A code taken from a WORD arrives as 65535, not -1; cast it to a signed 16-bit value before
    // comparing.
    CBN_ERRSPACE = -1,
    CBN_SELCHANGE = 1,
    CBN_DBLCLK = 2,
    CBN_SETFOCUS = 3,
    CBN_KILLFOCUS = 4,
    CBN_EDITCHANGE = 5,
    CBN_EDITUPDATE = 6,
    CBN_DROPDOWN = 7,
    CBN_CLOSEUP = 8,
    CBN_SELENDOK = 9,
    CBN_SELENDCANCEL = 10,
};
enum : int {
    // As a WORD this is 65534. Note also that the focus codes here are 4 and 5, but 3 and 4 for
    // combo boxes.
    LBN_ERRSPACE = -2,
    LBN_SELCHANGE = 1,
    LBN_DBLCLK = 2,
    LBN_SELCANCEL = 3,
    LBN_SETFOCUS = 4,
    LBN_KILLFOCUS = 5,
};

// ---- WM_GETDLGCODE answers.
enum : LRESULT {
    // These are bits to be combined: arrows and characters together are 0x0001 | 0x0080 = 0x0081.
    DLGC_WANTARROWS = 0x0001,
    DLGC_WANTTAB = 0x0002,
    DLGC_WANTALLKEYS = 0x0004,
    // Shares its bit with DLGC_WANTALLKEYS, so an answer cannot tell them apart.
    DLGC_WANTMESSAGE = 0x0004,
    DLGC_HASSETSEL = 0x0008,
    DLGC_DEFPUSHBUTTON = 0x0010,
    DLGC_UNDEFPUSHBUTTON = 0x0020,
    DLGC_RADIOBUTTON = 0x0040,
    DLGC_WANTCHARS = 0x0080,
    DLGC_STATIC = 0x0100,
    DLGC_BUTTON = 0x2000,
};

// ---- Control messages of the component library.
enum : UINT {
    // Lies above WM_APP and leaves room below CN_BASE: the last message here is 0xB000 + 67 =
    // 0xB043.
    CM_BASE = 0xB000,
    CM_ACTIVATE = CM_BASE + 0,
    CM_DEACTIVATE = CM_BASE + 1,
    CM_GOTFOCUS = CM_BASE + 2,
    CM_LOSTFOCUS = CM_BASE + 3,
    CM_CANCELMODE = CM_BASE + 4,
    CM_DIALOGKEY = CM_BASE + 5,
    CM_DIALOGCHAR = CM_BASE + 6,
    CM_FOCUSCHANGED = CM_BASE + 7,
    CM_PARENTFONTCHANGED = CM_BASE + 8,
    CM_PARENTCOLORCHANGED = CM_BASE + 9,
    CM_HITTEST = CM_BASE + 10,
    CM_VISIBLECHANGED = CM_BASE + 11,
    CM_ENABLEDCHANGED = CM_BASE + 12,
    CM_COLORCHANGED = CM_BASE + 13,
    CM_FONTCHANGED = CM_BASE + 14,
    CM_CURSORCHANGED = CM_BASE + 15,
    CM_CTL3DCHANGED = CM_BASE + 16,
    CM_PARENTCTL3DCHANGED = CM_BASE + 17,
    CM_TEXTCHANGED = CM_BASE + 18,
    CM_MOUSEENTER = CM_BASE + 19,
    CM_MOUSELEAVE = CM_BASE + 20,
    CM_MENUCHANGED = CM_BASE + 21,
    CM_APPKEYDOWN = CM_BASE + 22,
    CM_APPSYSCOMMAND = CM_BASE + 23,
    CM_BUTTONPRESSED = CM_BASE + 24,
    CM_SHOWINGCHANGED = CM_BASE + 25,
    CM_ENTER = CM_BASE + 26,
    CM_EXIT = CM_BASE + 27,
    CM_DESIGNHITTEST = CM_BASE + 28,
    CM_ICONCHANGED = CM_BASE + 29,
    CM_WANTSPECIALKEY = CM_BASE + 30,
    CM_INVOKEHELP = CM_BASE + 31,
    CM_WINDOWHOOK = CM_BASE + 32,
    CM_RELEASE = CM_BASE + 33,
    CM_SHOWHINTCHANGED = CM_BASE + 34,
    CM_PARENTSHOWHINTCHANGED = CM_BASE + 35,
    CM_SYSCOLORCHANGE = CM_BASE + 36,
    CM_WININICHANGE = CM_BASE + 37,
    CM_FONTCHANGE = CM_BASE + 38,
    CM_TIMECHANGE = CM_BASE + 39,
    CM_TABSTOPCHANGED = CM_BASE + 40,
    CM_UIACTIVATE = CM_BASE + 41,
    CM_UIDEACTIVATE = CM_BASE + 42,
    CM_DOCWINDOWACTIVATE = CM_BASE + 43,
    CM_CONTROLLISTCHANGE = CM_BASE + 44,
    CM_GETDATALINK = CM_BASE + 45,
    CM_CHILDKEY = CM_BASE + 46,
    CM_DRAG = CM_BASE + 47,
    CM_HINTSHOW = CM_BASE + 48,
    CM_DIALOGHANDLE = CM_BASE + 49,
    CM_ISTOOLCONTROL = CM_BASE + 50,
    CM_RECREATEWND = CM_BASE + 51,
    CM_INVALIDATE = CM_BASE + 52,
    CM_SYSFONTCHANGED = CM_BASE + 53,
    CM_CONTROLCHANGE = CM_BASE + 54,
    CM_CHANGED = CM_BASE + 55,
    CM_DOCKCLIENT = CM_BASE + 56,
    CM_UNDOCKCLIENT = CM_BASE + 57,
    CM_FLOAT = CM_BASE + 58,
    CM_BORDERCHANGED = CM_BASE + 59,
    CM_BIDIMODECHANGED = CM_BASE + 60,
    CM_PARENTBIDIMODECHANGED = CM_BASE + 61,
    CM_ALLCHILDRENFLIPPED = CM_BASE + 62,
    CM_ACTIONUPDATE = CM_BASE + 63,
    CM_ACTIONEXECUTE = CM_BASE + 64,
    CM_HINTSHOWPAUSE = CM_BASE + 65,
    CM_DOCKNOTIFICATION = CM_BASE + 66,
    CM_MOUSEWHEEL = CM_BASE + 67,
};

// ---- Notifications reflected back to the control that sent them: CN_BASE + the WM_ number.
enum : UINT {
    // The original number is recovered by subtracting the base: CN_COMMAND is 0xBC00 + 0x0111 =
    // 0xBD11. Only numbers below 0x0400 fit, since Win32 hands out registered messages from
    // 0xC000.
    CN_BASE = 0xBC00,
    CN_CHARTOITEM = CN_BASE + WM_CHARTOITEM,
    CN_COMMAND = CN_BASE + WM_COMMAND,
    CN_COMPAREITEM = CN_BASE + WM_COMPAREITEM,
    CN_CTLCOLORBTN = CN_BASE + WM_CTLCOLORBTN,
    CN_CTLCOLORDLG = CN_BASE + WM_CTLCOLORDLG,
    CN_CTLCOLOREDIT = CN_BASE + WM_CTLCOLOREDIT,
    CN_CTLCOLORLISTBOX = CN_BASE + WM_CTLCOLORLISTBOX,
    CN_CTLCOLORMSGBOX = CN_BASE + WM_CTLCOLORMSGBOX,
    CN_CTLCOLORSCROLLBAR = CN_BASE + WM_CTLCOLORSCROLLBAR,
    CN_CTLCOLORSTATIC = CN_BASE + WM_CTLCOLORSTATIC,
    CN_DELETEITEM = CN_BASE + WM_DELETEITEM,
    CN_DRAWITEM = CN_BASE + WM_DRAWITEM,
    CN_HSCROLL = CN_BASE + WM_HSCROLL,
    CN_MEASUREITEM = CN_BASE + WM_MEASUREITEM,
    CN_PARENTNOTIFY = CN_BASE + WM_PARENTNOTIFY,
    CN_VKEYTOITEM = CN_BASE + WM_VKEYTOITEM,
    CN_VSCROLL = CN_BASE + WM_VSCROLL,
    CN_KEYDOWN = CN_BASE + WM_KEYDOWN,
    CN_KEYUP = CN_BASE + WM_KEYUP,
    CN_CHAR = CN_BASE + WM_CHAR,
    CN_SYSKEYDOWN = CN_BASE + WM_SYSKEYDOWN,
    CN_SYSCHAR = CN_BASE + WM_SYSCHAR,
    CN_NOTIFY = CN_BASE + WM_NOTIFY,
};

// ---- Message records.
struct TMessage {
    UINT Msg = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
    // Zero unless a handler sets it; the views write here through their reference.
    LRESULT Result = 0;

    // These halves are unsigned: a coordinate of -1 reads as 65535. The mouse views below
    // sign-extend instead.
    WORD WParamLo() const { return LOWORD(WParam); }
    WORD WParamHi() const { return HIWORD(WParam); }
    WORD LParamLo() const { return LOWORD(LParam); }
    WORD LParamHi() const { return HIWORD(LParam); }
};

// A decoded view of a message; Result writes through to the message.
struct TMessageView {
    // A copy, unlike Result: changing it leaves the message as it was.
    UINT Msg;
    // The reference ties the view to its message, which must outlive it; it also means that one
    // view cannot be assigned to another.
    LRESULT& Result;
    explicit TMessageView(TMessage& m) : Msg(m.Msg), Result(m.Result), FMessage(&m) {}
    // Gives write access even from a const view, because only the pointer is const.
    TMessage& Message() const { return *FMessage; }

private:
    TMessage* FMessage;
};

// WM_KEYDOWN, WM_KEYUP, WM_CHAR, WM_SYSKEYDOWN, CN_KEYDOWN, CM_DIALOGKEY, CM_WANTSPECIALKEY...
struct TWMKey : TMessageView {
    // A copy of the low 16 bits of WParam. A handler's change stays in the view until Commit() is
    // called.
    WORD CharCode;
    // Not written back by Commit(); a change meant for the sender has to go through
    // Message().LParam.
    LPARAM KeyData;
    explicit TWMKey(TMessage& m)
        : TMessageView(m), CharCode(static_cast<WORD>(m.WParam)), KeyData(m.LParam) {}
    // Stores a changed CharCode back into the message.
    void Commit() { Message().WParam = CharCode; }
};
using TWMKeyDown = TWMKey;
using TWMKeyUp = TWMKey;
using TWMChar = TWMKey;
using TWMSysKeyDown = TWMKey;
using TCMDialogKey = TWMKey;
using TCMDialogChar = TWMKey;
using TCMWantSpecialKey = TWMKey;

// Mouse buttons and moves: Keys are the MK_ flags, positions in client coordinates.
struct TWMMouse : TMessageView {
    int Keys;
    int XPos;
    int YPos;
    // The halves are sign-extended because a captured mouse can be left of or above the client
    // area: LParam 0x0005FFFE gives x = -2, y = 5.
    explicit TWMMouse(TMessage& m)
        : TMessageView(m), Keys(static_cast<int>(m.WParam)),
          XPos(static_cast<int16_t>(LOWORD(m.LParam))),
          YPos(static_cast<int16_t>(HIWORD(m.LParam))) {}
    TPoint Pos() const { return {XPos, YPos}; }
};
using TWMLButtonDown = TWMMouse;
using TWMLButtonUp = TWMMouse;
using TWMMouseMove = TWMMouse;

// WM_MOUSEWHEEL: the position is in screen coordinates, WheelDelta a multiple of WHEEL_DELTA.
struct TWMMouseWheel : TMessageView {
    // Only the low word, as the high word holds the wheel's movement; TWMMouse takes the whole
    // WParam.
    int Keys;
    // Signed by direction: a high word of 0xFF88 becomes -120, one step towards the user.
    int WheelDelta;
    int XPos;
    int YPos;
    explicit TWMMouseWheel(TMessage& m)
        : TMessageView(m), Keys(LOWORD(m.WParam)),
          WheelDelta(static_cast<int16_t>(HIWORD(m.WParam))),
          XPos(static_cast<int16_t>(LOWORD(m.LParam))),
          YPos(static_cast<int16_t>(HIWORD(m.LParam))) {}
};
constexpr int WHEEL_DELTA = 120;

// For a control's notification Ctl is its window; for a menu command it is null and ItemID is the
// command.
struct TWMCommand : TMessageView {
    WORD ItemID;
    WORD NotifyCode;
    HWND Ctl;
    explicit TWMCommand(TMessage& m)
        : TMessageView(m), ItemID(LOWORD(m.WParam)), NotifyCode(HIWORD(m.WParam)),
          Ctl(reinterpret_cast<HWND>(m.LParam)) {}
};

// WM_SIZE: SizeType is SIZE_RESTORED..., Width and Height the new client size.
struct TWMSize : TMessageView {
    int SizeType;
    int Width;
    int Height;
    // The size is not sign-extended, since it cannot be negative: 40000 stays 40000 and does not
    // turn into -25536.
    explicit TWMSize(TMessage& m)
        : TMessageView(m), SizeType(static_cast<int>(m.WParam)), Width(LOWORD(m.LParam)),
          Height(HIWORD(m.LParam)) {}
};
enum : int { SIZE_RESTORED = 0, SIZE_MINIMIZED = 1, SIZE_MAXIMIZED = 2 };

struct TWMMove : TMessageView {
    int XPos;
    int YPos;
    // Signed, because a window can lie left of or above its origin, for example on a second
    // monitor.
    explicit TWMMove(TMessage& m)
        : TMessageView(m), XPos(static_cast<int16_t>(LOWORD(m.LParam))),
          YPos(static_cast<int16_t>(HIWORD(m.LParam))) {}
};

struct TWMPaint : TMessageView {
    // Null when WParam is 0, so a paint handler has to check it before drawing and obtain its own
    // DC if needed.
    HDC DC;
    explicit TWMPaint(TMessage& m) : TMessageView(m), DC(reinterpret_cast<HDC>(m.WParam)) {}
};
using TWMEraseBkgnd = TWMPaint;

struct TWMTimer : TMessageView {
    // Kept at full pointer width, so an identifier made from an address is not cut short.
    UINT_PTR TimerID;
    explicit TWMTimer(TMessage& m) : TMessageView(m), TimerID(m.WParam) {}
};

struct TWMSetFocus : TMessageView {
    // May be null when no window is on the other side of the change.
    HWND FocusedWnd; // the window that lost (WM_SETFOCUS) or gains (WM_KILLFOCUS) the focus
    explicit TWMSetFocus(TMessage& m)
        : TMessageView(m), FocusedWnd(reinterpret_cast<HWND>(m.WParam)) {}
};
using TWMKillFocus = TWMSetFocus;

struct TWMNCHitTest : TMessageView {
    // Signed for screens left of or above the primary one. Convert to client coordinates before
    // comparing with a control's bounds.
    int XPos; // screen coordinates
    int YPos;
    explicit TWMNCHitTest(TMessage& m)
        : TMessageView(m), XPos(static_cast<int16_t>(LOWORD(m.LParam))),
          YPos(static_cast<int16_t>(HIWORD(m.LParam))) {}
};

// CM_MOUSEENTER / CM_MOUSELEAVE carry the control entered or left in LParam.
class TControl;
struct TCMMouseEnter : TMessageView {
    // A plain pointer carried in the message; the view neither owns nor checks it.
    TControl* Control;
    explicit TCMMouseEnter(TMessage& m)
        : TMessageView(m), Control(reinterpret_cast<TControl*>(m.LParam)) {}
};

// The inverse of the position decoding in the mouse views: (-2, 5) becomes 0x0005FFFE. Each
// coordinate keeps 16 bits, so 40000 would come back as -25536; pass values from -32768 to 32767.
inline LPARAM MakeLParamPoint(int x, int y) {
    return static_cast<LPARAM>(MAKELONG(static_cast<WORD>(static_cast<int16_t>(x)),
                                        static_cast<WORD>(static_cast<int16_t>(y))));
}

// ---- Owner drawing and notifications.
enum : UINT { ODT_MENU = 1, ODT_LISTBOX = 2, ODT_COMBOBOX = 3, ODT_BUTTON = 4, ODT_STATIC = 5 };
// Says why drawing is asked for: the whole item, or only a change of selection or focus.
enum : UINT { ODA_DRAWENTIRE = 1, ODA_SELECT = 2, ODA_FOCUS = 4 };
enum : UINT {
    // State bits can occur together: selected with focus is 0x0011, so test them with & and not
    // with ==.
    ODS_SELECTED = 0x0001,
    ODS_GRAYED = 0x0002,
    ODS_DISABLED = 0x0004,
    ODS_CHECKED = 0x0008,
    ODS_FOCUS = 0x0010,
    ODS_DEFAULT = 0x0020,
    // The item is drawn in the combo box's own field rather than in its list.
    ODS_COMBOBOXEDIT = 0x1000,
};
struct DRAWITEMSTRUCT {
    UINT CtlType = 0;
    UINT CtlID = 0;
    // For an empty list box or combo box this is -1 as an unsigned number; check it before using
    // it as an index.
    UINT itemID = 0;
    UINT itemAction = 0;
    UINT itemState = 0;
    HWND hwndItem = nullptr;
    HDC hDC = nullptr;
    // In the coordinates of hDC, not of the screen.
    TRect rcItem;
    // Wide enough for a pointer as well as a number.
    uintptr_t itemData = 0;
};
using TDrawItemStruct = DRAWITEMSTRUCT;
// Goes both ways: the sender fills in the identification, and the handler stores the item's size
// for it to read back.
struct MEASUREITEMSTRUCT {
    UINT CtlType = 0;
    UINT CtlID = 0;
    UINT itemID = 0;
    UINT itemWidth = 0;
    UINT itemHeight = 0;
    uintptr_t itemData = 0;
};
using TMeasureItemStruct = MEASUREITEMSTRUCT;
// Stands at the start of larger notification records. Look at hwndFrom and code first, and only
// then cast to the larger type.
struct NMHDR {
    HWND hwndFrom = nullptr;
    UINT_PTR idFrom = 0;
    UINT code = 0;
};
using TNMHdr = NMHDR;

struct TWMDrawItem : TMessageView {
    UINT Ctl;
    // Points at the sender's record, so it is to be used only while the message is being handled.
    DRAWITEMSTRUCT* DrawItemStruct;
    explicit TWMDrawItem(TMessage& m)
        : TMessageView(m), Ctl(static_cast<UINT>(m.WParam)),
          DrawItemStruct(reinterpret_cast<DRAWITEMSTRUCT*>(m.LParam)) {}
};
struct TWMMeasureItem : TMessageView {
    UINT IDCtl;
    // Sizes written through this pointer reach the sender at once; nothing like TWMKey's Commit()
    // is needed.
    MEASUREITEMSTRUCT* MeasureItemStruct;
    explicit TWMMeasureItem(TMessage& m)
        : TMessageView(m), IDCtl(static_cast<UINT>(m.WParam)),
          MeasureItemStruct(reinterpret_cast<MEASUREITEMSTRUCT*>(m.LParam)) {}
};

#pragma GCC visibility pop
