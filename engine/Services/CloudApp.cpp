/*
 * Answers the dependency check from configured values and records standard events. A check waits
 * in pending for a frame, and its status is chosen only then, from the test override, the
 * environment or the setting. Events take a separate path: each is kept in this State and passed
 * on to Analytics at once.
 */
#include "engine/Services/CloudApp.h"

#include "engine/Core/Runtime.h"
#include "engine/Services/Analytics.h"
#include "engine/Services/LaterCalls.h"
#include "engine/Services/StandInAnswer.h"

namespace engine {
namespace {

struct State {
    DependencyStatus setting = DependencyStatus::Available;
    std::optional<DependencyStatus> tests;
    std::vector<std::string> events;
    LaterCalls pending;
};

State& S() {
    return Service<State>();
}

}  // namespace

void CloudApp::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> callback) {
    // An empty callback is allowed: the check still goes through, and its answer is discarded.
    auto answer = [callback = std::move(callback)](DependencyStatus status) {
        if (callback) callback(status);
    };
    // Here the callback runs before the call returns, and neither the override nor the setting is
    // consulted.
    if (!HasGameLoop("cloud application")) return answer(DependencyStatus::UnavailableOther);
    // State is read inside the frame, so an override set after the call but before that frame
    // still decides the answer.
    S().pending.AddNextFrame([answer] {
        const State& s = S();
        answer(StandInAnswer(
            s.tests,
            AnswerFromEnvironment<DependencyStatus>("CAMPER_CLOUD_DEPENDENCIES", ParseDependencyStatus,
                                                    "a dependency status such as Available"),
            s.setting));
    });
}

void CloudApp::LogEvent(std::string_view name) {
    // This list is separate from the one in Analytics, so Analytics::ClearEvents does not empty
    // it.
    S().events.emplace_back(name);
    Analytics::LogEvent(name);
}

const std::vector<std::string>& CloudApp::LoggedEvents() {
    return S().events;
}

void CloudApp::SetDependencyAnswer(DependencyStatus status) {
    S().setting = status;
}
void CloudApp::OverrideDependencyAnswer(std::optional<DependencyStatus> status) {
    S().tests = status;
}

// A new enumerator has to be added to this list as well as to DependencyStatusName, which supplies
// the spellings.
bool CloudApp::ParseDependencyStatus(std::string_view text, DependencyStatus& status) {
    using D = DependencyStatus;
    return ParseByName(
        text,
        {D::Available, D::UnavailableDisabled, D::UnavailableInvalid, D::UnavailableMissing,
         D::UnavailablePermission, D::UnavailableUpdateRequired, D::UnavailableUpdating, D::UnavailableOther},
        DependencyStatusName, status);
}

const char* CloudApp::DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdateRequired:
            return "UnavailableUpdateRequired";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    return "Unknown";
}

// With no State yet there is nothing waiting, so the answer is 0.
size_t CloudApp::PendingCount() {
    const State* s = FindService<State>();
    return s ? s->pending.Count() : 0;
}

}  // namespace engine
