// A form open in the host's designer: it owns the designed root (read from a form file with
// every component in design state), keeps the selection and the modified flag, and saves the
// form with the writer. It is the IFormDesigner that editors talk to, reference-counted: hold
// it in a TDesignerRef; it frees itself, and the form, when the last holder lets go.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "classes/Reader.h"
#include "classes/Writer.h"
#include "designintf/DsgnIntf.h"
#include "raster/Surface.h"

class TDesignedClass;

struct TFormLoadOptions {
    // All or nothing: the first thing that cannot be read fails the load.
    bool Strict = false;
    // The form file of the ancestor of an `inherited` form, "" when not given.
    std::string AncestorFile;
    // A root class the host does not know is designed as a class of its name derived from
    // TForm; with another fallback, as that registered class. "" makes it an error.
    std::string FallbackClass = "TForm";
};

class TFormDesigner : public TDesignerBase {
public:
    // Takes ownership of the root and puts it and its components in design state.
    explicit TFormDesigner(TComponent* root);
    ~TFormDesigner() override;

    // Reads form text; the root class must be registered (a class unknown to the host is
    // designed as the nearest registered class the caller names in `fallbackClass`, and saved
    // under its own name). EReadError / EClassNotFound with the source and line on bad input.
    // What cannot be read is kept as written and reported in Warnings (see TFormLoadOptions).
    static TDesignerRef LoadFromText(const std::string& text, const std::string& sourceName,
                                     const std::string& fallbackClass = "TForm");
    static TDesignerRef LoadFromText(const std::string& text, const std::string& sourceName,
                                     const TFormLoadOptions& options);
    // EFOpenError naming the file when it cannot be read.
    static TDesignerRef LoadFromFile(const std::string& path,
                                     const std::string& fallbackClass = "TForm");
    static TDesignerRef LoadFromFile(const std::string& path, const TFormLoadOptions& options);

    // What the load kept as written, with the source each line is in ("form.dfm:48: ...").
    std::vector<std::string> Warnings() const;
    // A handler name not yet a method of a designed form class becomes one.
    TMethod CreateMethod(const std::string& name, PTypeInfo eventType) override;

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
    // replaced whole (written beside it, then renamed), so a failure leaves the old one; its
    // lines end as those of the file read did.
    std::string SaveToText();
    void SaveToFile(const std::string& path);

    // The designed root as the designer shows it: a form or a frame as painted, a data module
    // as a white area with its components' icons and names at their places (those kept as
    // written too).
    TSurface RenderRoot();

private:
    // Designed classes first: the root's class is one of them and outlives it.
    std::vector<std::unique_ptr<TDesignedClass>> FClasses;
    TFormKeptParts FKept;
    bool FRootInherited = false;
    bool FHasAncestor = false;
    TFormObjectNode FAncestorTree; // the ancestor's part as written, before the file's own
    // Inherited without its ancestor: what the file states of its inherited entries, and the
    // form as read, defaults included.
    TFormStatedValues FStated;
    TFormObjectNode FAsRead;
    std::string FSourceName;
    bool FCrLf = false; // the file's lines end as on Windows, and are saved so
    std::vector<std::string> FWarnings;
    TComponent* FRoot;
    // A frame has no window of its own to stand in: it is shown on this plain form.
    TComponent* FFrameHost = nullptr;
    std::string FRootClassName; // as the form file named it
    std::vector<TPersistent*> FSelection;
    bool FModified = false;
    int FModifiedCount = 0;
};

// "a,b , c" -> {"a", "b", "c"} (empty parts dropped).
std::vector<std::string> SplitNames(const std::string& list);
