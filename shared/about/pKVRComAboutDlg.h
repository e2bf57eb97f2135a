// The About box shared by the component packs, with the editor switches on its Settings page,
// and the base of the packs' About property editors.
#pragma once

// The package's interface: seen by the packages and programs built on it.
#pragma GCC visibility push(default)

#include <string>

#include "controls/CheckLst.h"
#include "controls/ComCtrls.h"
#include "controls/ExtCtrls.h"
#include "controls/Forms.h"
#include "controls/StdCtrls.h"
#include "controls/pKVRURLLabel.h"
#include "designintf/DsgnIntf.h"

// The vendor's addresses behind the dialog's links.
inline constexpr const char* KVRAboutWebSite = "http://www.tarvique.example";
inline constexpr const char* KVRAboutSupportMail = "support@tarvique.example";
inline constexpr const char* KVRAboutSupportSite = "www.tarvique.example/support";
inline constexpr const char* KVRAboutBugTracker = "http://bugs.tarvique.example";
inline constexpr const char* KVRAboutNewsServer = "news.tarvique.example";

class TKVRAboutDlg : public TForm {
    KVR_CLASS(TKVRAboutDlg, TForm)
public:
    using TForm::TForm;

    // Filled by the calling pack before the dialog is shown.
    std::string FProductName;
    std::string FNewsGroupSuffix;

    TPanel* Panel1 = nullptr;
    TImage* Image1 = nullptr; // the pack's banner
    TPageControl* kvrvar = nullptr;
    TButton* ok = nullptr;
    // General
    TTabSheet* TabSheet1 = nullptr;
    TLabel* lblversion = nullptr; // the pack's version line
    TBevel* bv = nullptr;
    TLabel* lblversionExt = nullptr; // suite and compiler
    TLabel* lblComponent = nullptr;  // the edited component's class
    TLabel* lbldesc = nullptr;
    TKVRURLLabel* KVRSysURLLabel1 = nullptr;
    // Support
    TTabSheet* TabSheet2 = nullptr;
    TLabel* lblquestion = nullptr;
    TKVRURLLabel* lblsupport = nullptr;
    TLabel* lblsite = nullptr;
    TKVRURLLabel* kvrurl1 = nullptr;
    TLabel* lblnews = nullptr;
    TKVRURLLabel* kvrurl2 = nullptr;
    TLabel* Label1 = nullptr;
    TKVRURLLabel* KVRURLLabel1 = nullptr;
    // Settings
    TTabSheet* TabSheet3 = nullptr;
    TLabel* Label5 = nullptr;
    TCheckListBox* globalbox = nullptr; // item i is the switch of bit i
    TLabel* lblKVRSettings = nullptr;
    TCheckListBox* KVRBox = nullptr; // a slot for a pack's own switches
    TLabel* Label4 = nullptr;
    // Additional Contributions (gone after SetNoBrixo(false))
    TTabSheet* TabSheet4 = nullptr;
    TPanel* KVRDesign = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* Label3 = nullptr;
    TBevel* Bevel2 = nullptr;
    TPanel* pnlBrixo = nullptr;
    TLabel* KVRSimpleLabel9 = nullptr;
    TLabel* KVRSimpleLabel14 = nullptr;
    TBevel* Bevel1 = nullptr;
    TLabel* KVRSimpleLabel10 = nullptr;
    TLabel* KVRSimpleLabel15 = nullptr;

    // Checks the switches that are on.
    void FormCreate(TObject* sender);
    // Builds the caption and the Support texts from FProductName and FNewsGroupSuffix.
    void FormShow(TObject* sender);
    // Writes the checked switches to the registry, however the dialog was closed.
    void FormClose(TObject* sender, TCloseAction& action);

    // For a pack other than the suite itself: hides the pack-switch list; true keeps a short
    // Contributions page, false removes that page.
    void SetNoBrixo(bool value);

private:
    std::string FShownComponent; // lblComponent's caption as the last show left it
};

// The base of the packs' About property editors: the value reads "(About...)", the ellipsis
// opens the About dialog, which the pack fills in PrepareDialog.
class TKVRCustomAboutProperty : public TStringProperty {
    KVR_CLASS(TKVRCustomAboutProperty, TStringProperty)
public:
    using TStringProperty::TStringProperty;
    // Creates the dialog, writes the compiler line, lets the pack fill it, shows it, frees it.
    // Nothing is written to the component.
    void Edit() override;
    // {paDialog, paReadOnly}: one component at a time, nothing typed.
    TPropertyAttributes GetAttributes() override;
    // "(About...)", whatever the property holds.
    std::string GetValue() override;

protected:
    // The pack's part: version line, product name, newsgroup suffix, banner, support address,
    // component line, SetNoBrixo. EAbstractError here.
    virtual void PrepareDialog(TKVRAboutDlg* dialog);
};

namespace pKVRComAboutDlg {
// Registers the URL label with the class registry so that form resources create it.
void Initialization();
} // namespace pKVRComAboutDlg

#pragma GCC visibility pop
