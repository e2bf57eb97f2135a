// The designer's grab handles: small squares on the designed form around each selected
// control — eight black ones for a single control, four grey corners for each of several.
// They are windows of the designer's own over the form, owned by nobody on the form, so
// they are never written into the form file.
#pragma once

#include <vector>

#include "controls/Forms.h"

class TGrabHandles {
public:
    static constexpr int Size = 6;

    TGrabHandles() = default;
    ~TGrabHandles();
    TGrabHandles(const TGrabHandles&) = delete;
    TGrabHandles& operator=(const TGrabHandles&) = delete;

    // Puts the handles around the selected controls of `form` (the form itself, and what is
    // not a control, gets none).
    void Show(TCustomForm* form, const std::vector<TPersistent*>& selection);
    void Clear();
    // The handles shown, in form client coordinates.
    std::vector<TRect> Bounds() const;

private:
    std::vector<TWinControl*> FHandles;
};
