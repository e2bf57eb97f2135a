// What a package library file is, read from the file itself before it is opened.
//
// Opening a library runs its initializers and maps its segments; a cut file maps past its end
// (a bus error on first touch) and a library that is no package would leave its initializers'
// work behind in the host. So the file is checked first: an ELF shared library of this
// machine's class, byte order and architecture, every loadable segment inside the file, and
// the package entry point defined in its own dynamic symbol table.
#pragma once

#include <string>
#include <vector>

enum class TLibraryKind {
    Package,    // fit to open: it defines the package entry point
    NotPackage, // a sound library of this machine without the entry point: never opened
    Unfit,      // cannot be opened safely; Reason says why
};

struct TLibraryCheck {
    TLibraryKind Kind = TLibraryKind::Unfit;
    std::string Reason; // for Unfit and NotPackage: a sentence part, "it is ..."
};

// Reads only the headers, the dynamic section and the symbol lookup tables of the file.
TLibraryCheck CheckPackageLibrary(const std::string& file, const char* entryPoint);

// The regular files (symbolic links followed) named *.so in `folder`, as full paths, sorted by
// name; none when the folder cannot be read.
std::vector<std::string> LibraryFiles(const std::string& folder);

// The file is one this process has already mapped (the same device and inode, whatever its
// name): the platform library the host links against, found beside the packages.
bool IsMappedByProcess(const std::string& file);
