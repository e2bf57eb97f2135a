// A form open in the host's designer: it owns the designed root (read from a form file with
// every component in design state), keeps the selection and the modified flag, and saves the
// form with the writer. It is the IFormDesigner that editors talk to, reference-counted: hold
// it in a TDesignerRef; it frees itself, and the form, when the last holder lets go.
#pragma once

#include <string>
#include <vector>

#include "designintf/DsgnIntf.h"

class TFormDesigner : public TDesignerBase {
public:
    // Takes ownership of the root and puts it and its components in design state.
    explicit TFormDesigner(TComponent* root);
    ~TFormDesigner() override;

    // Reads form text; the root class must be registered (a class unknown to the host is
    // designed as the nearest registered class the caller names in `fallbackClass`, and saved
    // under its own name). EReadError / EClassNotFound with the source and line on bad input.
    static TDesignerRef LoadFromText(const std::string& text, const std::string& sourceName,
                                     const std::string& fallbackClass = "TForm");
    // EFOpenError naming the file when it cannot be read.
    static TDesignerRef LoadFromFile(const std::string& path,
                                     const std::string& fallbackClass = "TForm");

    void Modified() override;
    TComponent* GetRoot() override { return FRoot; }
    std::vector<TPersistent*> GetSelections() override { return FSelection; }
    void SetSelections(const std::vector<TPersistent*>& selection) override;

    bool IsModified() const { return FModified; }
    int ModifiedCount() const { return FModifiedCount; }
    // Selects components by name (the root by its own name); EComponentError names the
    // first unknown one, and the selection stays as it was.
    void SelectByNames(const std::vector<std::string>& names);

    // The form as form text; saving writes it and clears the modified flag. The file is
    // replaced whole (written beside it, then renamed), so a failure leaves the old one.
    std::string SaveToText();
    void SaveToFile(const std::string& path);

private:
    TComponent* FRoot;
    std::string FRootClassName; // as the form file named it
    std::vector<TPersistent*> FSelection;
    bool FModified = false;
    int FModifiedCount = 0;
};

// "a,b , c" -> {"a", "b", "c"} (empty parts dropped).
std::vector<std::string> SplitNames(const std::string& list);
