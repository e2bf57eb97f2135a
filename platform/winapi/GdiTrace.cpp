// The draw trace: what each GDI call records, and the names it uses.
#include "winapi/Colors.h"
#include "winapi/GdiPrivate.h"

using namespace kvr_detail;
using namespace kvr_gdi;

namespace kvr_gdi {

// "x1,y1,x2,y2,..."
std::string TracePoints(const TPoint* points, int count) {
    // A comma goes in front of each point but the first, so a count of zero gives an empty string;
    // the points (1,2) and (3,4) give "1,2,3,4".
    std::string out;
    for (int i = 0; i < count; ++i)
        out += (i ? "," : "") + std::to_string(points[i].X) + "," + std::to_string(points[i].Y);
    return out;
}
// Ask this before TraceLine, which follows dc and dc->Trace without a check.
bool Traced(HDC dc) {
    return dc && dc->Trace;
}

std::string R4(int a, int b, int c, int d) {
    return std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(c) + "," +
           std::to_string(d);
}

const char* BlitRopName(DWORD rop) {
    switch (rop) {
    case SRCCOPY:
        return "SRCCOPY";
    case SRCPAINT:
        return "SRCPAINT";
    case SRCAND:
        return "SRCAND";
    case SRCINVERT:
        return "SRCINVERT";
    case NOTSRCCOPY:
        return "NOTSRCCOPY";
    case PATCOPY:
        return "PATCOPY";
    case PATINVERT:
        return "PATINVERT";
    case DSTINVERT:
        return "DSTINVERT";
    case BLACKNESS:
        return "BLACKNESS";
    case WHITENESS:
        return "WHITENESS";
    // Codes outside the list share one word, so the trace does not tell them apart.
    default:
        return "ROP";
    }
}
} // namespace kvr_gdi

namespace kvr_detail {

// Has to follow SetTextColor, not precede it, since that call clears TextColorNamed. The colour
// value in the DC is left alone.
void NameTextColor(HDC dc, int32_t color) {
    dc->TextColorNamed = true;
    dc->TextColorName = color;
}
// A name wins over the value; without one the high byte is masked off, leaving the 24-bit colour.
std::string TraceColor(COLORREF color, bool named, int32_t name) {
    if (named) return ColorToString(name);
    return ColorToString(static_cast<TColor>(color & 0xFFFFFF));
}

std::string TraceBrush(const TGdiBrush* brush) {
    if (!brush) return "none";
    const std::string color = TraceColor(brush->Color, brush->Named, brush->Name);
    switch (brush->Style) {
    case BS_NULL:
        return "bsClear";
    case BS_HATCHED: {
        static const char* const names[] = {"bsHorizontal", "bsVertical", "bsFDiagonal",
                                            "bsBDiagonal",  "bsCross",    "bsDiagCross"};
        // The index is checked before the table is read. Hatch 1 gives "bsVertical", a comma and
        // the colour.
        return std::string(brush->Hatch >= 0 && brush->Hatch < 6 ? names[brush->Hatch] : "hatch") +
               "," + color;
    }
    case BS_PATTERN:
        return "pattern";
    default:
        return color;
    }
}

// Reads exactly count characters, so the text needs no terminator. Quotes and backslashes get a
// backslash and control characters become hex: a tab (9) is written \x09, which keeps a record on
// one line. The cast to unsigned char lets bytes of 128 and up through unchanged where char is
// signed.
std::string TraceText(const char* text, size_t count) {
    std::string out = "\"";
    for (size_t i = 0; i < count; ++i) {
        const char c = text[i];
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 32) {
            out += "\\x" + IntToHex(static_cast<unsigned char>(c), 2);
        } else {
            out += c;
        }
    }
    return out + "\"";
}

void TraceLine(HDC dc, std::string line) {
    dc->Trace->Lines.push_back(std::move(line));
}

} // namespace kvr_detail

std::string TDrawTrace::Text() const {
    std::string out;
    for (const std::string& line : Lines)
        out += line + "\n";
    return out;
}

// The DC stores the bare pointer, so the trace must stay alive while attached; nullptr makes
// Traced answer false again.
void SetDrawTrace(HDC dc, TDrawTrace* trace) {
    if (dc) dc->Trace = trace;
}
TDrawTrace* GetDrawTrace(HDC dc) {
    return dc ? dc->Trace : nullptr;
}
