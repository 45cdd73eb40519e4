#include <cstdlib>
#include <iostream>

#include "app/HeadlessRun.h"
#include "app/Options.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    std::optional<Options> options = ParseOptions(args, error);
    if (!options) {
        std::cerr << "camper: " << error << "\n" << UsageText();
        return 2;
    }
    if (options->help) {
        std::cout << UsageText();
        return 0;
    }
    if (!options->dataDir.empty()) setenv("PERSISTENT_DATA_DIR", options->dataDir.c_str(), 1);
    // There is no window front end yet, so every run is headless.
    return RunHeadless(*options, std::cout, std::cerr);
}
