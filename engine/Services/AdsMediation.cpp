/*
 * Acts out rewarded videos from a list of outcomes kept in one State, reached through Service. A
 * video counts as loaded only after Initialize has taken a well-formed key and its delayed
 * callback has run. ShowRewardedVideo then takes the entry at next, moves on, and leaves the
 * result in pending, whose callback clears showing and raises the matching event. Asking
 * IsRewardedVideoLoaded is itself a step, since it starts and ends the wait of a NoVideo entry.
 */
#include "engine/Services/AdsMediation.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>

#include "engine/Core/Log.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Time.h"
#include "engine/Services/LaterCalls.h"

namespace engine {
namespace {

constexpr size_t APP_KEY_LENGTH = 48;

struct State {
    std::string appKey;
    bool initialized = false;
    bool initializing = false;
    bool muteWithCalls = false;
    bool showing = false;
    float delay = 1.0f;
    int rewardAmount = 1;
    std::string rewardCurrency = "Reward";
    std::vector<AdOutcome> setting;
    std::vector<AdOutcome> tests;
    // Unset until the variable is first looked up; an empty list afterwards means it was absent or
    // refused, so it is neither read nor warned about again.
    std::optional<std::vector<AdOutcome>> environment;
    size_t next = 0;
    // Real time at which a NoVideo entry gives way; below 0 while none is waiting.
    float noVideoUntil = -1.0f;
    LaterCalls pending;
};

State& S() { return Service<State>(); }

float Now() { return Time::RealtimeSinceStartup(); }

// The due time is fixed here, so a later SetDelay does not move calls already waiting: at 20.0 s
// with a delay of 1.5, raise runs at the first check from 21.5 s on.
void Later(State& s, std::function<void()> raise) {
    const float due = Now() + s.delay;
    s.pending.Add([due] { return Now() >= due; }, std::move(raise));
}

// Never returns an empty list, which NextOutcome and Advance rely on when they take a remainder by
// its size.
const std::vector<AdOutcome>& Outcomes(State& s) {
    static const std::vector<AdOutcome> FINISHED_ALONE{AdOutcome::Finished};
    if (!s.tests.empty()) return s.tests;
    if (!s.environment) {
        s.environment.emplace();
        const char* text = std::getenv("CAMPER_ADS_OUTCOMES");
        if (text && *text && !AdsMediation::ParseOutcomes(text, *s.environment))
            Log::Warning("CAMPER_ADS_OUTCOMES lists an outcome other than Finished, FailedToLoad, FailedToShow "
                         "or NoVideo; the setting is used");
    }
    if (!s.environment->empty()) return *s.environment;
    if (!s.setting.empty()) return s.setting;
    return FINISHED_ALONE;
}

AdOutcome NextOutcome(State& s) {
    const std::vector<AdOutcome>& outcomes = Outcomes(s);
    return outcomes[s.next % outcomes.size()];
}

// Wraps to the first entry: in a list of 3, next goes 0, 1, 2, 0. The wait is cleared so that a
// following NoVideo entry starts its own.
void Advance(State& s) {
    s.next = (s.next + 1) % Outcomes(s).size();
    s.noVideoUntil = -1.0f;
}

bool WellFormedKey(std::string_view key) {
    if (key.size() != APP_KEY_LENGTH) return false;
    for (char c : key)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

}  // namespace

void AdsMediation::Initialize(std::string_view appKey) {
    State& s = S();
    if (!WellFormedKey(appKey)) {
        // The key is a secret of the account: the message says what is wrong, never what it is.
        Log::Error("The ads application key is not 48 lower-case hexadecimal digits; ads stay off");
        return;
    }
    // A second well-formed key replaces the first even though nothing is raised again; a malformed
    // one has already returned and leaves the stored key alone.
    s.appKey = std::string(appKey);
    // Asked again (a boot sequence run twice), it still initialises once.
    if (s.initialized || s.initializing) return;
    s.initializing = true;
    Later(s, [&s] {
        s.initialized = true;
        Initialized().Raise();
    });
}

bool AdsMediation::IsInitialized() { return S().initialized; }

void AdsMediation::SetMuteVideosWhenCallsMuted(bool mute) { S().muteWithCalls = mute; }
bool AdsMediation::MutesVideosWhenCallsMuted() { return S().muteWithCalls; }

bool AdsMediation::IsRewardedVideoLoaded() {
    State& s = S();
    if (!s.initialized || s.showing) return false;
    if (NextOutcome(s) != AdOutcome::NoVideo) return true;
    const float now = Now();
    // The wait starts at the first question, not when the entry comes up. With a delay of 1,
    // asking at 10.0 sets 11.0, asking at 10.5 answers false, and asking at 11.2 moves on. If the
    // next entry is NoVideo too, the answer is still false and the following question starts a new
    // wait.
    if (s.noVideoUntil < 0.0f) {
        s.noVideoUntil = now + s.delay;
    } else if (now >= s.noVideoUntil) {
        Advance(s);
        return NextOutcome(s) != AdOutcome::NoVideo;
    }
    return false;
}

void AdsMediation::ShowRewardedVideo() {
    State& s = S();
    // A refused call does not play an entry, but through this check it can start or end a NoVideo
    // wait, just as asking does.
    if (!IsRewardedVideoLoaded()) {
        Later(s, [] { RewardedVideoFailedToShow().Raise(); });
        return;
    }
    const AdOutcome outcome = NextOutcome(s);
    Advance(s);
    s.showing = true;
    // The outcome is captured by value, so replacing the list while the video plays does not
    // change how it ends.
    Later(s, [&s, outcome] {
        // Cleared before the event, so that a handler can show the next video straight away.
        s.showing = false;
        switch (outcome) {
            // The reward is read now, so a SetReward made while the video plays counts for it.
            case AdOutcome::Finished: RewardedVideoFinished().Raise(s.rewardAmount, s.rewardCurrency); break;
            case AdOutcome::FailedToLoad: RewardedVideoFailedToLoad().Raise(); break;
            default: RewardedVideoFailedToShow().Raise(); break;
        }
    });
}

namespace {
struct Events {
    Event<> initialized;
    Event<int, const std::string&> finished;
    Event<> failedToLoad;
    Event<> failedToShow;
};
Events& E() { return Service<Events>(); }
}  // namespace

Event<>& AdsMediation::Initialized() { return E().initialized; }
Event<int, const std::string&>& AdsMediation::RewardedVideoFinished() { return E().finished; }
Event<>& AdsMediation::RewardedVideoFailedToLoad() { return E().failedToLoad; }
Event<>& AdsMediation::RewardedVideoFailedToShow() { return E().failedToShow; }

void AdsMediation::SetDelay(float seconds) { S().delay = std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f; }
float AdsMediation::Delay() { return S().delay; }

void AdsMediation::SetReward(int amount, std::string currency) {
    State& s = S();
    s.rewardAmount = amount;
    s.rewardCurrency = std::move(currency);
}

// The position restarts because next would otherwise point into the former list.
void AdsMediation::SetOutcomes(std::vector<AdOutcome> outcomes) {
    State& s = S();
    s.setting = std::move(outcomes);
    s.next = 0;
    s.noVideoUntil = -1.0f;
}

void AdsMediation::OverrideOutcomes(std::vector<AdOutcome> outcomes) {
    State& s = S();
    s.tests = std::move(outcomes);
    s.next = 0;
    s.noVideoUntil = -1.0f;
}

bool AdsMediation::ParseOutcomes(std::string_view text, std::vector<AdOutcome>& outcomes) {
    std::vector<AdOutcome> parsed;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = text.find_first_of(", ", at);
        const std::string_view word = text.substr(at, end == std::string_view::npos ? text.size() - at : end - at);
        // Each separator ends a word, so "Finished, NoVideo" gives "Finished", an empty word
        // between comma and space, which is skipped, and "NoVideo".
        at = end == std::string_view::npos ? text.size() : end + 1;
        if (word.empty()) continue;
        bool known = false;
        for (AdOutcome outcome : {AdOutcome::Finished, AdOutcome::FailedToLoad, AdOutcome::FailedToShow,
                                  AdOutcome::NoVideo})
            if (word == OutcomeName(outcome)) {
                parsed.push_back(outcome);
                known = true;
            }
        if (!known) return false;
    }
    if (parsed.empty()) return false;
    outcomes = std::move(parsed);
    return true;
}

// ParseOutcomes compares against these spellings, case included, so changing one changes what the
// environment variable accepts.
const char* AdsMediation::OutcomeName(AdOutcome outcome) {
    switch (outcome) {
        case AdOutcome::Finished: return "Finished";
        case AdOutcome::FailedToLoad: return "FailedToLoad";
        case AdOutcome::FailedToShow: return "FailedToShow";
        case AdOutcome::NoVideo: return "NoVideo";
    }
    return "?";
}

size_t AdsMediation::PendingCount() {
    State* s = FindService<State>();
    return s ? s->pending.Count() : 0;
}

}  // namespace engine
