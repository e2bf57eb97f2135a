// The common ground of the list view in report style and the tree view: rows of one height
// under an optional header, scrolled a row at a time downwards and a pixel at a time sideways
// through the window's own scroll bars, the wheel and the keys.
#pragma once

// The platform's interface, seen by every library (packages hide their own by default).
#pragma GCC visibility push(default)

#include <initializer_list>
#include <vector>

#include "controls/Controls.h"

class TCustomRowView : public TCustomControl {
    KVR_CLASS(TCustomRowView, TCustomControl)
public:
    explicit TCustomRowView(TComponent* AOwner);

    // The first row shown, clamped so that the last page stays full.
    int TopIndex() const { return FTopIndex; }
    void SetTopIndex(int value);
    // How far the rows are scrolled to the left, in pixels.
    int ScrollX() const { return FScrollX; }
    void SetScrollX(int value);
    // Rows that fit whole under the header (at least one).
    int VisibleRowCount() const;
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle value);

    void WndProc(TMessage& Message) override;
    void DefaultHandler(TMessage& Message) override;
    // One line of a row's text in the canvas's font, clipped to r, on what is already there.
    static void DrawRowText(TCanvas* canvas, const std::string& text, TRect r, UINT format,
                            TColor color);

protected:
    virtual int RowCount() const = 0;
    virtual int RowHeight() const = 0;
    // The width of everything a row shows; wider than the client, it scrolls sideways.
    virtual int ContentWidth() const { return 0; }
    virtual int HeaderHeight() const { return 0; }
    // The row the keyboard is on (-1 when none), and moving it there as the user does.
    virtual int FocusRow() const = 0;
    virtual void GoToRow(int row, TShiftState shift) = 0;
    // Keys beyond the vertical movement ones; true when used. By default Left and Right
    // scroll sideways.
    virtual bool RowKey(WORD key, TShiftState shift);

    void CreateParams(TCreateParams& params) override;
    // The client area under the header.
    TRect RowsArea() const;
    // A row across the whole client width, in client coordinates as scrolled.
    TRect RowRect(int row) const;
    // The row at a client y, -1 above, below or in the header.
    int RowAt(int y) const;
    void MakeRowVisible(int row);
    // After a change of the rows or their width: shows or hides the bars and clamps.
    void UpdateScrollBars();
    // Fills the client area in the control's colour; true when the control has the focus.
    bool PaintBackground(TCanvas* canvas);
    // The dotted frame around what the focus row shows.
    void DrawRowFocus(TCanvas* canvas, const TRect& r);
    // The font's line height, the base of row and header heights (measured once per font).
    int FontHeight() const;

private:
    void ScrollByCode(int bar, int code);
    int MaxTopIndex() const;
    int MaxScrollX() const;

    int FTopIndex = 0;
    int FScrollX = 0;
    TBorderStyle FBorderStyle = bsSingle;
    bool FUpdatingBars = false;
    mutable int FFontHeight = 0;
};

namespace kvr_detail {
// The shift keys held now.
TShiftState ShiftKeysDown();
} // namespace kvr_detail

#pragma GCC visibility pop
