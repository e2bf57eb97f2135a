/*
 * Turns the designer's selection into a tree of rows, each owning one property editor, and passes
 * reads and writes by path on to those editors. The top rows are rebuilt on each Refresh, while
 * sub-rows are built when a row is first expanded. Path lookups go through FindRow, which expands
 * rows as it descends, so even asking for a value can change what VisibleRows lists. Refresh
 * destroys the rows, so row pointers and references taken before it must not be used afterwards.
 */
#include "Inspector.h"

#include <algorithm>
#include <functional>
#include <sstream>

namespace {
// Ignores case, and being stable keeps rows of equal name in the order the editors came. Only the
// owning pointers move, so the parent pointers held by sub-rows stay valid.
void SortByName(std::vector<std::unique_ptr<TInspectorRow>>& rows) {
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        return CompareText(a->Name(), b->Name()) < 0;
    });
}
std::vector<std::string> SplitPath(const std::string& path) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(path);
    while (std::getline(in, part, '.'))
        parts.push_back(Trim(part));
    return parts;
}
} // namespace

std::string AttributeNames(TPropertyAttributes attributes) {
    std::string names;
    PTypeInfo type = TypeInfo<TPropertyAttribute>();
    for (int i = 0; i < TPropertyAttributes::Count; ++i)
        if (attributes.Contains(static_cast<TPropertyAttribute>(i))) {
            if (!names.empty()) names += ",";
            names += GetEnumName(type, i);
        }
    return names;
}

// ---- TInspectorRow

TInspectorRow::TInspectorRow(TPropertyEditor* editor, TInspectorRow* parent)
    : FEditor(editor), FParent(parent), FName(editor->GetName()) {}

std::string TInspectorRow::Path() const {
    return FParent ? FParent->Path() + "." + FName : FName;
}

int TInspectorRow::Depth() const {
    return FParent ? FParent->Depth() + 1 : 0;
}

// The sub-rows are built once and kept through Collapse, so expanding again brings back the same
// row objects, with their own expansions as they were.
void TInspectorRow::Expand() {
    if (!Expandable()) return;
    if (!FBuilt) {
        FBuilt = true;
        FEditor->GetProperties([this](TPropertyEditor* e) {
            TOwned<TPropertyEditor> held(e);
            FChildren.push_back(std::make_unique<TInspectorRow>(held.release(), this));
        });
        // Element rows keep the order of the elements; properties are listed by name.
        if (!FEditor->Is<TSetProperty>()) SortByName(FChildren);
    }
    FExpanded = true;
}

// ---- TObjectInspector

TObjectInspector::TObjectInspector(IFormDesigner* designer) : FDesigner(designer) {
    Refresh();
}

void TObjectInspector::Refresh() {
    std::vector<std::string> expanded;
    // The paths must be taken before the rows are cleared. Only visible rows are asked, so an
    // expansion hidden under a collapsed row is forgotten.
    for (TInspectorRow* r : VisibleRows())
        if (r->Expanded()) expanded.push_back(r->Path());
    FRows.clear();
    if (!FDesigner) return;
    GetComponentProperties(FDesigner->GetSelections(), FDesigner.get(), [this](TPropertyEditor* e) {
        TOwned<TPropertyEditor> held(e);
        FRows.push_back(std::make_unique<TInspectorRow>(held.release(), nullptr));
    });
    SortByName(FRows);
    // Parents were listed before their sub-rows, so they are reopened first. A path the new
    // selection does not have is skipped.
    for (const std::string& path : expanded)
        if (TInspectorRow* r = FindRow(path)) r->Expand();
}

void TObjectInspector::Select(const std::vector<TPersistent*>& selection) {
    // The designer has to change first, because Refresh reads the selection back from it.
    if (FDesigner) FDesigner->SetSelections(selection);
    Refresh();
}

std::vector<TInspectorRow*> TObjectInspector::VisibleRows() const {
    std::vector<TInspectorRow*> out;
    std::function<void(const std::vector<std::unique_ptr<TInspectorRow>>&)> walk =
        [&](const std::vector<std::unique_ptr<TInspectorRow>>& rows) {
            for (const auto& r : rows) {
                out.push_back(r.get());
                // Sub-rows of a collapsed row are left out even when they are themselves expanded.
                if (r->Expanded()) walk(r->Children());
            }
        };
    walk(FRows);
    return out;
}

TInspectorRow* TObjectInspector::FindRow(const std::string& path) {
    const std::vector<std::unique_ptr<TInspectorRow>>* level = &FRows;
    TInspectorRow* found = nullptr;
    for (const std::string& name : SplitPath(path)) {
        // Expands only when another name follows: "Font.Style" opens Font to reach Style but
        // leaves Style as it was. An empty path has no names and gives nullptr.
        if (found) {
            found->Expand();
            level = &found->Children();
        }
        found = nullptr;
        for (const auto& r : *level)
            if (SameText(r->Name(), name)) found = r.get();
        if (!found) return nullptr;
    }
    return found;
}

TInspectorRow& TObjectInspector::Row(const std::string& path) {
    if (TInspectorRow* r = FindRow(path)) return *r;
    std::string names;
    if (FDesigner)
        for (TPersistent* p : FDesigner->GetSelections()) {
            if (!names.empty()) names += ", ";
            names +=
                p && p->Is<TComponent>() ? static_cast<TComponent*>(p)->Name() : p->ClassName();
        }
    throw EPropertyError("The inspector shows no property " + path + " for " +
                         (names.empty() ? std::string("an empty selection") : names));
}

std::vector<std::string> TObjectInspector::Values(const std::string& path) {
    TInspectorRow& row = Row(path);
    std::vector<std::string> values;
    row.Editor()->GetValues([&](const std::string& v) { values.push_back(v); });
    // Without paSortList the values stay in the order the editor gave them.
    if (row.Attributes().Contains(paSortList))
        std::stable_sort(
            values.begin(), values.end(),
            [](const std::string& a, const std::string& b) { return CompareText(a, b) < 0; });
    return values;
}

void TObjectInspector::SetValue(const std::string& path, const std::string& value) {
    TInspectorRow& row = Row(path);
    // A set's own row is let through even with paReadOnly, so its text can be written whole
    // through the editor.
    if (row.Attributes().Contains(paReadOnly) && !row.Editor()->Is<TSetProperty>())
        throw EPropertyError("The property " + path + " is read-only");
    row.Editor()->SetValue(value);
}

void TObjectInspector::Edit(const std::string& path) {
    Row(path).Editor()->Edit();
}
