// A list that pops up as a window of its own (so that on a display it may reach beyond the
// window it belongs to), takes the keyboard while open and closes when the focus leaves it:
// the inspector's value lists and the component editors' verbs.
#pragma once

#include "controls/StdCtrls.h"

class TPopupList : public TListBox {
    KVR_CLASS(TPopupList, TListBox)
public:
    explicit TPopupList(TComponent* owner);

    // Shows the list with its top left at `screen`, `rows` items high at most, `width` wide
    // (at least as wide as its widest item), focused.
    void Popup(TPoint screen, int width, int rows = 8);
    // Hides it; OnCloseUp tells when (also when the focus went elsewhere).
    void CloseUp();
    bool Open() const { return FOpen; }

    TNotifyEvent OnCloseUp;
    // An item chosen: the mouse released over it (ItemIndex is the item).
    TNotifyEvent OnChoose;

protected:
    void CreateParams(TCreateParams& params) override;
    void WndProc(TMessage& message) override;

private:
    bool FOpen = false;
};
