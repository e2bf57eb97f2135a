/*
 * Plays the steps of an answer script into modal dialogs as simulated mouse and keyboard input,
 * and records what became of each dialog. Install makes Drive the modal driver; for each dialog it
 * receives, Drive adds a record and hands steps to Play until the dialog closes or the steps run
 * out. The position FNext is shared by all dialogs, so one opened by a step carries on from there,
 * and the outer dialog later resumes after the steps the inner one used. A step that cannot be
 * carried out raises EAnswerScriptError with the step's source text.
 */
#include "AnswerRunner.h"

#include "controls/CheckLst.h"
#include "controls/ComCtrls.h"
#include "controls/InputSim.h"

namespace {

// Callers depend on this not returning: they go on to use the pointer or index they have just
// tested.
[[noreturn]] void Fail(const TAnswerStep& step, const std::string& what) {
    throw EAnswerScriptError("answer script: step '" + step.Source + "': " + what);
}

std::string DialogName(TCustomForm& dialog) {
    return dialog.Name().empty() ? std::string(dialog.ClassName()) : dialog.Name();
}

TControl* FindControl(TCustomForm& dialog, const TAnswerStep& step) {
    TComponent* c = dialog.FindComponent(step.Target);
    // A missing name and a component that is not a control both end up null here and share one
    // message.
    auto* control = dynamic_cast<TControl*>(c);
    if (!control)
        Fail(step, "the dialog " + DialogName(dialog) + " has no control named " + step.Target +
                       "; " + DescribeDialogControls(dialog));
    // A control that is Visible but not Showing, as on a page that is not open, passes here;
    // FindWinControl is stricter, since such a control cannot take the focus.
    if (!control->Showing() && !control->Visible())
        Fail(step, "the control " + step.Target + " is not visible");
    return control;
}

TWinControl* FindWinControl(TCustomForm& dialog, const TAnswerStep& step) {
    auto* control = dynamic_cast<TWinControl*>(FindControl(dialog, step));
    if (!control) Fail(step, "the control " + step.Target + " cannot take the keyboard focus");
    if (!control->Showing()) Fail(step, "the control " + step.Target + " is not showing");
    return control;
}

TShiftState ShiftOf(const TAnswerKey& key) {
    TShiftState shift;
    if (key.Ctrl) shift.Include(ssCtrl);
    if (key.Shift) shift.Include(ssShift);
    if (key.Alt) shift.Include(ssAlt);
    return shift;
}

bool Open(TCustomForm& dialog) {
    return dialog.ModalResult() == mrNone && dialog.Showing();
}

} // namespace

// Gives entries such as OkButton (TButton, "OK"), for failure messages and for the dialog's
// record. Unnamed controls are left out because a step finds its target by name.
std::string DescribeDialogControls(TCustomForm& dialog) {
    std::string text;
    for (int i = 0; i < dialog.ComponentCount(); ++i) {
        auto* control = dynamic_cast<TControl*>(dialog.Components(i));
        if (!control || control->Name().empty()) continue;
        text += (text.empty() ? "" : ", ") + control->Name() + " (" + control->ClassName() +
                ", \"" + control->Caption() + "\")";
    }
    return text.empty() ? "it has no named controls" : "its controls: " + text;
}

TAnswerRunner::TAnswerRunner(std::vector<TAnswerStep> steps, std::string snapshot)
    : FSteps(std::move(steps)), FSnapshot(std::move(snapshot)) {}

// The installed driver captures this, so it has to be replaced before the runner is gone.
TAnswerRunner::~TAnswerRunner() {
    if (FInstalled) SetModalDriver(FPrevious);
}

void TAnswerRunner::Install() {
    // A second installation would save the runner's own driver as FPrevious, and the destructor
    // would then put that one back.
    if (FInstalled) return;
    FPrevious = SetModalDriver([this](TCustomForm& dialog) { Drive(dialog); });
    FInstalled = true;
}

bool TAnswerRunner::AnyAbandoned() const {
    for (const TAnswerDialog& d : FDialogs)
        if (d.Abandoned) return true;
    return false;
}

void TAnswerRunner::Drive(TCustomForm& dialog) {
    const size_t index = FDialogs.size();
    // Recorded before any step runs, so the caption and controls are those at opening, and the
    // entry exists even if a step raises.
    FDialogs.push_back({dialog.ClassName(), dialog.Name(), dialog.Caption(), 0, false,
                        static_cast<int>(FNext), 0, DescribeDialogControls(dialog)});
    if (!FSnapshot.empty() && !FSnapshotTaken) {
        // Just the first dialog is rendered; the flag is set beforehand, so a failed rendering is
        // not tried again.
        FSnapshotTaken = true;
        RenderControlToPNG(&dialog, FSnapshot);
    }
    while (FNext < FSteps.size() && Open(dialog)) {
        // FNext moves on before the step is played, because the step may open a dialog that calls
        // Drive again. If step 0 opens one that uses steps 1 and 2, the outer loop resumes at step
        // 3.
        const TAnswerStep& step = FSteps[FNext++];
        ++FDialogs[index].StepCount;
        Play(dialog, step);
    }
    // A step may have opened another dialog: FDialogs may have grown, so index again.
    TAnswerDialog& record = FDialogs[index];
    // The steps ran out with the dialog still open. AnyAbandoned reports this later.
    if (Open(dialog)) {
        record.Abandoned = true;
        record.ModalResult = mrCancel;
    } else {
        record.ModalResult = dialog.ModalResult();
    }
}

void TAnswerRunner::Play(TCustomForm& dialog, const TAnswerStep& step) {
    switch (step.Kind) {
    case TAnswerStep::Click:
        TInputSim::Click(FindControl(dialog, step));
        break;
    case TAnswerStep::Text: {
        TWinControl* control = FindWinControl(dialog, step);
        control->SetFocus();
        TInputSim::Process();
        // Selects the whole text, so the first typed character replaces it.
        SendMessage(control->Handle(), EM_SETSEL, 0, -1);
        for (char c : step.Value) {
            // In a dialog a plain Enter may press the default button, so a line break is sent as
            // Ctrl+Enter.
            if (c == '\n')
                TInputSim::PressKey(VK_RETURN, TShiftState{ssCtrl});
            else
                TInputSim::TypeText(std::string(1, c));
        }
        break;
    }
    case TAnswerStep::Check:
        PlayCheck(dialog, step);
        break;
    // Has no target: the keys go to whatever holds the focus.
    case TAnswerStep::Key:
        for (const TAnswerKey& key : step.Keys)
            TInputSim::PressKey(static_cast<WORD>(key.VirtualKey), ShiftOf(key));
        break;
    case TAnswerStep::Close:
        TInputSim::ClickCloseBox(&dialog);
        break;
    case TAnswerStep::Page:
        PlayPage(dialog, step);
        break;
    case TAnswerStep::Snapshot:
        try {
            RenderControlToPNG(&dialog, step.Value);
        } catch (const Exception& e) {
            Fail(step, e.Message());
        }
        // Reached just when rendering succeeded, so the list names no failed snapshot.
        FStepSnapshots.push_back(step.Value);
        break;
    }
}

void TAnswerRunner::PlayCheck(TCustomForm& dialog, const TAnswerStep& step) {
    auto* list = dynamic_cast<TCheckListBox*>(FindWinControl(dialog, step));
    if (!list) Fail(step, "the control " + step.Target + " is not a check-list box");
    const int count = list->Count();
    if (step.Index < 0 || step.Index >= count)
        Fail(step,
             "the check-list box " + step.Target + " has rows 0 to " + std::to_string(count - 1));
    // Space toggles, so pressing it on a row already in the wanted state would undo it.
    if (list->Checked(step.Index) == step.On) return;
    // As a user at the keyboard: to the row (scrolling it into view), then Space toggles it.
    list->SetFocus();
    TInputSim::Process();
    // Home gives a known start at row 0; row 3 then takes three Downs.
    TInputSim::PressKey(VK_HOME);
    for (int i = 0; i < step.Index; ++i)
        TInputSim::PressKey(VK_DOWN);
    TInputSim::PressKey(VK_SPACE);
    if (list->Checked(step.Index) != step.On)
        Fail(step, "row " + std::to_string(step.Index) + " of " + step.Target +
                       " did not change (it may be disabled)");
}

void TAnswerRunner::PlayPage(TCustomForm& dialog, const TAnswerStep& step) {
    auto* pages = dynamic_cast<TPageControl*>(FindWinControl(dialog, step));
    if (!pages) Fail(step, "the control " + step.Target + " is not a page control");
    if (step.Index >= pages->PageCount())
        Fail(step, "the page control " + step.Target + " has pages 0 to " +
                       std::to_string(pages->PageCount() - 1));
    TTabSheet* page = pages->Pages(step.Index);
    // Counts visible tabs, so it can differ from the page index: with page 1 of three hidden, page
    // 2 has tab 1. A page without a tab gives a negative number.
    const int tab = page->TabIndex();
    if (tab < 0)
        Fail(step,
             "page " + std::to_string(step.Index) + " of " + step.Target + " has no visible tab");
    // As a user with the mouse: a click on the middle of the page's tab.
    const TRect r = pages->TabRect(tab);
    TInputSim::Click(pages, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    // The click may be refused by the page control, so the result is read back.
    if (pages->ActivePage() != page)
        Fail(step, "page " + std::to_string(step.Index) + " of " + step.Target +
                       " did not open (the page control refused the change)");
}
