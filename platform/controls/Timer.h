// TTimer: OnTimer every Interval milliseconds while Enabled, served by the message loop as
// WM_TIMER of a hidden window of its own. With a virtual clock installed, the events arrive
// exactly as time is advanced. An Interval of 0 stops the timer: it never fires, whatever
// Enabled says. OnTimer may disable, re-arm or free the timer it runs on.
#pragma once

// The platform's interface, seen by every library (packages hide their own by default).
#pragma GCC visibility push(default)

#include <memory>

#include "classes/Classes.h"
#include "controls/Messages.h"

class TTimer : public TComponent {
    KVR_CLASS(TTimer, TComponent)
public:
    explicit TTimer(TComponent* AOwner);
    ~TTimer() override;

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value);
    Cardinal Interval() const { return FInterval; }
    // Restarts the count from now.
    void SetInterval(Cardinal value);
    const TNotifyEvent& OnTimer() const { return FOnTimer; }
    void SetOnTimer(const TNotifyEvent& value);

protected:
    virtual void Timer();

private:
    void UpdateTimer();
    void WndProc(TMessage& m);

    bool FEnabled = true;
    Cardinal FInterval = 1000;
    TNotifyEvent FOnTimer;
    HWND FWindowHandle = nullptr;
    // Cleared by the destructor, so that a handler that frees its timer ends the dispatch cleanly.
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

#pragma GCC visibility pop
