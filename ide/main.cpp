// kvride: the host that plays the IDE for the packages (see docs/kvride.md).
#include <iostream>

#include "Cli.h"

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    return RunKvride(arguments, std::cout, std::cerr);
}
