#include <cstdlib>
#include <iostream>

#include "app/HeadlessRun.h"
#include "app/Options.h"
#include "app/WindowRun.h"
#include "engine/Platform/Window.h"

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
    // A screenshot needs no display: the window is hidden, and SDL draws off-screen where there is none.
    if (!options->screenshot.empty() || (!options->headless && engine::Window::DisplayAvailable()))
        return RunWindowed(*options, std::cout, std::cerr);
    return RunHeadless(*options, std::cout, std::cerr);
}
