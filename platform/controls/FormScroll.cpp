// A form's AutoScroll: where it follows the border style, and the client size it is stored by.
#include <algorithm>

#include "controls/Forms.h"
#include "controls/WinManager.h"
#include "controls/WindowScroll.h"

namespace {
bool Sizeable(TFormBorderStyle style) {
    return style == bsSizeable || style == bsSizeToolWin;
}
} // namespace

void TCustomForm::SetAutoScroll(bool value) {
    // A value set while the form file is being read counts as explicit, and LoadedAutoScroll then
    // leaves it alone.
    if (ComponentState().Contains(csReading)) FAutoScrollRead = true;
    inherited::SetAutoScroll(value);
}

bool TCustomForm::AutoScrollStored() const {
    // The value is written only when it differs from what the border style implies: a sizeable
    // form with AutoScroll on stores nothing.
    return FAutoScroll != Sizeable(FBorderStyle);
}

void TCustomForm::AdjustAutoScrollToBorder() {
    if (ComponentState().Contains(csLoading)) return; // Loaded decides once the file is read
    SetAutoScroll(Sizeable(FBorderStyle));
}

void TCustomForm::LoadedAutoScroll() {
    // A file that held no AutoScroll value gets the one its border style implies.
    if (!FAutoScrollRead) SetAutoScroll(Sizeable(FBorderStyle));
    FAutoScrollRead = false;
}

namespace {
int WrittenBar(const TCustomForm* form, DWORD bar, int metric) {
    // While a form is being written, a scroll bar now showing is added back to the client size, so
    // the stored size doesn't depend on it: a client width of 300 beside a 17 pixel bar is written
    // as 317.
    if (!form->AutoScroll() || !form->HandleAllocated() ||
        !form->ComponentState().Contains(csWriting))
        return 0;
    const auto style =
        static_cast<DWORD>(GetWindowLong(const_cast<TCustomForm*>(form)->Handle(), GWL_STYLE));
    return style & bar ? GetSystemMetrics(metric) : 0;
}
} // namespace

int TCustomForm::FormClientWidth() const {
    return ClientWidth() + WrittenBar(this, WS_VSCROLL, SM_CXVSCROLL);
}

int TCustomForm::FormClientHeight() const {
    return ClientHeight() + WrittenBar(this, WS_HSCROLL, SM_CYHSCROLL);
}
