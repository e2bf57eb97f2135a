/*
 * Marks the selected controls of a form with small child windows. Show drops the earlier handles,
 * works out each control's box in the form's client coordinates and parents new squares to the
 * form; Bounds reads their places back. The handles have no owner, so the vector is what frees
 * them: Show and the destructor both go through Clear.
 */
#include "GrabHandles.h"

#include <algorithm>

namespace {

class TGrabHandle : public TCustomControl {
    KVR_CLASS(TGrabHandle, TCustomControl)
public:
    explicit TGrabHandle(TComponent* owner) : TCustomControl(owner) {}

protected:
    void Paint() override {
        Canvas()->Brush()->SetColor(Color());
        Canvas()->FillRect(ClientRect());
    }
};

KVR_IMPLEMENT_CLASS(TGrabHandle, TCustomControl) {}

} // namespace

TGrabHandles::~TGrabHandles() {
    Clear();
}

void TGrabHandles::Clear() {
    for (TWinControl* h : FHandles)
        h->Free();
    FHandles.clear();
}

void TGrabHandles::Show(TCustomForm* form, const std::vector<TPersistent*>& selection) {
    Clear();
    // Comes after Clear, so a null form or one without a window just ends up with no handles.
    if (!form || !form->HandleAllocated()) return;
    const bool several = selection.size() > 1;
    const TRect client = form->ClientRect();
    for (TPersistent* p : selection) {
        auto* control = dynamic_cast<TControl*>(p);
        if (!control || control == form || !control->Parent()) continue;
        // The control's box in the form's client area.
        const TPoint topLeft = form->ScreenToClient(
            control->Parent()->ClientToScreen({control->Left(), control->Top()}));
        const TRect box{topLeft.X, topLeft.Y, topLeft.X + control->Width(),
                        topLeft.Y + control->Height()};
        // Left edge, middle and right edge: a box from 10 to 111 gives 10, 60 and 111, so handles
        // of size 6 start at 7, 57 and 108.
        const int xs[] = {box.Left, (box.Left + box.Right) / 2, box.Right};
        const int ys[] = {box.Top, (box.Top + box.Bottom) / 2, box.Bottom};
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col) {
                if (row == 1 && col == 1) continue;
                if (several && (row == 1 || col == 1)) continue;
                // Centred on the edge, kept inside the client area so the form never
                // scrolls to show a handle.
                const int x = std::clamp(xs[col] - Size / 2, 0, std::max(0, client.Right - Size));
                // The inner max keeps the upper bound at 0 or more when the client area is smaller
                // than a handle; std::clamp is undefined with its bounds reversed.
                const int y = std::clamp(ys[row] - Size / 2, 0, std::max(0, client.Bottom - Size));
                auto* h = new TGrabHandle(nullptr);
                h->SetColor(several ? clGray : clBlack);
                h->SetBounds(x, y, Size, Size);
                h->SetParent(form);
                h->BringToFront();
                FHandles.push_back(h);
            }
    }
}

std::vector<TRect> TGrabHandles::Bounds() const {
    std::vector<TRect> out;
    for (TWinControl* h : FHandles)
        out.push_back(h->BoundsRect());
    return out;
}
