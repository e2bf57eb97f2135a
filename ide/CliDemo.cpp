// kvride without a command: the demo. For now it loads the packages and shows them; with
// --out DIR it also writes them there as packages.json.
#include <filesystem>
#include <fstream>
#include <ostream>

#include "Cli.h"

int RunDefault(TCliContext& context) {
    if (!context.Arguments.empty()) throw EUsageError("unexpected " + context.Arguments[0]);
    THostSession session(context);
    if (context.Json)
        PrintJson(context, PackagesJson(session.Packages));
    else
        PrintPackagesText(context.Out, session.Packages);
    if (!context.OutFolder.empty()) {
        std::filesystem::create_directories(context.OutFolder);
        std::string file = (std::filesystem::path(context.OutFolder) / "packages.json").string();
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << PackagesJson(session.Packages).Dump() << "\n";
        if (!out.flush()) throw EFCreateError("Cannot write " + file);
        context.Out << "wrote " << file << "\n";
    }
    return 0;
}
