// The resource compiler: a package's resources/ folder in, the C++ module source out.
#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace rescomp {

// A failure with its place: "<file>:<line>: <what>" (no line for whole-file problems).
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Resource {
    std::string Type;
    std::string Name; // upper-case, or "#<id>"
    std::vector<uint8_t> Data;
    std::string Source; // the file it came from, for messages
};

// strings.txt: `<id> "<text>"` lines, C escapes, ids 0-65535; one STRING resource per block
// of 16 ids.
std::vector<Resource> CompileStringTable(const std::string& text, const std::string& path);
// version.txt: FILEVERSION, PRODUCTVERSION and VALUE lines; the VERSION resource "#1".
Resource CompileVersionInfo(const std::string& text, const std::string& path);
// A *.pix picture: rows of colour letters, top row first, one letter per pixel (the standard
// 16-colour palette: k m g o n p t d s r l y b f c w; "." is fuchsia too); "#" lines are
// comments. The BITMAP resource: 4 bits per pixel, the 16 colours in palette order.
Resource CompilePicture(const std::string& text, const std::string& path);
// Every resource of the folder, sorted by type and name.
std::vector<Resource> CompileFolder(const std::filesystem::path& folder);
// The module source: the template with its placeholders filled.
std::string GenerateModuleSource(const std::string& templateText, const std::string& moduleName,
                                 const std::vector<Resource>& resources);

} // namespace rescomp
