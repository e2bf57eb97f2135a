// kvride palette: the palette pages with their classes in order, and the classes' bitmaps.
#include <filesystem>
#include <ostream>

#include "Cli.h"
#include "CliInspectForm.h"
#include "Palette.h"
#include "rtl/SysUtils.h"

namespace {

namespace fs = std::filesystem;

// Used for both the scaling and the "-x4" in the file names. The help text spells out the 4, so it
// must change along with this.
constexpr int EnlargeFactor = 4;

// "KVR Sys Info" -> "kvr-sys-info": a file name from a page name of any text.
std::string PageFileStem(const std::string& page) {
    std::string stem;
    for (char c : page) {
        // The cast is needed because isalnum is undefined for negative char values. A run of other
        // characters adds one dash, and none at the start: "A & B" becomes "a-b".
        const bool word = std::isalnum(static_cast<unsigned char>(c));
        if (word)
            stem += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        else if (!stem.empty() && stem.back() != '-')
            stem += '-';
    }
    // A name ending in other characters leaves one dash behind: "Tools (2)" gives "tools-2-",
    // trimmed to "tools-2".
    while (!stem.empty() && stem.back() == '-')
        stem.pop_back();
    // A name without a single letter or digit, such as "***", would otherwise give an empty stem.
    return stem.empty() ? "page" : stem;
}

// Masks off the top byte so that exactly six digits result: 0xFF008080 gives "#008080".
std::string HexColour(TPixel p) {
    return "#" + IntToHex(p & 0xFFFFFF, 6);
}

// Paths of the two files made for one bitmap. Both stay empty when no folder was given, and the
// JSON then gets them through StringOrNull.
struct TWrittenBitmap {
    std::string Png, Enlarged;
};

// Walks pages and their entries once, building the JSON and the table rows side by side and
// writing pictures on the way. Text goes out page by page, while JSON is printed at the end
// because it must be one document.
int RunPalette(TCliContext& context) {
    const TCommandArguments args = TCommandArguments::Parse(context.Arguments, {"--png"});
    if (!args.Positional.empty()) throw EUsageError("palette takes no FORM or other arguments");
    const std::string folder = args.Value("--png");
    // Has tells "--png=" with an empty value from no option at all. After this check a non-empty
    // folder is the sign that files are wanted.
    if (args.Has("--png")) {
        if (folder.empty()) throw EUsageError("palette needs a folder after --png");
        std::error_code ec;
        // The error_code form does not throw, so a failure becomes an EFCreateError naming the
        // folder. A folder that already exists is no error. Doing this before the session opens
        // reports a bad path early.
        fs::create_directories(folder, ec);
        if (ec || !fs::is_directory(folder))
            throw EFCreateError("Cannot create the folder \"" + folder + "\"");
    }

    THostSession session(context);
    const std::vector<TPalettePage> pages = PalettePages(session.Registrations);
    std::vector<std::string> written;
    TJson pagesJson = TJson::Array();
    for (const TPalettePage& page : pages) {
        std::string pagePng;
        if (!folder.empty()) {
            // The "palette-" prefix marks page pictures, as they share the folder with the class
            // bitmaps.
            pagePng = (fs::path(folder) / ("palette-" + PageFileStem(page.Name) + ".png")).string();
            TOwned<TBitmap> picture(RenderPalettePage(page));
            picture->SaveToPNG(pagePng);
            written.push_back(pagePng);
        }
        TJson classes = TJson::Array();
        std::vector<std::vector<std::string>> rows;
        int index = 0;
        for (const TPaletteEntry& e : page.Entries) {
            ++index;
            TOwned<TBitmap> bitmap(e.LoadBitmap());
            TJson bitmapJson;
            std::string size = "no bitmap";
            // A class may have no bitmap. It is still listed, with "-" and "no bitmap" in the
            // table and an empty bitmap value in the JSON.
            if (bitmap) {
                // A BITMAP resource starts directly with its info header, without the file header
                // a .bmp file has.
                const auto* header =
                    static_cast<const uint8_t*>(LockResource(LoadResource(e.Module, e.Bitmap)));
                // The bits per pixel are the 16-bit little-endian number at offset 14 of that
                // header, so at least 16 bytes must be there before it is read. Bytes 18 00 (hex)
                // give 24; a shorter resource reports 0.
                const int bits = e.BitmapBytes() >= 16 ? header[14] | header[15] << 8 : 0;
                // Takes the first pixel of the last row, with the top byte masked off. A bitmap of
                // height 0 has no such row and gives 0.
                const TPixel bottomLeft =
                    bitmap->Height() > 0 ? bitmap->Surface().Row(bitmap->Height() - 1)[0] & 0xFFFFFF
                                         : 0;
                TWrittenBitmap files;
                if (!folder.empty()) {
                    files.Png = (fs::path(folder) / (e.BitmapName() + ".png")).string();
                    files.Enlarged = (fs::path(folder) / (e.BitmapName() + "-x" +
                                                          std::to_string(EnlargeFactor) + ".png"))
                                         .string();
                    bitmap->SaveToPNG(files.Png);
                    TOwned<TBitmap> large(EnlargeBitmap(bitmap.get(), EnlargeFactor));
                    large->SaveToPNG(files.Enlarged);
                    written.push_back(files.Png);
                    written.push_back(files.Enlarged);
                }
                bitmapJson = TJson::Object({
                    {"resource", e.BitmapName()},
                    {"bytes", e.BitmapBytes()},
                    {"width", bitmap->Width()},
                    {"height", bitmap->Height()},
                    {"bitsPerPixel", bits},
                    {"bottomLeft", HexColour(bottomLeft)},
                    {"png", TJson::StringOrNull(files.Png)},
                    {"enlargedPng", TJson::StringOrNull(files.Enlarged)},
                });
                size = std::to_string(bitmap->Width()) + "x" + std::to_string(bitmap->Height()) +
                       ", " + std::to_string(bits) + " bpp, " + std::to_string(e.BitmapBytes()) +
                       " bytes, bottom-left " + HexColour(bottomLeft);
            }
            // Name, package and bitmap are added for each entry in page order, so the position in
            // the array matches the table's number, which starts at 1.
            classes.Add(TJson::Object({{"class", e.Class->Name},
                                       {"package", TJson::StringOrNull(e.Package)},
                                       {"bitmap", bitmapJson}}));
            rows.push_back({std::to_string(index), e.Class->Name, e.Package,
                            bitmap ? e.BitmapName() : "-", size});
        }
        pagesJson.Add(TJson::Object(
            {{"name", page.Name}, {"png", TJson::StringOrNull(pagePng)}, {"classes", classes}}));
        if (!context.Json) {
            context.Out << "page \"" << page.Name << "\": " << page.Entries.size()
                        << (page.Entries.size() == 1 ? " class\n" : " classes\n");
            WriteTable(context.Out, {"#", "class", "package", "bitmap", "format"}, rows);
            context.Out << "\n";
        }
    }
    if (context.Json) {
        PrintJson(context, TJson::Object({{"pages", pagesJson}}));
        return 0;
    }
    if (pages.empty()) context.Out << "no palette pages: no package registered components\n";
    // Reached only for text output; with --json the same paths stand in the page and bitmap
    // objects.
    if (!written.empty()) {
        context.Out << "wrote:\n";
        for (const std::string& f : written)
            context.Out << "  " << f << "\n";
    }
    return 0;
}

} // namespace

// The help text states the file name patterns that RunPalette and PageFileStem build, so a change
// to either belongs here too.
TCliCommand PaletteCommand() {
    return {"palette", "palette [--png DIR] [--json]",
            "List the palette pages with their classes in order, and their bitmaps.",
            "Loads the packages and lists every page that RegisterComponents made, in the\n"
            "order of the first registration on it, with its classes in the order given.\n"
            "Each class's palette bitmap is the BITMAP resource named by the class name in\n"
            "upper case, in the package that registered the class; its size, bits per pixel,\n"
            "byte count and bottom-left pixel (the colour that shows the button through) are\n"
            "shown. --png DIR writes each bitmap as DIR/<RESOURCE>.png, an enlarged copy\n"
            "(each pixel 4 x 4) as DIR/<RESOURCE>-x4.png, and each page as the palette shows\n"
            "it as DIR/palette-<page>.png (the page name in lower case, words joined by -).\n",
            RunPalette};
}
