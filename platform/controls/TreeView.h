// TTreeView: nodes with children, shown as an outline with lines and +/- buttons.
//
//   TTreeView* tv = TTreeView::Create(form);
//   tv->SetParent(form);
//   TTreeNode* root = tv->Items()->Add(nullptr, "Computer");     // a node at the top level
//   TTreeNode* cpu = tv->Items()->AddChild(root, "Processor");
//   tv->Items()->AddChildObject(cpu, "Core 0", &core0);          // Data = &core0
//   root->Expand(false);                                         // or SetExpanded(true)
//   tv->OnChange = [](TObject*, TTreeNode* node) { ... };        // the selection moved
//   tv->OnExpanding = [](TObject*, TTreeNode* node, bool& allow) { ... };  // fill on demand
//
// The user selects with a click or Up/Down/PageUp/PageDown/Home/End, expands and collapses
// with a click on a button, a double-click, Left/Right and +/-/* of the number pad, and scrolls
// with the wheel and the scroll bars. A node with HasChildren set shows a button before it has
// children: OnExpanding can add them. Nodes are not stored in form files. Many additions go
// between Items()->BeginUpdate() and EndUpdate(): the view lays itself out once, at the end.
#pragma once

// The platform's interface, seen by every library (packages hide their own by default).
#pragma GCC visibility push(default)

#include <string>
#include <vector>

#include "controls/RowView.h"

class TCustomTreeView;
class TTreeNodes;

class TTreeNode : public TPersistent {
    KVR_CLASS(TTreeNode, TPersistent)
public:
    explicit TTreeNode(TTreeNodes* owner = nullptr) : FOwner(owner) {}
    ~TTreeNode() override;

    TTreeNodes* Owner() const { return FOwner; }
    TCustomTreeView* TreeView() const;
    TTreeNode* Parent() const { return FParent; }
    const std::string& Text() const { return FText; }
    void SetText(const std::string& value);
    int Count() const { return static_cast<int>(FChildren.size()); }
    // EListError outside 0..Count-1.
    TTreeNode* Item(int index) const;
    TTreeNode* operator[](int index) const { return Item(index); }
    int Index() const; // among its siblings
    int Level() const; // 0 at the top
    // The place in a walk through every node, parents before children.
    int AbsoluteIndex() const;
    bool HasChildren() const { return FHasChildren; }
    void SetHasChildren(bool value);
    bool Expanded() const { return FExpanded; }
    void SetExpanded(bool value);
    // As the user would: OnExpanding/OnCollapsing may refuse; recurse does the whole branch.
    void Expand(bool recurse);
    void Collapse(bool recurse);
    bool Selected() const;
    void SetSelected(bool value);
    bool Focused() const { return Selected(); }
    // Every parent is expanded.
    bool IsVisible() const;
    // Expands the parents and scrolls the node into view.
    void MakeVisible();
    // The node's row (textOnly: the text's box), client coordinates; empty when not shown.
    TRect DisplayRect(bool textOnly) const;
    TTreeNode* GetFirstChild() const { return FChildren.empty() ? nullptr : FChildren.front(); }
    TTreeNode* GetLastChild() const { return FChildren.empty() ? nullptr : FChildren.back(); }
    TTreeNode* GetNextSibling() const;
    TTreeNode* GetPrevSibling() const;
    // The next node of the walk through every node, nullptr after the last.
    TTreeNode* GetNext() const;
    TTreeNode* GetNextVisible() const;
    TTreeNode* GetPrevVisible() const;
    bool HasAsParent(const TTreeNode* node) const;
    void Delete();
    void DeleteChildren();

    // The caller's own pointer; the tree view never looks at it.
    void* Data = nullptr;

private:
    friend class TTreeNodes;
    friend class TCustomTreeView;
    TTreeNodes* FOwner;
    TTreeNode* FParent = nullptr;
    std::vector<TTreeNode*> FChildren;
    std::string FText;
    bool FHasChildren = false;
    bool FExpanded = false;
    int FTextWidth = -1; // measured on demand
};

class TTreeNodes : public TPersistent {
    KVR_CLASS(TTreeNodes, TPersistent)
public:
    explicit TTreeNodes(TCustomTreeView* owner = nullptr) : FOwner(owner) {}
    ~TTreeNodes() override;

    TCustomTreeView* Owner() const { return FOwner; }
    // Every node, at any depth.
    int Count() const { return FCount; }
    // By absolute index (parents before children); EListError outside 0..Count-1.
    TTreeNode* Item(int index) const;
    TTreeNode* operator[](int index) const { return Item(index); }
    TTreeNode* GetFirstNode() const { return FRoots.empty() ? nullptr : FRoots.front(); }
    // A last sibling of `sibling` (at the top level when nullptr).
    TTreeNode* Add(TTreeNode* sibling, const std::string& text);
    TTreeNode* AddObject(TTreeNode* sibling, const std::string& text, void* data);
    // A first sibling of `sibling`.
    TTreeNode* AddFirst(TTreeNode* sibling, const std::string& text);
    // A last child of `parent` (at the top level when nullptr).
    TTreeNode* AddChild(TTreeNode* parent, const std::string& text);
    TTreeNode* AddChildObject(TTreeNode* parent, const std::string& text, void* data);
    TTreeNode* AddChildFirst(TTreeNode* parent, const std::string& text);
    // Just before `sibling`, at its level.
    TTreeNode* Insert(TTreeNode* sibling, const std::string& text);
    void Delete(TTreeNode* node);
    void Clear();
    void BeginUpdate();
    void EndUpdate();

private:
    friend class TTreeNode;
    friend class TCustomTreeView;
    TTreeNode* InsertAt(TTreeNode* parent, int index, const std::string& text, void* data);
    std::vector<TTreeNode*>& SiblingsOf(TTreeNode* parent);
    void Unlink(TTreeNode* node);
    void Changed();
    TCustomTreeView* FOwner;
    std::vector<TTreeNode*> FRoots;
    int FCount = 0;
    int FUpdateCount = 0;
};

KVR_EVENT(TTVChangedEvent, TObject*, TTreeNode*)
KVR_EVENT(TTVChangingEvent, TObject*, TTreeNode*, bool&)
KVR_EVENT(TTVExpandingEvent, TObject*, TTreeNode*, bool&)
KVR_EVENT(TTVCollapsingEvent, TObject*, TTreeNode*, bool&)
KVR_EVENT(TTVExpandedEvent, TObject*, TTreeNode*)

class TCustomTreeView : public TCustomRowView {
    KVR_CLASS(TCustomTreeView, TCustomRowView)
public:
    explicit TCustomTreeView(TComponent* AOwner);
    ~TCustomTreeView() override;
    void BeforeDestruction() override;

    TTreeNodes* Items() const { return FItems; }
    TTreeNode* Selected() const { return FSelected; }
    // Selects a node (expanding its parents) with OnChanging and OnChange; nullptr clears.
    void SetSelected(TTreeNode* node);
    TTreeNode* TopItem() const;
    void SetTopItem(TTreeNode* node);
    TTreeNode* GetNodeAt(int X, int Y) const;
    bool ShowLines() const { return FShowLines; }
    void SetShowLines(bool value);
    bool ShowButtons() const { return FShowButtons; }
    void SetShowButtons(bool value);
    bool ShowRoot() const { return FShowRoot; }
    void SetShowRoot(bool value);
    bool HideSelection() const { return FHideSelection; }
    void SetHideSelection(bool value);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool value) { FReadOnly = value; }
    // The width of a level's step to the right.
    int Indent() const { return FIndent; }
    void SetIndent(int value);
    void FullExpand();
    void FullCollapse();

    void Paint() override;

    TTVChangedEvent OnChange;
    TTVChangingEvent OnChanging;
    TTVExpandingEvent OnExpanding;
    TTVExpandedEvent OnExpanded;
    TTVCollapsingEvent OnCollapsing;
    TTVExpandedEvent OnCollapsed;

protected:
    int RowCount() const override;
    int RowHeight() const override;
    int ContentWidth() const override;
    int FocusRow() const override;
    void GoToRow(int row, TShiftState shift) override;
    bool RowKey(WORD key, TShiftState shift) override;
    void DefaultHandler(TMessage& Message) override;
    void CMFontChanged(TMessage& Message) override;
    virtual bool CanChange(TTreeNode* node);
    virtual void Change(TTreeNode* node);
    virtual bool CanExpand(TTreeNode* node);
    virtual bool CanCollapse(TTreeNode* node);

private:
    friend class TTreeNode;
    friend class TTreeNodes;
    const std::vector<TTreeNode*>& Rows() const;
    int RowOf(const TTreeNode* node) const;
    // The column of a node's button and lines; its text starts one column further.
    int ButtonColumn(const TTreeNode* node) const;
    int TextLeft(const TTreeNode* node) const; // client x, scrolled
    int TextWidth(TTreeNode* node) const;
    TRect TextRect(TTreeNode* node, int row) const;
    void StructureChanged();
    void NodeRemoving(TTreeNode* node);
    // Expanding and collapsing as the user does; false when the view went.
    bool ToggleByUser(TTreeNode* node);
    // The user's expanding also scrolls the new children into view.
    bool SetExpandedByUser(TTreeNode* node, bool expand, bool byUser);
    bool SelectByUser(TTreeNode* node);
    void PaintRow(TCanvas* canvas, TTreeNode* node, int row, bool focused);

    TTreeNodes* FItems;
    TTreeNode* FSelected = nullptr;
    bool FShowLines = true;
    bool FShowButtons = true;
    bool FShowRoot = true;
    bool FHideSelection = true;
    bool FReadOnly = false;
    bool FDestroying = false;
    int FIndent = 19;
    mutable std::vector<TTreeNode*> FRows;
    mutable bool FRowsValid = false;
};

class TTreeView : public TCustomTreeView {
    KVR_CLASS(TTreeView, TCustomTreeView)
public:
    explicit TTreeView(TComponent* AOwner) : TCustomTreeView(AOwner) {}
};

#pragma GCC visibility pop
