#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Core/Event.h"

namespace engine {

// What the stand-in does with one rewarded video, in the order the setting lists them.
enum class AdOutcome { Finished, FailedToLoad, FailedToShow, NoVideo };

// The ads mediation service: rewarded videos. Every event comes on the main thread, from a frame
// system of the current runtime, once a set delay of real time has passed (a video plays while game
// time may be stopped); what is still waiting when the runtime goes is dropped.
//
// This machine's stand-in shows no video. Each shown video takes the next outcome of its list, from
// the start again once the list is used up: Finished raises RewardedVideoFinished with the reward,
// FailedToLoad and FailedToShow their events. A NoVideo entry answers "no video loaded" until the delay
// has passed (a load that came back empty) and then gives way to the next entry. The list is, first
// found: a test's, the environment variable CAMPER_ADS_OUTCOMES ("Finished,FailedToShow,NoVideo"), the
// game's setting, else Finished alone. The application key is kept and never written anywhere.
class AdsMediation {
public:
    // Stores the key and, for a well-formed one (48 lower-case hexadecimal digits), raises Initialized
    // after the delay; a bad key is refused with a line that does not show it.
    static void Initialize(std::string_view appKey);
    static bool IsInitialized();
    // Muting video sound while the device's calls are muted; recorded only.
    static void SetMuteVideosWhenCallsMuted(bool mute);
    static bool MutesVideosWhenCallsMuted();

    // Initialised, no video playing, and the next outcome has a video.
    static bool IsRewardedVideoLoaded();
    // Plays the next outcome. Without a loaded video it fails to show, after the delay.
    static void ShowRewardedVideo();

    static Event<>& Initialized();
    // The reward's amount and currency.
    static Event<int, const std::string&>& RewardedVideoFinished();
    static Event<>& RewardedVideoFailedToLoad();
    static Event<>& RewardedVideoFailedToShow();

    // ---- the stand-in's setting and controls ----
    // Seconds of real time before each event; negative or not finite is taken as 0.
    static void SetDelay(float seconds);
    static float Delay();
    static void SetReward(int amount, std::string currency);
    // The game's setting.
    static void SetOutcomes(std::vector<AdOutcome> outcomes);
    // For tests: wins over the environment and the setting; an empty list clears it.
    static void OverrideOutcomes(std::vector<AdOutcome> outcomes);
    // "Finished", "FailedToLoad", "FailedToShow", "NoVideo", separated by commas and spaces; false for
    // anything else (the list is then left alone) or an empty text.
    static bool ParseOutcomes(std::string_view text, std::vector<AdOutcome>& outcomes);
    static const char* OutcomeName(AdOutcome outcome);
    // Events still waiting for their time.
    static size_t PendingCount();
};

}  // namespace engine
