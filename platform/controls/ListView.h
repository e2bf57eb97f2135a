// TListView: items in rows, with sub-items in columns under a header in report style.
//
//   TListView* lv = TListView::Create(form);
//   lv->SetParent(form);
//   lv->SetViewStyle(vsReport);
//   lv->Columns()->Add()->SetCaption("Name");      // TListColumn: Caption, Width, Alignment
//   TListColumn* value = lv->Columns()->Add();
//   value->SetCaption("Value");
//   value->SetWidth(120);
//   TListItem* item = lv->Items()->Add();          // TListItems: Add, Insert, Clear, Count,
//   Item(i) item->SetCaption("Memory"); item->SubItems()->Add("16 GB");                // the later
//   columns item->Data = &something;                       // the caller's own pointer
//   lv->OnSelectItem = [](TObject*, TListItem* item, bool selected) { ... };
//
// The user selects with a click or Up/Down/PageUp/PageDown/Home/End (Ctrl and Shift extend a
// multi-selection), scrolls with the wheel, the scroll bars and Left/Right, clicks a column's
// header (OnColumnClick) and drags the divider at its right edge to resize it. Columns are
// published, a collection in form files; items are not stored.
//
// Every view style shows the items as rows; vsReport adds the header and the sub-items.
#pragma once

// The platform's interface, seen by every library (packages hide their own by default).
#pragma GCC visibility push(default)

#include <string>
#include <vector>

#include "classes/Collection.h"
#include "controls/RowView.h"
#include "controls/StdCtrls.h"

class TCustomListView;
class TListView;
class TListItems;

KVR_ENUM(TViewStyle, vsIcon, vsSmallIcon, vsList, vsReport)
KVR_ENUM(TItemChange, ctText, ctImage, ctState)

class TListColumn : public TCollectionItem {
    KVR_CLASS(TListColumn, TCollectionItem)
public:
    explicit TListColumn(TCollection* collection = nullptr) : TCollectionItem(collection) {}
    void Assign(TPersistent* source) override;

    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& value);
    int Width() const { return FWidth; }
    void SetWidth(int value); // not below 0
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment value);

protected:
    std::string GetDisplayName() const override;

private:
    std::string FCaption;
    int FWidth = 50;
    TAlignment FAlignment = taLeftJustify;
};

class TListColumns : public TOwnedCollection {
    KVR_CLASS(TListColumns, TOwnedCollection)
public:
    explicit TListColumns(TCustomListView* owner = nullptr);
    TListColumn* Add() { return static_cast<TListColumn*>(TCollection::Add()); }
    TListColumn* Items(int index) const {
        return static_cast<TListColumn*>(TCollection::Items(index));
    }
    TCustomListView* Owner() const { return FListView; }

protected:
    void Update(TCollectionItem* item) override;

private:
    TCustomListView* FListView;
};

class TListItem : public TPersistent {
    KVR_CLASS(TListItem, TPersistent)
public:
    explicit TListItem(TListItems* owner = nullptr);
    ~TListItem() override;
    void Assign(TPersistent* source) override;

    TListItems* Owner() const { return FOwner; }
    TCustomListView* ListView() const;
    int Index() const;
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& value);
    // The texts of the columns after the first.
    TStrings* SubItems() const { return FSubItems; }
    void SetSubItems(TStrings* value) { FSubItems->Assign(value); }
    bool Selected() const { return FSelected; }
    void SetSelected(bool value);
    // The item the keyboard is on.
    bool Focused() const;
    void SetFocused(bool value);
    // Scrolls the item into view.
    void MakeVisible(bool partialOK = false);
    // The whole row, client coordinates.
    TRect DisplayRect() const;
    void Delete();

    // The caller's own pointer; the list view never looks at it.
    void* Data = nullptr;

private:
    friend class TCustomListView;
    friend class TListItems;
    void SubItemsChanged(TObject* sender);
    TListItems* FOwner;
    std::string FCaption;
    TStringList* FSubItems;
    bool FSelected = false;
};

class TListItems : public TPersistent {
    KVR_CLASS(TListItems, TPersistent)
public:
    explicit TListItems(TCustomListView* owner = nullptr) : FOwner(owner) {}
    ~TListItems() override;
    void Assign(TPersistent* source) override;

    TCustomListView* Owner() const { return FOwner; }
    int Count() const { return static_cast<int>(FItems.size()); }
    // EListError outside 0..Count-1.
    TListItem* Item(int index) const;
    TListItem* operator[](int index) const { return Item(index); }
    TListItem* Add();
    TListItem* Insert(int index);
    void Delete(int index);
    void Clear();
    int IndexOf(const TListItem* item) const;
    // Many changes, one repaint.
    void BeginUpdate();
    void EndUpdate();

private:
    friend class TListItem;
    friend class TCustomListView;
    void Remove(TListItem* item);
    TCustomListView* FOwner;
    std::vector<TListItem*> FItems;
    int FUpdateCount = 0;
};

KVR_EVENT(TLVChangeEvent, TObject*, TListItem*, TItemChange)
KVR_EVENT(TLVSelectItemEvent, TObject*, TListItem*, bool)
KVR_EVENT(TLVColumnClickEvent, TObject*, TListColumn*)

class TCustomListView : public TCustomRowView {
    KVR_CLASS(TCustomListView, TCustomRowView)
public:
    explicit TCustomListView(TComponent* AOwner);
    ~TCustomListView() override;
    void BeforeDestruction() override;

    TListColumns* Columns() const { return FColumns; }
    void SetColumns(TListColumns* value) { FColumns->Assign(value); }
    TListItems* Items() const { return FItems; }
    void SetItems(TListItems* value) { FItems->Assign(value); }
    TViewStyle ViewStyle() const { return FViewStyle; }
    void SetViewStyle(TViewStyle value);
    // The first selected item (nullptr when none); setting selects that one alone.
    TListItem* Selected() const;
    void SetSelected(TListItem* item);
    int SelCount() const;
    TListItem* ItemFocused() const { return FFocused; }
    void SetItemFocused(TListItem* item);
    // The index of the first selected item, -1 when none.
    int ItemIndex() const;
    void SetItemIndex(int value);
    TListItem* TopItem() const;
    TListItem* GetItemAt(int X, int Y) const;
    // The column whose header is at a client x (-1 when none).
    int ColumnAt(int X) const;
    bool MultiSelect() const { return FMultiSelect; }
    void SetMultiSelect(bool value);
    bool RowSelect() const { return FRowSelect; }
    void SetRowSelect(bool value);
    bool HideSelection() const { return FHideSelection; }
    void SetHideSelection(bool value);
    bool GridLines() const { return FGridLines; }
    void SetGridLines(bool value);
    bool ShowColumnHeaders() const { return FShowColumnHeaders; }
    void SetShowColumnHeaders(bool value);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool value) { FReadOnly = value; }
    void ClearSelection();
    void SelectAll();

    void Paint() override;

    TLVChangeEvent OnChange;
    TLVSelectItemEvent OnSelectItem;
    TLVColumnClickEvent OnColumnClick;

protected:
    int RowCount() const override { return FItems->Count(); }
    int RowHeight() const override;
    int ContentWidth() const override;
    int HeaderHeight() const override;
    int FocusRow() const override;
    void GoToRow(int row, TShiftState shift) override;
    void DefaultHandler(TMessage& Message) override;
    virtual void Change(TListItem* item, TItemChange change);
    virtual void ColClick(TListColumn* column);

private:
    friend class TListItem;
    friend class TListItems;
    friend class TListColumns;
    bool IsReport() const { return FViewStyle == vsReport; }
    bool HeaderShown() const { return IsReport() && FShowColumnHeaders; }
    // Columns as drawn: report style has its columns, the others one as wide as the client.
    int ColumnCount() const;
    int ColumnWidth(int column) const;
    int ColumnLeft(int column) const; // client x, scrolled
    TRect HeaderRect(int column) const;
    int DividerAt(int X, int Y) const;
    void ItemsChanged();
    void ItemRemoving(TListItem* item);
    // Selection changes as a user makes them, with their events; false when the list went.
    bool SelectItem(TListItem* item, bool selected);
    bool ClickItem(TListItem* item, TShiftState shift);
    void PaintHeader(TCanvas* canvas);
    void PaintItem(TCanvas* canvas, TListItem* item, const TRect& row, bool focused);

    TListColumns* FColumns;
    TListItems* FItems;
    TListItem* FFocused = nullptr;
    TListItem* FAnchor = nullptr; // where a Shift range starts
    TViewStyle FViewStyle = vsIcon;
    bool FMultiSelect = false;
    bool FRowSelect = false;
    bool FHideSelection = true;
    bool FGridLines = false;
    bool FShowColumnHeaders = true;
    bool FReadOnly = false;
    bool FDestroying = false;
    int FPressedColumn = -1;
    bool FPressedInside = false;
    int FSizingColumn = -1;
    int FSizingStartX = 0;
    int FSizingStartWidth = 0;
};

class TListView : public TCustomListView {
    KVR_CLASS(TListView, TCustomListView)
public:
    explicit TListView(TComponent* AOwner) : TCustomListView(AOwner) {}
};

#pragma GCC visibility pop
