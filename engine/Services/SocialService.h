#pragma once

#include <functional>
#include <optional>

namespace engine {

// The social network's service. Init answers on the main thread, from a frame system of the current
// runtime, a frame or more after the call; an answer still waiting when the runtime goes is dropped.
//
// This machine's stand-in answers, first found: a test's override, the environment variable
// CAMPER_SOCIAL_INIT ("Success" or "Failure"), the game's setting, else success. Main thread only.
class SocialService {
public:
    static bool IsInitialized();
    // True, and the service is initialised; or false, and it stays as it was. A second call while one
    // is waiting gets an answer of its own.
    static void Init(std::function<void(bool success)> onComplete);
    // The app told the network it came to the front; recorded.
    static void ActivateApp();
    static int ActivationCount();

    // ---- the stand-in's setting and controls ----
    static void SetInitAnswer(bool success);
    // For tests: wins over the environment and the setting; nullopt clears it.
    static void OverrideInitAnswer(std::optional<bool> success);
    // Answers still waiting for their frame.
    static size_t PendingCount();
};

}  // namespace engine
