#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Input/InputScript.h"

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
    // The --script file of scripted input; empty for none.
    std::string script;
};

// Parses argv; on a bad argument returns nothing and sets `error`.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
const char* UsageText();

// Reads the --script file into `script` (left empty without one); false, told to `err`, when it cannot be
// played.
bool LoadOptionScript(const Options& options, std::optional<engine::InputScript>& script, std::ostream& err);
