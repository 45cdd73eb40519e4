#pragma once

#include <functional>
#include <string>

#include "engine/Content/FieldMacros.h"

namespace engine {

// Static hooks that run once per runtime when the game starts, before the first scene loads, in no
// fixed order: managers load or make themselves, option sets load their files.
class StartupHooks {
public:
    static void Register(std::string name, std::function<void()> hook);
    // Runs every hook that has not run yet in the current runtime; later calls run only hooks
    // registered since.
    static void RunAll();
    static size_t Count();
};

}  // namespace engine

// In a .cpp: CAMPER_STARTUP_HOOK(AudioManagerInit) { AudioManager::LoadOrCreateInstance(); }
#define CAMPER_STARTUP_HOOK(Name)                                                                     \
    static void CAMPER_CONCAT(CamperStartup_, Name)();                                                \
    namespace {                                                                                       \
    [[maybe_unused]] const bool CAMPER_CONCAT(s_startupHook_, Name) =                                 \
        (::engine::StartupHooks::Register(#Name, &CAMPER_CONCAT(CamperStartup_, Name)), true);        \
    }                                                                                                 \
    static void CAMPER_CONCAT(CamperStartup_, Name)()
