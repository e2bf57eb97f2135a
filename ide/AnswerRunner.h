// The executor of answer scripts: installed as the modal driver, it plays the user in every
// modal dialog that opens, taking the script's steps in order across dialogs (a dialog opened
// from a dialog takes the next steps, then the first one goes on). Input goes through the
// input simulation, as a person's would: clicks at the centre of controls, keys to the focused
// control, characters typed one by one.
//
// A dialog that is still open when the steps run out is closed by the platform with Cancel
// (2); the runner records it so that the caller can say so.
#pragma once

#include <string>
#include <vector>

#include "AnswerScript.h"
#include "controls/Forms.h"

// "its controls: NAME (CLASS, "CAPTION"), ..." for the named controls the dialog owns, so that a
// script can be written against them.
std::string DescribeDialogControls(TCustomForm& dialog);

struct TAnswerDialog {
    std::string ClassName;
    std::string Name;
    std::string Caption;
    int ModalResult = 0;    // as the script left it; 2 when the script left the dialog open
    bool Abandoned = false; // the steps ran out with the dialog open
    int FirstStep = 0;      // index of the first step it received
    int StepCount = 0;      // steps it received itself (not those of dialogs it opened)
    std::string Controls;   // DescribeDialogControls as it first showed
};

class TAnswerRunner {
public:
    // snapshot: a PNG file for the first dialog as it first shows ("" for none).
    explicit TAnswerRunner(std::vector<TAnswerStep> steps, std::string snapshot = "");
    ~TAnswerRunner();
    TAnswerRunner(const TAnswerRunner&) = delete;
    TAnswerRunner& operator=(const TAnswerRunner&) = delete;

    // Becomes the modal driver until destroyed (the previous driver comes back then).
    void Install();

    const std::vector<TAnswerDialog>& Dialogs() const { return FDialogs; }
    int StepsUsed() const { return static_cast<int>(FNext); }
    int StepsLeft() const { return static_cast<int>(FSteps.size() - FNext); }
    bool SnapshotTaken() const { return FSnapshotTaken; }
    // The files the snapshot steps wrote, in order.
    const std::vector<std::string>& StepSnapshots() const { return FStepSnapshots; }
    bool AnyAbandoned() const;

    // The driver: plays steps into the dialog until it has a modal result or the steps end.
    // EAnswerScriptError for a step that cannot be played (an unknown control, one of the
    // wrong kind, a hidden one).
    void Drive(TCustomForm& dialog);

private:
    void Play(TCustomForm& dialog, const TAnswerStep& step);
    void PlayCheck(TCustomForm& dialog, const TAnswerStep& step);
    void PlayPage(TCustomForm& dialog, const TAnswerStep& step);
    std::vector<TAnswerStep> FSteps;
    size_t FNext = 0;
    std::string FSnapshot;
    bool FSnapshotTaken = false;
    bool FInstalled = false;
    TModalDriver FPrevious;
    std::vector<TAnswerDialog> FDialogs;
    std::vector<std::string> FStepSnapshots;
};
