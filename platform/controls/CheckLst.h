// The platform's CheckLst unit: a list box with a check box in front of every item.
#pragma once

// The platform's interface, seen by every library (packages hide their own by default).
#pragma GCC visibility push(default)

#include "controls/StdCtrls.h"

class TCheckListBox : public TCustomListBox {
    KVR_CLASS(TCheckListBox, TCustomListBox)
public:
    explicit TCheckListBox(TComponent* AOwner);

    bool Checked(int index) const { return State(index) == cbChecked; }
    void SetChecked(int index, bool value) { SetState(index, value ? cbChecked : cbUnchecked); }
    TCheckBoxState State(int index) const;
    void SetState(int index, TCheckBoxState value);
    bool ItemEnabled(int index) const;
    void SetItemEnabled(int index, bool value);
    bool AllowGrayed() const { return FAllowGrayed; }
    void SetAllowGrayed(bool value) { FAllowGrayed = value; }
    bool Flat() const { return FFlat; }
    void SetFlat(bool value);
    // Header rows carry no check box and show in the header colours.
    bool Header(int index) const;
    void SetHeader(int index, bool value);
    TColor HeaderColor() const { return FHeaderColor; }
    void SetHeaderColor(TColor value);
    TColor HeaderBackgroundColor() const { return FHeaderBackgroundColor; }
    void SetHeaderBackgroundColor(TColor value);

    TNotifyEvent OnClickCheck;

protected:
    void KeyPress(char& Key) override;
    int ItemIndent() const override { return CheckWidth(); }
    void DrawIndent(int index, const TRect& rect) override;
    void DrawItem(int index, TRect rect, TOwnerDrawState state) override;
    bool IndentClick(int index, TPoint p) override;
    // The user toggled a check box.
    virtual void ClickCheck();
    void ToggleClickCheck(int index);
    static int CheckWidth() { return 13 + 2; }

private:
    bool FAllowGrayed = false;
    bool FFlat = true;
    TColor FHeaderColor = clInfoText;
    TColor FHeaderBackgroundColor = clInfoBk;
};

#pragma GCC visibility pop
