// Text output, text metrics and DrawText.
#include <algorithm>
#include <cstring>

#include "winapi/GdiPrivate.h"

using namespace kvr_detail;
using namespace kvr_gdi;

namespace kvr_gdi {

// Draws text with the DC's font, colours and background mode; device coordinates.
int DrawTextRun(HDC dc, int x, int y, const TRect* clipRect, const char* text, size_t count,
                const int* dx) {
    // Width is settled before anything else, because both the alignment shift and the background
    // box depend on it. Given dx, the advances are summed and the font's own widths are ignored.
    const TFontFace& face = dc->Font->GetFace();
    std::string_view run(text, count);
    int width = 0;
    if (dx)
        for (size_t i = 0; i < count; ++i)
            width += dx[i];
    else
        width = face.TextWidth(run);
    const TFontMetrics& m = face.Metrics();
    // As Windows defines them, TA_CENTER (6) contains the TA_RIGHT bit (2), so the field is masked
    // out and compared whole; testing single bits would take centred text for right-aligned.
    // TA_BASELINE (24) and TA_BOTTOM (8) overlap the same way below.
    const UINT h = dc->TextAlign & (TA_CENTER | TA_RIGHT);
    if (h == TA_CENTER)
        x -= width / 2;
    else if (h == TA_RIGHT)
        x -= width;
    const UINT v = dc->TextAlign & TA_BASELINE;
    if (v == TA_BASELINE)
        y -= m.Ascent;
    else if (v == TA_BOTTOM)
        y -= m.Height;
    TRect clip = dc->DeviceClip();
    if (clipRect) clip = Intersect(clip, *clipRect);
    // The full width is returned even when nothing is visible, since ExtTextOut advances the
    // current position by it.
    if (Empty(clip)) return width;
    if (dc->BkMode == OPAQUE)
        FillSolid(*dc->Surface, Intersect(TRect{x, y, x + width, y + m.Height}, clip),
                  ColorRefToPixel(dc->BkColor));
    const TIntRect c{clip.Left, clip.Top, clip.Right, clip.Bottom};
    const TPixel color = ColorRefToPixel(dc->TextColor);
    if (!dx) {
        face.DrawText(*dc->Surface, c, x, y, color, run);
    } else {
        // With dx, each byte is drawn on its own and cx moves by the caller's advance, so dx must
        // hold at least count entries.
        int cx = x;
        for (size_t i = 0; i < count; ++i) {
            face.DrawText(*dc->Surface, c, cx, y, color, run.substr(i, 1));
            cx += dx[i];
        }
    }
    return width;
}
} // namespace kvr_gdi

// ---- Text.

namespace {
// The result starts with a space so that callers can append it straight to the call's trace text.
std::string TraceFont(HDC dc) {
    const TFontRequest& r = dc->Font->Request;
    std::string s = " font=\"" + r.Name + "\"," + std::to_string(r.Height);
    if (r.Bold) s += ",bold";
    if (r.Italic) s += ",italic";
    if (r.Underline) s += ",underline";
    if (r.StrikeOut) s += ",strikeout";
    s += " color=" + TraceColor(dc->TextColor, dc->TextColorNamed, dc->TextColorName);
    return s;
}
} // namespace

BOOL TextOut(HDC dc, int x, int y, LPCSTR text, int count) {
    // A negative count draws nothing here, whereas DrawText takes it to mean zero-terminated text.
    return ExtTextOut(dc, x, y, 0, nullptr, text, count < 0 ? 0 : static_cast<UINT>(count),
                      nullptr);
}

BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const TRect* r, LPCSTR text, UINT count,
                const int* dx) {
    // Null text is accepted when count is 0, which lets a caller use the function just to fill a
    // rectangle.
    if (!dc || (!text && count)) return FALSE;
    if (Traced(dc)) {
        std::string line;
        if (options == 0 && !r) {
            line = "TextOut(" + std::to_string(x) + "," + std::to_string(y) + "," +
                   TraceText(text, count) + ")";
        } else {
            std::string opts;
            if (options & ETO_CLIPPED) opts = "ETO_CLIPPED";
            if (options & ETO_OPAQUE) opts += std::string(opts.empty() ? "" : "|") + "ETO_OPAQUE";
            if (opts.empty()) opts = "0";
            line = "ExtTextOut(" + std::to_string(x) + "," + std::to_string(y) + "," + opts;
            if (r) line += ",(" + R4(r->Left, r->Top, r->Right, r->Bottom) + ")";
            line += "," + TraceText(text, count) + ")";
        }
        if (count) line += TraceFont(dc);
        if (options & ETO_OPAQUE || dc->BkMode == OPAQUE)
            line += " bk=" + TraceColor(dc->BkColor, false, 0);
        TraceLine(dc, line);
    }
    const bool updateCP = dc->TextAlign & TA_UPDATECP;
    // Under TA_UPDATECP the passed x and y are ignored in favour of the DC's position. The trace
    // above has already logged the arguments as passed.
    if (updateCP) {
        x = dc->Pos.X;
        y = dc->Pos.Y;
    }
    TRect device;
    // device is set only when r is given, so every later use of it tests r first.
    if (r) device = ToDevice(dc, *r);
    if (r && (options & ETO_OPAQUE))
        FillSolid(*dc->Surface, Intersect(device, dc->DeviceClip()), ColorRefToPixel(dc->BkColor));
    int width = 0;
    if (count) {
        // With ETO_OPAQUE the rectangle is already the background.
        const int mode = dc->BkMode;
        if (r && (options & ETO_OPAQUE)) dc->BkMode = TRANSPARENT;
        width = DrawTextRun(dc, x + dc->Dx(), y + dc->Dy(),
                            r && (options & ETO_CLIPPED) ? &device : nullptr, text, count, dx);
        // DrawTextRun reads the mode from the DC itself, so the override lasts for that one call
        // and the caller's mode is put back.
        dc->BkMode = mode;
    }
    if (updateCP) dc->Pos.X += width;
    return TRUE;
}

BOOL GetTextExtentPoint32(HDC dc, LPCSTR text, int count, TSize* size) {
    if (!dc || !size || count < 0 || (!text && count)) return FALSE;
    const TFontFace& face = dc->Font->GetFace();
    // Empty text has no width but still reports the font's height.
    size->cx = count ? face.TextWidth(std::string_view(text, static_cast<size_t>(count))) : 0;
    size->cy = face.Metrics().Height;
    return TRUE;
}

BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics) {
    if (!dc || !metrics) return FALSE;
    const TFontFace& face = dc->Font->GetFace();
    const TFontMetrics& m = face.Metrics();
    TEXTMETRIC tm;
    tm.tmHeight = m.Height;
    tm.tmAscent = m.Ascent;
    tm.tmDescent = m.Descent;
    tm.tmInternalLeading = m.InternalLeading;
    tm.tmExternalLeading = m.ExternalLeading;
    tm.tmAveCharWidth = m.AveCharWidth;
    tm.tmMaxCharWidth = m.MaxCharWidth;
    const TFontRequest& r = dc->Font->Request;
    tm.tmWeight = r.Bold ? FW_BOLD : FW_NORMAL;
    tm.tmItalic = r.Italic;
    tm.tmUnderlined = r.Underline;
    tm.tmStruckOut = r.StrikeOut;
    tm.tmPitchAndFamily = 0x01 | 0x04; // variable pitch, TrueType
    *metrics = tm;
    return TRUE;
}

namespace {
struct TTextLine {
    // Holds the text as drawn, with prefix marks removed and tabs expanded; Prefix indexes this
    // string, not the caller's, and -1 means no underline.
    std::string Text;
    int Prefix = -1; // index of the underlined character
};

// Cuts the text into paragraphs, strips each one, then wraps those that are too wide. Each
// paragraph gives at least one line, so empty text still counts as one line, and a trailing line
// break adds an empty one.
std::vector<TTextLine> SplitText(const TFontFace& face, std::string_view text, UINT format,
                                 int width) {
    std::vector<TTextLine> lines;
    auto strip = [&](std::string_view raw) {
        TTextLine line;
        for (size_t i = 0; i < raw.size(); ++i) {
            char c = raw[i];
            // "Save &As" becomes "Save As" with Prefix 5, and "A&&B" becomes "A&B" with none. A
            // lone mark at the end is dropped, and with several marks the last one wins.
            if (!(format & DT_NOPREFIX) && c == '&') {
                if (i + 1 < raw.size()) {
                    ++i;
                    c = raw[i];
                    if (c != '&') line.Prefix = static_cast<int>(line.Text.size());
                } else {
                    continue;
                }
            }
            if (c == '\t' && (format & DT_EXPANDTABS)) {
                // A tab becomes eight blanks wherever it stands; it does not align to a column.
                line.Text += "        ";
                continue;
            }
            line.Text += c;
        }
        return line;
    };
    std::vector<std::string_view> paragraphs;
    if (format & DT_SINGLELINE) {
        paragraphs.push_back(text);
    } else {
        size_t start = 0;
        // The loop runs one step past the last character so that the final paragraph is pushed
        // too.
        for (size_t i = 0; i <= text.size(); ++i) {
            if (i == text.size() || text[i] == '\n' || text[i] == '\r') {
                paragraphs.push_back(text.substr(start, i - start));
                // A CR LF pair counts as one break; without the extra step it would yield an empty
                // line in between.
                if (i + 1 < text.size() && text[i] == '\r' && text[i + 1] == '\n') ++i;
                start = i + 1;
            }
        }
    }
    for (std::string_view p : paragraphs) {
        TTextLine whole = strip(p);
        if (!(format & DT_WORDBREAK) || (format & DT_SINGLELINE) ||
            face.TextWidth(whole.Text) <= width) {
            lines.push_back(std::move(whole));
            continue;
        }
        // Break at blanks; a word longer than the width stands on its own line.
        std::string current;
        // If five characters fit, "ab cd efg" grows to "ab cd", finds "ab cd efg" too wide, pushes
        // "ab cd" and starts again with "efg". Runs of blanks shrink to one, and leading or
        // trailing blanks vanish, but only in paragraphs that get wrapped.
        size_t i = 0;
        const std::string& t = whole.Text;
        while (i < t.size()) {
            size_t j = i;
            while (j < t.size() && t[j] != ' ')
                ++j;
            const std::string word = t.substr(i, j - i);
            const std::string candidate = current.empty() ? word : current + " " + word;
            // The test for an empty current keeps an overlong first word from pushing a blank line
            // ahead of itself.
            if (!current.empty() && face.TextWidth(candidate) > width) {
                lines.push_back({current, -1});
                current = word;
            } else {
                current = candidate;
            }
            i = j;
            while (i < t.size() && t[i] == ' ')
                ++i;
        }
        // The loop pushes a line only when the next word overflows, so the last one is still
        // pending here. Prefix indexes the whole paragraph rather than its pieces, hence -1 on
        // wrapped lines.
        lines.push_back({current, -1});
    }
    return lines;
}
} // namespace

int DrawText(HDC dc, LPCSTR text, int count, TRect* r, UINT format) {
    if (!dc || !r || !text) return 0;
    const std::string_view all(text, count < 0 ? std::strlen(text) : static_cast<size_t>(count));
    if (Traced(dc) && !(format & DT_CALCRECT))
        TraceLine(dc, "DrawText(" + R4(r->Left, r->Top, r->Right, r->Bottom) + "," +
                          TraceText(all.data(), all.size()) + ",$" + IntToHex(format, 4) + ")" +
                          TraceFont(dc));
    const TFontFace& face = dc->Font->GetFace();
    const int lineHeight = face.Metrics().Height;
    std::vector<TTextLine> lines = SplitText(face, all, format, r->Right - r->Left);
    if (format & DT_END_ELLIPSIS)
        for (TTextLine& line : lines) {
            if (face.TextWidth(line.Text) <= r->Right - r->Left) continue;
            std::string t = line.Text;
            // At 10 pixels a character and 60 available, "Document" is cut to "Doc...". If even
            // the dots are too wide, they remain alone.
            while (!t.empty() && face.TextWidth(t + "...") > r->Right - r->Left)
                t.pop_back();
            line.Text = t + "...";
            // The underlined character may have been cut off, so the index is dropped.
            line.Prefix = -1;
        }
    const int height = lineHeight * static_cast<int>(lines.size());
    // Measuring comes after wrapping and shortening, so the size matches what would be drawn. Left
    // and Top stay put, and nothing is painted or traced.
    if (format & DT_CALCRECT) {
        int width = 0;
        for (const TTextLine& line : lines)
            width = std::max(width, face.TextWidth(line.Text));
        r->Right = r->Left + width;
        r->Bottom = r->Top + height;
        return height;
    }
    int y = r->Top;
    // Vertical placement applies to single-line text only. With Top 10, Bottom 40 and a line
    // height of 16, centring gives y = 10 + (30 - 16) / 2 = 17.
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            y = r->Top + (r->Bottom - r->Top - lineHeight) / 2;
        else if (format & DT_BOTTOM)
            y = r->Bottom - lineHeight;
    }
    const TRect device = ToDevice(dc, *r);
    const UINT align = dc->TextAlign;
    // x and y below are already each line's top left corner; any alignment left in the DC would
    // make DrawTextRun shift them again. The caller's value is restored after the loop, so an
    // early return in between must restore it too.
    dc->TextAlign = 0;
    for (const TTextLine& line : lines) {
        const int w = face.TextWidth(line.Text);
        int x = r->Left;
        if (format & DT_CENTER)
            x = r->Left + (r->Right - r->Left - w) / 2;
        else if (format & DT_RIGHT)
            x = r->Right - w;
        DrawTextRun(dc, x + dc->Dx(), y + dc->Dy(), (format & DT_NOCLIP) ? nullptr : &device,
                    line.Text.data(), line.Text.size(), nullptr);
        if (line.Prefix >= 0) {
            // The bar starts after the width of the text before the marked character, is as wide
            // as that character and one pixel high, just below the baseline.
            const int ux = x + face.TextWidth(std::string_view(line.Text).substr(
                                   0, static_cast<size_t>(line.Prefix)));
            const int uw = face.TextWidth(
                std::string_view(line.Text).substr(static_cast<size_t>(line.Prefix), 1));
            const int uy = y + face.Metrics().Ascent + 1;
            TRect u = ToDevice(dc, {ux, uy, ux + uw, uy + 1});
            // FillSolid takes no clip, so the bar is cut by hand to the same limits as the text.
            u = Intersect(u, dc->DeviceClip());
            if (!(format & DT_NOCLIP)) u = Intersect(u, device);
            FillSolid(*dc->Surface, u, ColorRefToPixel(dc->TextColor));
        }
        y += lineHeight;
    }
    dc->TextAlign = align;
    return height;
}

int GetDeviceCaps(HDC dc, int index) {
    // Without a DC the size queries give 0, while colour depth and resolution are still answered.
    const TSurface* s = dc ? dc->Surface : nullptr;
    switch (index) {
    case HORZRES:
        return s ? s->Width : 0;
    case VERTRES:
        return s ? s->Height : 0;
    case HORZSIZE:
        // 254/960 is 25.4 mm per inch over 96 pixels per inch, kept in integers: 1920 pixels give
        // 508 mm.
        return s ? MulDiv(s->Width, 254, 960) : 0; // millimetres at 96 dpi
    case VERTSIZE:
        return s ? MulDiv(s->Height, 254, 960) : 0;
    case BITSPIXEL:
        return 32;
    case PLANES:
        return 1;
    case NUMCOLORS:
        // By Windows convention, -1 means more colours than a palette count can express.
        return -1;
    case LOGPIXELSX:
    case LOGPIXELSY:
        return 96;
    default:
        return 0;
    }
}

// MessageBeep lives with the window manager (platform/controls), which records the beeps.
