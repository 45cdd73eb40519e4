#include "engine/Services/SocialService.h"

#include <string_view>

#include "engine/Core/Runtime.h"
#include "engine/Services/LaterCalls.h"
#include "engine/Services/StandInAnswer.h"

namespace engine {
namespace {

struct State {
    bool initialized = false;
    int activations = 0;
    bool setting = true;
    std::optional<bool> tests;
    LaterCalls pending;
};

State& S() {
    return Service<State>();
}

bool ParseInitAnswer(std::string_view text, bool& success) {
    if (text != "Success" && text != "Failure") return false;
    success = text == "Success";
    return true;
}

}  // namespace

bool SocialService::IsInitialized() {
    const State* s = FindService<State>();
    return s && s->initialized;
}

void SocialService::Init(std::function<void(bool success)> onComplete) {
    auto answer = [onComplete = std::move(onComplete)](bool success) {
        if (onComplete) onComplete(success);
    };
    // Without this loop the callback gets false inside Init itself, and nothing is queued.
    if (!HasGameLoop("social")) return answer(false);
    S().pending.AddNextFrame([answer] {
        State& s = S();
        const bool success = StandInAnswer(
            s.tests, AnswerFromEnvironment<bool>("CAMPER_SOCIAL_INIT", ParseInitAnswer, "Success or Failure"),
            s.setting);
        // Set on success only: a later failed answer leaves an earlier success standing.
        if (success) s.initialized = true;
        answer(success);
    });
}

void SocialService::ActivateApp() {
    ++S().activations;
}

int SocialService::ActivationCount() {
    const State* s = FindService<State>();
    return s ? s->activations : 0;
}

void SocialService::SetInitAnswer(bool success) {
    S().setting = success;
}
void SocialService::OverrideInitAnswer(std::optional<bool> success) {
    S().tests = success;
}

size_t SocialService::PendingCount() {
    const State* s = FindService<State>();
    return s ? s->pending.Count() : 0;
}

}  // namespace engine
