// A modal driver installed for one scope: it plays the user of every dialog shown meanwhile,
// and the driver before it comes back afterwards.
#pragma once

#include "controls/Forms.h"

class TModalDriverScope {
public:
    explicit TModalDriverScope(TModalDriver driver)
        : FPrevious(SetModalDriver(std::move(driver))) {}
    ~TModalDriverScope() { SetModalDriver(FPrevious); }
    TModalDriverScope(const TModalDriverScope&) = delete;
    TModalDriverScope& operator=(const TModalDriverScope&) = delete;

private:
    TModalDriver FPrevious;
};
