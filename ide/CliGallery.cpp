// kvride gallery: pictures of the controls that packages show through their gallery entry.
#include <algorithm>
#include <filesystem>
#include <ostream>

#include "Cli.h"
#include "CliInspectForm.h"
#include "designintf/Gallery.h"
#include "graphics/Graphics.h"

namespace {

// Collects pictures that loaded packages paint of their own controls, writes each as a PNG and
// lists the results as JSON or a table. The command makes the folder, starts a host session, and
// asks each loaded package that lists the gallery export to fill a vector of pictures. Each
// picture is saved first and then moved into one of these records, which both output forms read
// afterwards.
struct TWritten {
    std::string Package;
    TGalleryPicture Picture;
    std::string File;
};

int RunGallery(TCliContext& context) {
    const TCommandArguments args = TCommandArguments::Parse(context.Arguments, {"--png"});
    if (!args.Positional.empty()) throw EUsageError("gallery takes no FORM");
    const std::string folder = args.Required("gallery", "--png");
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // The second test catches a path that exists but is not a folder. The system's reason is added
    // only when there is an error code to take it from.
    if (ec || !std::filesystem::is_directory(folder))
        throw Exception("Cannot make the folder " + folder +
                        (ec ? ": " + ec.message() : std::string()));

    THostSession session(context);
    // Declared after the session, so the pictures are destroyed while the host and its packages
    // are still there.
    std::vector<TWritten> written;
    for (const TPackageRecord& p : session.Packages.Packages()) {
        // Info is dereferenced just below, so a record without it has to be skipped along with
        // packages that are not loaded.
        if (p.State != TPackageState::Loaded || !p.Info) continue;
        const auto& exports = p.Info->Exports;
        // The export list is consulted before the lookup, so packages without a gallery are passed
        // over quietly. Converting to std::string makes this a comparison of text.
        if (std::none_of(exports.begin(), exports.end(), [](const TPackageExport& e) {
                return std::string(e.Name) == GalleryEntryName;
            }))
            continue;
        // The lookup goes by name alone and the cast cannot check the signature: a package
        // exporting this name must define it exactly as TGalleryProc.
        auto paint =
            reinterpret_cast<TGalleryProc>(session.Packages.FindExport(p.Name, GalleryEntryName));
        std::vector<TGalleryPicture> pictures;
        paint(pictures);
        for (TGalleryPicture& picture : pictures) {
            // The path is built from the picture's name before the picture is moved away. With the
            // folder "out", a picture named "spin" goes to out/spin.png; the package is not part
            // of the path, so names must differ across packages.
            std::string file = (std::filesystem::path(folder) / (picture.Name + ".png")).string();
            SaveSurfaceToPNG(picture.Picture, file);
            written.push_back({p.Name, std::move(picture), std::move(file)});
        }
    }

    // With no gallery in the loaded packages the list stays empty, and the command still succeeds
    // with an empty array or table.
    if (context.Json) {
        TJson list = TJson::Array();
        for (const TWritten& w : written)
            list.Add(TJson::Object({{"package", w.Package},
                                    {"name", w.Picture.Name},
                                    {"caption", w.Picture.Caption},
                                    {"file", w.File},
                                    {"width", w.Picture.Picture.Width},
                                    {"height", w.Picture.Picture.Height}}));
        PrintJson(context, TJson::Object({{"folder", folder}, {"pictures", list}}));
        return 0;
    }
    std::vector<std::vector<std::string>> rows;
    for (const TWritten& w : written)
        rows.push_back({w.File,
                        std::to_string(w.Picture.Picture.Width) + "x" +
                            std::to_string(w.Picture.Picture.Height),
                        w.Package, w.Picture.Caption});
    WriteTable(context.Out, {"file", "size", "package", "shows"}, rows);
    context.Out << "wrote " << written.size() << " pictures to " << folder << "\n";
    return 0;
}

} // namespace

TCliCommand GalleryCommand() {
    return {"gallery", "gallery --png DIR [--json]",
            "Paint the packages' editor controls in their interesting states into PNGs.",
            "Every loaded package whose record lists the export KVRPaintGallery paints its\n"
            "controls; each picture is written as DIR/NAME.png (DIR is made when missing)\n"
            "and listed with its size and what it shows. kvrshared paints the colour box\n"
            "closed and dropped down, the image combo and list boxes with five images, the\n"
            "spin button normal, upper and lower half pressed and disabled, and the spin\n"
            "edit with the suffix \" px\" enabled and disabled. --json prints\n"
            "{\"folder\": DIR, \"pictures\": [{\"package\", \"name\", \"caption\", \"file\",\n"
            "\"width\", \"height\"}, ...]}.\n",
            RunGallery};
}
