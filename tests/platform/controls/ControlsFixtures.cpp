/*
 * Implements the controls, dialog and fixture that the control tests run on. The controls override
 * event methods to add a line to one shared log and then call the inherited method, so normal
 * behaviour continues and tests can check which events arrived and in what order. ControlsTest
 * clears that log before each test, installs a virtual clock and afterwards hands its forms to the
 * common window cleanup.
 */
#include "ControlsFixtures.h"

#include "classes/Reader.h"

// One log for all controls, created on first use, so the order of events across different controls
// can be compared.
TEventLog& Log() {
    static TEventLog log;
    return log;
}

// Publishes these properties under their names, most of them with a default value; Caption and
// Color have none.
KVR_IMPLEMENT_CLASS(TTestControl, TCustomControl) {
    using C = TTestControl;
    info.Properties = {
        Prop<&C::Caption, &C::SetCaption>("Caption", TypeInfoTCaption()),
        Prop<&C::Color, &C::SetColor>("Color", TypeInfoTColor()),
        Prop<&C::Anchors, &C::SetAnchors>("Anchors").WithDefault(TAnchors{akLeft, akTop}),
        Prop<&C::Align, &C::SetAlign>("Align").WithDefault(alNone),
        Prop<&C::TabOrder, &C::SetTabOrder>("TabOrder").WithDefault(-1),
        Prop<&C::TabStop, &C::SetTabStop>("TabStop").WithDefault(0),
        Prop<&C::Enabled, &C::SetEnabled>("Enabled").WithDefault(1),
        Prop<&C::Visible, &C::SetVisible>("Visible").WithDefault(1),
    };
}

TTestControl::TTestControl(TComponent* AOwner) : TCustomControl(AOwner) {
    FControlStyle.Include(csAcceptsControls);
}

// Records each message before acting on it, so messages answered here or by the inherited handler
// are both in Messages.
void TTestControl::WndProc(TMessage& m) {
    Messages.push_back(m.Msg);
    // Answers with the value the test put in DlgCode and skips the inherited handler, which
    // therefore can't change it.
    if (m.Msg == WM_GETDLGCODE) {
        m.Result = DlgCode;
        return;
    }
    // Logs the notification and lets it go on. With WParam 7 and LParam 0, a control named A logs
    // "A:CN_COMMAND 7,0".
    if (m.Msg == CN_COMMAND)
        Log().Add(Name() + ":CN_COMMAND " + std::to_string(m.WParam) + "," +
                  std::to_string(m.LParam));
    inherited::WndProc(m);
}

// Looks through everything received since the control was created, including messages from its
// creation and set-up, unless the test empties Messages itself.
bool TTestControl::Received(UINT msg) const {
    for (UINT m : Messages)
        if (m == msg) return true;
    return false;
}

void TTestControl::Paint() {
    ++Paints;
    // Saved once per paint, so PaintClips[n] belongs to paint number n + 1 as counted by Paints.
    PaintClips.push_back(Canvas()->ClipRect());
    Canvas()->Brush()->SetColor(PaintColor);
    Canvas()->FillRect(ClientRect());
}
// Logs before calling the inherited method, so this line comes ahead of anything logged during
// that call. The other event overrides keep the same order.
void TTestControl::Click() {
    Log().Add(Name() + ":Click");
    inherited::Click();
}
void TTestControl::DoEnter() {
    Log().Add(Name() + ":Enter");
    inherited::DoEnter();
}
void TTestControl::DoExit() {
    Log().Add(Name() + ":Exit");
    inherited::DoExit();
}
// Coordinates are logged as received, with " shift" added when that key is held: "A:Down 3,4
// shift". Tests compare whole lines, so the format must stay exact.
void TTestControl::MouseDown(TMouseButton b, TShiftState s, int x, int y) {
    Log().Add(Name() + ":Down " + std::to_string(x) + "," + std::to_string(y) +
              (s.Contains(ssShift) ? " shift" : ""));
    inherited::MouseDown(b, s, x, y);
}
void TTestControl::MouseMove(TShiftState s, int x, int y) {
    Log().Add(Name() + ":Move " + std::to_string(x) + "," + std::to_string(y));
    inherited::MouseMove(s, x, y);
}
void TTestControl::MouseUp(TMouseButton b, TShiftState s, int x, int y) {
    Log().Add(Name() + ":Up " + std::to_string(x) + "," + std::to_string(y));
    inherited::MouseUp(b, s, x, y);
}
// The key is passed by reference and the inherited method may change it, so the log shows the
// value as it arrived.
void TTestControl::KeyDown(Word& key, TShiftState s) {
    Log().Add(Name() + ":KeyDown " + std::to_string(key));
    inherited::KeyDown(key, s);
}
void TTestControl::KeyPress(char& key) {
    Log().Add(Name() + ":KeyPress " + std::string(1, key));
    inherited::KeyPress(key);
}
void TTestControl::CMMouseEnter(TMessage& m) {
    Log().Add(Name() + ":MouseEnter");
    inherited::CMMouseEnter(m);
}
void TTestControl::CMMouseLeave(TMessage& m) {
    Log().Add(Name() + ":MouseLeave");
    inherited::CMMouseLeave(m);
}

// Logs in the same format as TTestControl, but has no message list or paint counter.
KVR_IMPLEMENT_CLASS(TTestGraphic, TGraphicControl) {}
void TTestGraphic::Paint() {
    Canvas()->Brush()->SetColor(PaintColor);
    Canvas()->FillRect(ClientRect());
}
void TTestGraphic::Click() {
    Log().Add(Name() + ":Click");
    inherited::Click();
}
void TTestGraphic::MouseDown(TMouseButton b, TShiftState s, int x, int y) {
    Log().Add(Name() + ":Down " + std::to_string(x) + "," + std::to_string(y));
    inherited::MouseDown(b, s, x, y);
}
void TTestGraphic::MouseUp(TMouseButton b, TShiftState s, int x, int y) {
    Log().Add(Name() + ":Up " + std::to_string(x) + "," + std::to_string(y));
    inherited::MouseUp(b, s, x, y);
}
void TTestGraphic::CMMouseEnter(TMessage& m) {
    Log().Add(Name() + ":MouseEnter");
    inherited::CMMouseEnter(m);
}
void TTestGraphic::CMMouseLeave(TMessage& m) {
    Log().Add(Name() + ":MouseLeave");
    inherited::CMMouseLeave(m);
}

KVR_IMPLEMENT_CLASS(TTestDialog, TForm) {
    // The same member serves for reading and writing, so these properties access the pointer
    // fields directly, without setter code.
    info.Properties = {
        Prop<&TTestDialog::First, &TTestDialog::First>("First"),
        Prop<&TTestDialog::Second, &TTestDialog::Second>("Second"),
        Prop<&TTestDialog::Ok, &TTestDialog::Ok>("Ok"),
    };
    // Makes FormCreate available by name as a TNotifyEvent handler.
    info.Methods = {Method<&TTestDialog::FormCreate, TNotifyEvent>("FormCreate")};
}

void ControlsTest::SetUp() {
    // Makes both classes known by name before a test uses them.
    RegisterClasses({TTestControl::StaticClass(), TTestGraphic::StaticClass()});
    // The log and the recorded beeps outlive a single test, so leftovers are dropped here.
    Log().Clear();
    ClearBeeps();
    SetClock(&Clock);
}

void ControlsTest::TearDown() {
    // Removes any modal driver a test installed before the forms are cleaned up.
    SetModalDriver(nullptr);
    EndWindowTest(Forms);
}

TForm* ControlsTest::NewForm(int clientWidth, int clientHeight) {
    // Forms keeps ownership; the returned pointer is only borrowed and must not be deleted by the
    // test.
    TForm* form = NewOwnedForm(Forms, 50, 50, clientWidth, clientHeight, "Form");
    return form;
}

TTestControl* ControlsTest::AddControl(TWinControl* parent, const std::string& name, int left,
                                       int top, int width, int height) {
    // The owner is the form that contains the parent, or the parent itself if it has no form, so
    // nested controls still belong to the form. The casts give both branches one common type.
    auto* c =
        TTestControl::Create(GetParentForm(parent) ? static_cast<TComponent*>(GetParentForm(parent))
                                                   : static_cast<TComponent*>(parent));
    c->SetName(name);
    c->SetBounds(left, top, width, height);
    // Comes last, so the control already has its name and bounds when it joins the parent.
    c->SetParent(parent);
    return c;
}
