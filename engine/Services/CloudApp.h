#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What the cloud application's check of its dependencies on this device finds.
enum class DependencyStatus {
    Available = 0,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther
};

// The cloud application service: the dependency check its other services wait for, and its analytics'
// standard events. The check answers on the main thread, from a frame system of the current runtime, a
// frame or more after the call; a check still waiting when the runtime goes is dropped unanswered.
//
// This machine's stand-in answers, first found: a test's override, the environment variable
// CAMPER_CLOUD_DEPENDENCIES (an enumerator's name, "UnavailableOther"), the game's setting, else
// Available. Main thread only.
class CloudApp {
public:
    static constexpr std::string_view LOGIN_EVENT = "login";

    static void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> callback);
    // Recorded, and handed to Analytics::LogEvent.
    static void LogEvent(std::string_view name);
    // This runtime's events, in order.
    static const std::vector<std::string>& LoggedEvents();

    // ---- the stand-in's setting and controls ----
    static void SetDependencyAnswer(DependencyStatus status);
    // For tests: wins over the environment and the setting; nullopt clears it.
    static void OverrideDependencyAnswer(std::optional<DependencyStatus> status);
    // An enumerator's name; false (the status left alone) for anything else.
    static bool ParseDependencyStatus(std::string_view text, DependencyStatus& status);
    static const char* DependencyStatusName(DependencyStatus status);
    // Checks still waiting for their frame.
    static size_t PendingCount();
};

}  // namespace engine
