// The colour picker: an owner-drawn drop-down list of the platform's named colours, each shown
// as a swatch and its identifier, after an entry "Custom..." that runs the colour dialog and
// then stands for the colour picked there.
#pragma once

// The package's interface: seen by the packages and programs built on it.
#pragma GCC visibility push(default)

#include <string>

#include "controls/StdCtrls.h"

namespace pKVRColorBox {
// Registers the colour box for streaming; the second call does nothing.
void Initialization();
} // namespace pKVRColorBox

class TKVRColorBox : public TCustomComboBox {
    KVR_CLASS(TKVRColorBox, TCustomComboBox)
public:
    explicit TKVRColorBox(TComponent* AOwner);

    void Loaded() override;

    TColor GetSelected() const;
    void SetSelected(TColor Value);
    TColor GetColor(int Index) const;
    std::string GetColorName(int Index) const;
    void PopulateList();
    // Runs the colour dialog for entry 0; true when the user confirmed.
    bool PickCustomColor();

    const TNotifyEvent& OnSelect() const { return FOnSelect; }
    void SetOnSelect(const TNotifyEvent& value) { FOnSelect = value; }

    void KeyPress(char& Key) override;

protected:
    void CreateWnd() override;
    void DrawItem(int Index, TRect Rect, TOwnerDrawState State) override;
    void WndProc(TMessage& Message) override;

private:
    void FillColorList(const std::string& Identifier);
    void DoSelect();
    void SetItemColor(int Index, TColor Value);

    TNotifyEvent FOnSelect;
    bool FPopulatePending = false;
    TColor FSelected = 0;
};

#pragma GCC visibility pop
