// The URL label: a label drawn as a link that hands its web or mail address to the shell when
// clicked, and counts its clicks.
#pragma once

// The package's interface: seen by the packages and programs built on it.
#pragma GCC visibility push(default)

#include <cstdint>
#include <string>

#include "controls/StdCtrls.h"

class TKVRURLLabel : public TCustomLabel {
    KVR_CLASS(TKVRURLLabel, TCustomLabel)
public:
    explicit TKVRURLLabel(TComponent* AOwner);
    ~TKVRURLLabel() override;

    // Counts as a click, shows ActiveColor and opens the target as a click does.
    void Execute();
    int32_t GetCounter() const { return FCounter; }
    // Counter to 0, back to InActiveColor, and the underline back when JumpUnderline is set.
    void ResetCounter();

    // Index 0: ActiveColor (the font is left alone); 1: InActiveColor (shown at once); any
    // other index does nothing.
    void SetColor(int index, TColor value);
    void SetJumpUnderLine(bool value);

    const std::string& Jump() const { return FJump; }
    void SetJump(const std::string& value) { FJump = value; }
    TColor ActiveColor() const { return FActiveColor; }
    void SetActiveColor(TColor value) { SetColor(0, value); }
    TColor InActiveColor() const { return FInActiveColor; }
    void SetInActiveColor(TColor value) { SetColor(1, value); }
    bool JumpUnderline() const { return FJumpUnderline; }

    // What a click hands to the shell: Jump as stored when it holds more than blanks,
    // otherwise the label's text, as a mail address ("mailto:") when it holds "@".
    std::string Target() const;

    // A click opens the target; OnClick is never raised. A failed launch disables the label.
    void Click() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
    void ShowColor(TColor color);

    std::string FJump;
    TColor FActiveColor = 0x800080;
    TColor FInActiveColor = clBlue;
    bool FJumpUnderline = true;
    int32_t FCounter = 0;
};

#pragma GCC visibility pop
