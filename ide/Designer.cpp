#include "Designer.h"

#include <sstream>

#include "classes/FormText.h"
#include "classes/Reader.h"
#include "classes/Writer.h"
#include "controls/Forms.h"
#include "rtl/FileAccess.h"

TFormDesigner::TFormDesigner(TComponent* root) : FRoot(root) {
    if (FRoot) {
        FRoot->SetDesigning(true);
        FRootClassName = FRoot->ClassName();
    }
}

TFormDesigner::~TFormDesigner() {
    if (FRoot) FRoot->Free();
}

TDesignerRef TFormDesigner::LoadFromText(const std::string& text, const std::string& sourceName,
                                         const std::string& fallbackClass) {
    TFormSource source{sourceName, false};
    TFormObjectNode tree = ParseFormText(text, source);
    TClass rootClass = GetClass(tree.ClassName);
    if (!rootClass && !fallbackClass.empty()) {
        rootClass = GetClass(fallbackClass);
        // A form class of the project itself is designed as a plain form.
        if (!rootClass && fallbackClass == "TForm") rootClass = TForm::StaticClass();
    }
    if (!rootClass) RaiseFormError(source, tree.Line, "Class " + tree.ClassName + " not found");
    if (!rootClass->InheritsFrom(TComponent::StaticClass()))
        RaiseFormError(source, tree.Line, "Class " + tree.ClassName + " is not a component");
    std::string formClassName = tree.ClassName;
    tree.ClassName = rootClass->Name;
    // The root is in design state before anything is read into it, and so is every
    // component the reader creates with it as owner.
    TOwned<TComponent> root(static_cast<TComponent*>(rootClass->NewInstance(nullptr)));
    root->SetDesigning(true);
    ReadComponentTree(tree, root.get(), nullptr, source);
    auto* designer = new TFormDesigner(root.release());
    designer->FRootClassName = formClassName;
    return TDesignerRef(designer);
}

TDesignerRef TFormDesigner::LoadFromFile(const std::string& path,
                                         const std::string& fallbackClass) {
    return LoadFromText(ReadFileLimited(path, kMaxFormTextSize, "form file"), path, fallbackClass);
}

void TFormDesigner::Modified() {
    FModified = true;
    ++FModifiedCount;
}

void TFormDesigner::SetSelections(const std::vector<TPersistent*>& selection) {
    FSelection = selection;
}

void TFormDesigner::SelectByNames(const std::vector<std::string>& names) {
    std::vector<TPersistent*> selection;
    for (const std::string& name : names) {
        TComponent* c = GetComponent(name);
        if (!c)
            throw EComponentError("The form " + (FRoot ? FRoot->Name() : std::string()) +
                                  " has no component named " + name);
        selection.push_back(c);
    }
    FSelection = selection;
}

std::string TFormDesigner::SaveToText() {
    TFormObjectNode tree = WriteComponentTree(FRoot);
    tree.ClassName = FRootClassName;
    return PrintFormText(tree);
}

void TFormDesigner::SaveToFile(const std::string& path) {
    ReplaceFileContents(path, SaveToText(), 0666, "form file");
    FModified = false;
}

std::vector<std::string> SplitNames(const std::string& list) {
    std::vector<std::string> names;
    std::string part;
    std::istringstream in(list);
    while (std::getline(in, part, ','))
        if (!Trim(part).empty()) names.push_back(Trim(part));
    return names;
}
