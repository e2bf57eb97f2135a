// Controls and forms the control tests share: a windowed control that logs what reaches it,
// a graphic control, and a fixture that leaves the window manager clean.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestForms.h"
#include "controls/Forms.h"
#include "controls/InputSim.h"
#include "controls/Timer.h"

// Every message name the tests look for, in the order events happened.
struct TEventLog {
    std::vector<std::string> Lines;
    void Add(const std::string& s) { Lines.push_back(s); }
    void Clear() { Lines.clear(); }
    bool Has(const std::string& s) const {
        for (const auto& l : Lines)
            if (l == s) return true;
        return false;
    }
    int Index(const std::string& s) const {
        for (size_t i = 0; i < Lines.size(); ++i)
            if (Lines[i] == s) return static_cast<int>(i);
        return -1;
    }
};
TEventLog& Log();

// A windowed control with a canvas: logs messages and events as "<Name>:<what>", paints
// itself in PaintColor.
class TTestControl : public TCustomControl {
    KVR_CLASS(TTestControl, TCustomControl)
public:
    explicit TTestControl(TComponent* AOwner);
    TColor PaintColor = clRed;
    LRESULT DlgCode = 0;
    int Paints = 0;
    std::vector<UINT> Messages;
    std::vector<TRect> PaintClips;

    void WndProc(TMessage& m) override;
    void Paint() override;
    void Click() override;
    void DoEnter() override;
    void DoExit() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyPress(char& Key) override;
    void CMMouseEnter(TMessage& m) override;
    void CMMouseLeave(TMessage& m) override;
    bool Received(UINT msg) const;
};

// A windowless control painted by its parent.
class TTestGraphic : public TGraphicControl {
    KVR_CLASS(TTestGraphic, TGraphicControl)
public:
    explicit TTestGraphic(TComponent* AOwner) : TGraphicControl(AOwner) {}
    TColor PaintColor = clBlue;
    void Paint() override;
    void Click() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void CMMouseEnter(TMessage& m) override;
    void CMMouseLeave(TMessage& m) override;
};

// The form of resources/TTESTDIALOG.dfm.
class TTestDialog : public TForm {
    KVR_CLASS(TTestDialog, TForm)
public:
    explicit TTestDialog(TComponent* AOwner) : TForm(AOwner) {}
    TTestControl* First = nullptr;
    TTestControl* Second = nullptr;
    TTestControl* Ok = nullptr;
    int Creates = 0;
    bool ControlsReadWhenCreated = false;
    void FormCreate(TObject*) {
        ++Creates;
        ControlsReadWhenCreated = First && Second && Ok;
    }
};

class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // A shown form of the given client size with the given number of test controls in a row.
    TForm* NewForm(int clientWidth = 300, int clientHeight = 200);
    TTestControl* AddControl(TWinControl* parent, const std::string& name, int left, int top,
                             int width = 60, int height = 20);
    TVirtualClock Clock;
    std::vector<TOwned<TForm>> Forms;
};
