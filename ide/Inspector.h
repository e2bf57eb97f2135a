// The host's Object Inspector model: the rows of the selected components' published
// properties, each served by an editor object the inspector owns.
//
// Top-level rows, and the sub-rows of class properties, are in name order; the element rows
// of a set keep the order of the elements. A row is addressed by its path of names from the
// top ("Font", "Font.Style", "Font.Style.fsBold"); naming a path expands the rows above it.
// Values are read from the editors each time, so a row shows the components as they are.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "designintf/DsgnIntf.h"

// "paDialog,paMultiSelect,paRevertable": the attribute identifiers in bit order.
std::string AttributeNames(TPropertyAttributes attributes);

class TInspectorRow {
public:
    TInspectorRow(TPropertyEditor* editor, TInspectorRow* parent);
    TInspectorRow(const TInspectorRow&) = delete;
    TInspectorRow& operator=(const TInspectorRow&) = delete;

    TPropertyEditor* Editor() const { return FEditor.get(); }
    TInspectorRow* Parent() const { return FParent; }
    const std::string& Name() const { return FName; }
    std::string Path() const;
    int Depth() const;
    TPropertyAttributes Attributes() const { return FEditor->GetAttributes(); }
    // The value text shown: blank where the selected components differ.
    std::string Value() const { return FEditor->GetVisualValue(); }
    std::string EditorClassName() const { return FEditor->ClassName(); }

    bool Expandable() const { return Attributes().Contains(paSubProperties); }
    bool Expanded() const { return FExpanded; }
    // Builds the sub-rows from GetProperties the first time.
    void Expand();
    void Collapse() { FExpanded = false; }
    const std::vector<std::unique_ptr<TInspectorRow>>& Children() const { return FChildren; }

private:
    TOwned<TPropertyEditor> FEditor;
    TInspectorRow* FParent;
    std::string FName;
    bool FExpanded = false;
    bool FBuilt = false;
    std::vector<std::unique_ptr<TInspectorRow>> FChildren;
};

class TObjectInspector {
public:
    explicit TObjectInspector(IFormDesigner* designer);

    // Shows the designer's selection (rebuilt from scratch; expansions are kept by path).
    void Refresh();
    // Sets the designer's selection and shows it.
    void Select(const std::vector<TPersistent*>& selection);

    const std::vector<std::unique_ptr<TInspectorRow>>& Rows() const { return FRows; }
    // Every row as the inspector lists it: each row followed by its sub-rows when expanded.
    std::vector<TInspectorRow*> VisibleRows() const;

    // The row at a path, expanding the rows on the way; nullptr when there is none.
    TInspectorRow* FindRow(const std::string& path);
    // As FindRow, but EPropertyError naming the path and the selection when there is none.
    TInspectorRow& Row(const std::string& path);
    void Expand(const std::string& path) { Row(path).Expand(); }

    std::vector<std::string> Values(const std::string& path);
    // SetValue through the row's editor (which writes every selected component).
    void SetValue(const std::string& path, const std::string& value);
    // Edit through the row's editor: the dialog of a paDialog row.
    void Edit(const std::string& path);

    IFormDesigner* Designer() const { return FDesigner.get(); }

private:
    TDesignerRef FDesigner;
    std::vector<std::unique_ptr<TInspectorRow>> FRows;
};
