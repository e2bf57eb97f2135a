/*
 * Turns WM_TIMER messages of a private window into OnTimer calls. The constructor creates the
 * window and hooks its messages, the setters store a value and leave it to UpdateTimer to start or
 * stop the system timer, and each tick runs from the window's handler through WndProc to Timer.
 * FAlive is shared with a running WndProc, which can thus tell whether the handler freed the
 * object.
 */
#include "controls/Timer.h"

#include "controls/Forms.h"

namespace {
// Form files create timers by class name.
const bool TimerRegistered = [] {
    RegisterClasses({TTimer::StaticClass()});
    return true;
}();
} // namespace

KVR_IMPLEMENT_CLASS(TTimer, TComponent) {
    info.Properties = {
        Prop<&TTimer::Enabled, &TTimer::SetEnabled>("Enabled").WithDefault(1),
        Prop<&TTimer::Interval, &TTimer::SetInterval>("Interval").WithDefault(1000),
        Prop<&TTimer::OnTimer, &TTimer::SetOnTimer>("OnTimer"),
    };
}

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {
    WNDCLASS wc;
    wc.lpfnWndProc = &DefWindowProc;
    wc.lpszClassName = "TPUtilWindow";
    RegisterClass(&wc);
    // The creation handler is set just around CreateWindowEx and cleared right after, so that
    // later windows do not pick up this timer's lambda.
    kvr_detail::SetCreationHandler([this](HWND h, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
        if (msg != WM_TIMER) return DefWindowProc(h, msg, w, l);
        TMessage m{msg, w, l, 0};
        WndProc(m);
        return m.Result;
    });
    FWindowHandle = CreateWindowEx(WS_EX_TOOLWINDOW, "TPUtilWindow", "", WS_POPUP, 0, 0, 0, 0,
                                   nullptr, 0, 0, nullptr);
    kvr_detail::SetCreationHandler(nullptr);
}

TTimer::~TTimer() {
    *FAlive = false;
    FEnabled = false;
    if (FWindowHandle && IsWindow(FWindowHandle)) {
        KillTimer(FWindowHandle, 1);
        // The lambda captured this, so it comes off the window before the object goes.
        kvr_detail::SetWindowHandler(FWindowHandle, nullptr);
        DestroyWindow(FWindowHandle);
    }
}

void TTimer::WndProc(TMessage& m) {
    if (m.Msg == WM_TIMER) {
        // This copy outlives the timer. If the handler frees the timer and then throws, *alive is
        // false and the exception is reported with a null sender.
        std::shared_ptr<bool> alive = FAlive;
        try {
            Timer();
        } catch (...) {
            if (Application)
                Application->HandleException(*alive ? this : nullptr);
            else
                throw;
        }
        return;
    }
    m.Result = DefWindowProc(FWindowHandle, m.Msg, m.WParam, m.LParam);
}

void TTimer::UpdateTimer() {
    if (!FWindowHandle) return;
    // Killing first means that a new OnTimer also restarts the count.
    KillTimer(FWindowHandle, 1);
    if (FInterval != 0 && FEnabled && FOnTimer) SetTimer(FWindowHandle, 1, FInterval, nullptr);
}

void TTimer::SetEnabled(bool value) {
    if (FEnabled == value) return;
    FEnabled = value;
    UpdateTimer();
}

void TTimer::SetInterval(Cardinal value) {
    if (FInterval == value) return;
    FInterval = value;
    UpdateTimer();
}

void TTimer::SetOnTimer(const TNotifyEvent& value) {
    FOnTimer = value;
    UpdateTimer();
}

void TTimer::Timer() {
    if (!FEnabled || !FOnTimer) return;
    // The handler may free this timer, and with it FOnTimer: run a copy.
    TNotifyEvent handler = FOnTimer;
    handler(this);
}
