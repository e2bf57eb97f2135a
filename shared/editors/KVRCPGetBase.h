// The string editor dialog: a multi-line memo for long texts and texts with line breaks.
#pragma once

// The package's interface: seen by the packages and programs built on it.
#pragma GCC visibility push(default)

#include <string>

#include "controls/ExtCtrls.h"
#include "controls/Forms.h"
#include "controls/StdCtrls.h"

class TKVRStrEditorDlg : public TForm {
    KVR_CLASS(TKVRStrEditorDlg, TForm)
public:
    using TForm::TForm;

    TLabel* sh = nullptr;     // heading above the memo
    TMemo* str = nullptr;     // the text being edited
    TLabel* Label2 = nullptr; // keyboard hint
    TBevel* Bevel1 = nullptr;
    TEdit* lh = nullptr;   // the long part of a hint
    TLabel* lbh = nullptr; // heading of lh
    TButton* ok = nullptr;
    TButton* cancel = nullptr;
    TButton* beditor = nullptr; // nothing fills it
};

// Runs the dialog on a text; returns the edited text after OK, the given text otherwise.
std::string KVRCPGetCaption(const std::string& text, int32_t maxLength);
// The same dialog, telling which button closed it: returns the modal result and, after OK,
// puts the edited text into edited.
int KVRCPEditCaption(const std::string& text, int32_t maxLength, std::string& edited);

#pragma GCC visibility pop
