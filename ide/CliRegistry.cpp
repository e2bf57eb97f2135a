// kvride registry export: the current user's store as a registry editor file.
#include <ostream>

#include "Cli.h"
#include "registry/Registry.h"

TCliCommand RegistryCommand() {
    return {
        "registry", "registry export [--json]",
        "Print the current user's registry store in REGEDIT4 form.",
        "The store is the file $KVR_REGISTRY, else $XDG_CONFIG_HOME/kvride/registry.reg\n"
        "(~/.config when XDG_CONFIG_HOME is not set). A store that cannot be read is an\n"
        "error naming the file and line.\n",
        [](TCliContext& context) {
            // Exactly one argument is accepted and it must be the word export in lower case; a
            // bare "registry" is a usage error as well.
            if (context.Arguments.size() != 1 || context.Arguments[0] != "export")
                throw EUsageError("registry needs the command export");
            // The whole text is built before anything is printed, so an exception from the export
            // leaves the output empty instead of cut short.
            std::string text = RegistryExport();
            if (context.Json)
                PrintJson(context, TJson::Object({{"file", RegistryFileName()}, {"text", text}}));
            else
                context.Out << text;
            return 0;
        }};
}
