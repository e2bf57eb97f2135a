// The interactive designer's windows: the designed form itself and an Object Inspector
// window (a component list over the inspector's rows, painted by the inspector painter, with
// an edit box over the selected value). Everything goes through the window manager, so the
// windows work the same on a display and headless.
#pragma once

#include <memory>
#include <string>

#include "Designer.h"
#include "GrabHandles.h"
#include "Inspector.h"
#include "InspectorPainter.h"
#include "PopupList.h"
#include "Registrations.h"
#include "controls/Forms.h"
#include "controls/Menus.h"
#include "controls/StdCtrls.h"

class TInspectorView;

class TDesignWindows {
public:
    // `savePath` is where Ctrl+S writes the form ("" when it was not read from a file);
    // `registrations` choose each component's editor for its verbs (none without them).
    TDesignWindows(TFormDesigner& form, std::string savePath,
                   const TRegistrationTable* registrations = nullptr);
    ~TDesignWindows();
    TDesignWindows(const TDesignWindows&) = delete;
    TDesignWindows& operator=(const TDesignWindows&) = delete;

    TCustomForm* FormWindow() const;
    TForm* InspectorWindow() const { return FWindow; }
    TListBox* ComponentList() const { return FList; }
    TEdit* ValueEdit() const { return FEdit; }
    // The values of the selected row, dropped down under it by its arrow button: a window
    // of its own, closed when the focus leaves it.
    TPopupList* ValueList() const { return FValues; }
    TObjectInspector& Inspector() { return FInspector; }
    const TInspectorPaintOptions& PaintOptions() const { return FOptions; }
    const TGrabHandles& Handles() const { return FHandles; }
    // The top of the rows inside the inspector window's client area.
    TPoint RowsOrigin() const;

    // Until either window is closed.
    bool Open() const;
    // The desktop asks a window to close: the designed form's window is hidden here (a form
    // in design state ignores its close box), once unsaved changes are saved or given up;
    // false for every other window.
    bool CloseRequested(HWND window);
    // Before a window closes with unsaved changes: "Save changes to FILE?" Yes saves (and
    // stays open when that fails), No gives them up, Cancel keeps the designer open. True
    // when the designer may close.
    bool QueryClose();
    // The row painted as selected ("" for none) and choosing one.
    const std::string& SelectedPath() const { return FOptions.SelectedPath; }
    void SelectRow(const std::string& path);
    // Ctrl+S: writes the form (replaced whole); false with an error message when it cannot.
    bool Save();
    const std::string& SavePath() const { return FSavePath; }

    // A click on the designed form selects the component under it (with Ctrl or Shift it
    // joins the selection, or leaves it); the form's controls themselves never see it.
    void FormClicked(TControl* sender, bool adding);

    // Right-click on a component: its editor's verbs in a popup menu at `screen` (each item
    // as PrepareItem leaves it); choosing one runs it (its dialogs modal). A component
    // without verbs gets a beep.
    void ShowVerbs(TComponent* component, TPoint screen);
    TPopupMenu* VerbMenu() const { return FVerbs; }

    // What the inspector view does with the mouse and keys.
    void RowClicked(int x, int y);
    void RowKey(Word& key, TShiftState shift);
    void PaintRows(TCanvas* canvas, const TRect& client);
    // Scrolls the rows by `delta` rows (kept within the rows there are).
    void ScrollRows(int delta);
    int TopRow() const { return FTopRow; }
    int VisibleRowCount() const;
    bool RowsFocused() const;

private:
    TFormDesigner& FForm;
    std::string FSavePath;
    TObjectInspector FInspector;
    TInspectorPaintOptions FOptions;
    TForm* FWindow = nullptr;
    TListBox* FList = nullptr;
    TInspectorView* FView = nullptr;
    TEdit* FEdit = nullptr;
    TPopupList* FValues = nullptr;
    const TRegistrationTable* FRegistrations;
    TPopupMenu* FVerbs = nullptr;
    TOwned<TComponentEditor> FVerbEditor;
    TGrabHandles FHandles;
    bool FListing = false;
    bool FFormShown = false; // until the desktop closes the form's window
    int FTopRow = 0;
    std::string FEditShown; // the text the edit box was given

    void FillList();
    void ListClicked();
    bool DesignMessage(TControl* sender, TMessage& message);
    // The selection changed: the inspector, the list and the grab handles follow.
    void Selected(const std::vector<TPersistent*>& selection);
    void ValuesChanged();
    void PlaceEdit();
    void CommitEdit();
    void Toggle(TInspectorRow& row);
    void OpenEditor(TInspectorRow& row);
    void DropDown(TInspectorRow& row, int index);
    void ValueChosen();
    void FocusRows();
    void RunVerb(int verb);
    void VerbsOfSelection(TControl* at);
    void ListMouse(TMouseButton button, int x, int y, bool released);
    void FormKey(Word& key, TShiftState shift);
};
