#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The program's command line.
struct Options {
    bool headless = false;
    std::string scene;
    int frames = -1;  // -1: the scene's own length
    std::string dataDir;
    uint32_t seed = 1;
    bool help = false;
    // Where --screenshot writes its PNG; empty for a normal run.
    std::string screenshot;
};

// Parses argv; on a bad argument returns nothing and sets `error`.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
const char* UsageText();
