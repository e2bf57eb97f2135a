// The platform's Dialogs unit: the common dialogs and the message dialog. The colour dialog
// is a real dialog of the platform (a modal form with the classic basic and custom colours);
// the file and font dialogs carry their settings only, and report a cancelled dialog when run.
#pragma once

// The platform's interface, seen by every library (packages hide their own by default).
#pragma GCC visibility push(default)

#include <string>

#include "classes/Classes.h"
#include "controls/DialogOptions.h"
#include "graphics/Graphics.h"

class TForm;

// ---- Message dialogs: an icon, the text wrapped, a row of buttons centred under it.
KVR_ENUM(TMsgDlgType, mtWarning, mtError, mtInformation, mtConfirmation, mtCustom)
KVR_ENUM(TMsgDlgBtn, mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll,
         mbYesToAll, mbHelp)
KVR_SET(TMsgDlgButtons, TMsgDlgBtn)
constexpr TMsgDlgButtons mbYesNo{mbYes, mbNo};
constexpr TMsgDlgButtons mbYesNoCancel{mbYes, mbNo, mbCancel};
constexpr TMsgDlgButtons mbOKCancel{mbOK, mbCancel};
constexpr TMsgDlgButtons mbAbortRetryIgnore{mbAbort, mbRetry, mbIgnore};

// The dialog, not shown: its caption names the type ("Warning", "Error", "Information",
// "Confirmation"; the application's title for mtCustom), the text is the control "Message",
// the icon "Image", each button named after it ("Yes", "OK", "NoToAll", ...) in the order of
// TMsgDlgBtn. OK (else Yes) is the default button; Cancel (else No, else OK) answers Escape
// and the close box. The caller frees it.
TForm* CreateMessageDialog(const std::string& message, TMsgDlgType type, TMsgDlgButtons buttons);
// Shows it modally (with a beep of its type) and returns the modal result of the button
// pressed: mrYes, mrNo, mrOk, mrCancel, ... With nobody to answer it (no modal driver) it
// closes as the close box would.
int MessageDlg(const std::string& message, TMsgDlgType type, TMsgDlgButtons buttons,
               int helpContext);
// An information message with an OK button and the application's title as caption.
void ShowMessage(const std::string& message);

class TCommonDialog : public TComponent {
    KVR_CLASS(TCommonDialog, TComponent)
public:
    explicit TCommonDialog(TComponent* AOwner) : TComponent(AOwner) {}
    // True when the user confirmed the dialog.
    virtual bool Execute() = 0;

    bool Ctl3D() const { return FCtl3D; }
    void SetCtl3D(bool value) { FCtl3D = value; }
    int HelpContext() const { return FHelpContext; }
    void SetHelpContext(int value) { FHelpContext = value; }

    TNotifyEvent OnShow;
    TNotifyEvent OnClose;

protected:
    virtual void DoShow();
    virtual void DoClose();

private:
    bool FCtl3D = true;
    int FHelpContext = 0;
};

class TColorDialog : public TCommonDialog {
    KVR_CLASS(TColorDialog, TCommonDialog)
public:
    explicit TColorDialog(TComponent* AOwner);
    ~TColorDialog() override;

    // Shows the dialog modally; on OK, Color holds the chosen colour. The sixteen custom
    // colours are read from CustomColors before and written back afterwards.
    bool Execute() override;

    TColor Color() const { return FColor; }
    void SetColor(TColor value) { FColor = value; }
    // Lines "ColorA=" ... "ColorP=", each followed by a colour value in hexadecimal.
    TStrings* CustomColors() const { return FCustomColors; }
    void SetCustomColors(TStrings* value) { FCustomColors->Assign(value); }
    TColorDialogOptions Options() const { return FOptions; }
    void SetOptions(TColorDialogOptions value) { FOptions = value; }

private:
    TColor FColor = clBlack;
    TStrings* FCustomColors;
    TColorDialogOptions FOptions;
};

class TOpenDialog : public TCommonDialog {
    KVR_CLASS(TOpenDialog, TCommonDialog)
public:
    explicit TOpenDialog(TComponent* AOwner);
    ~TOpenDialog() override;
    // There is no file system dialog to show: reports a cancelled dialog.
    bool Execute() override { return false; }

    std::string DefaultExt;
    std::string FileName;
    std::string Filter;
    int FilterIndex = 1;
    std::string InitialDir;
    std::string Title;
    TStrings* Files() const { return FFiles; }
    TOpenOptions Options() const { return FOptions; }
    void SetOptions(TOpenOptions value) { FOptions = value; }

private:
    TStrings* FFiles;
    TOpenOptions FOptions{ofHideReadOnly, ofEnableSizing};
};

// The same dialog asking where to save: form files name it on its own.
class TSaveDialog : public TOpenDialog {
    KVR_CLASS(TSaveDialog, TOpenDialog)
public:
    explicit TSaveDialog(TComponent* AOwner) : TOpenDialog(AOwner) {}
};

class TFontDialog : public TCommonDialog {
    KVR_CLASS(TFontDialog, TCommonDialog)
public:
    explicit TFontDialog(TComponent* AOwner);
    ~TFontDialog() override;
    // There is no font chooser to show: reports a cancelled dialog.
    bool Execute() override { return false; }

    TFont* Font() const { return FFont; }
    void SetFont(TFont* value) { FFont->Assign(value); }
    TFontDialogOptions Options() const { return FOptions; }
    void SetOptions(TFontDialogOptions value) { FOptions = value; }
    TFontDialogDevice Device() const { return FDevice; }
    void SetDevice(TFontDialogDevice value) { FDevice = value; }
    int MinFontSize = 0;
    int MaxFontSize = 0;

private:
    TFont* FFont;
    TFontDialogOptions FOptions{fdEffects};
    TFontDialogDevice FDevice = fdScreen;
};

#pragma GCC visibility pop
