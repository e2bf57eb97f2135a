// kvr_rescomp --name MODULE --template Module.cpp.in --output FILE.cpp FOLDER
// Compiles a resources/ folder into the module source of a library (see README.md).
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>

#include "ResourceCompiler.h"

namespace {
// Returns 2 so that main can return the call directly, which keeps a bad command line apart from a
// failed compilation, which exits with 1.
int Usage() {
    std::cerr
        << "usage: kvr_rescomp --name MODULE --template Module.cpp.in --output FILE.cpp FOLDER\n";
    return 2;
}

// Binary mode passes the bytes through untranslated, so line ends reach the caller exactly as they
// are stored.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw rescomp::Error(path + ": cannot open the file");
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
} // namespace

int main(int argc, char** argv) {
    std::string name, templatePath, output, folder;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // An option given last, without a value, fails the bounds test, starts with '-' and so
        // ends in the usage message. A repeated option overwrites its earlier value, while a
        // second folder is refused.
        if ((arg == "--name" || arg == "--template" || arg == "--output") && i + 1 < argc) {
            std::string& target = arg == "--name"       ? name
                                  : arg == "--template" ? templatePath
                                                        : output;
            target = argv[++i];
        } else if (arg == "--help" || arg == "-h") {
            Usage();
            return 0;
        } else if (!arg.empty() && arg[0] != '-' && folder.empty()) {
            folder = arg;
        } else {
            return Usage();
        }
    }
    if (name.empty() || templatePath.empty() || output.empty() || folder.empty()) return Usage();
    try {
        // The whole source is built in memory before any output is opened, so an error in the
        // template or a resource leaves the previous output untouched.
        std::string source = rescomp::GenerateModuleSource(ReadText(templatePath), name,
                                                           rescomp::CompileFolder(folder));
        std::string temporary = output + ".tmp";
        {
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            out << source;
            // Flushing here brings buffered write errors to light before the rename; the enclosing
            // block then closes the stream, so the finished file is what gets renamed.
            if (!out.flush()) throw rescomp::Error(temporary + ": cannot write the file");
        }
        if (std::rename(temporary.c_str(), output.c_str()) != 0)
            throw rescomp::Error(output + ": cannot write the file");
    } catch (const std::exception& e) {
        std::cerr << "kvr_rescomp: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
