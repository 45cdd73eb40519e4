#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Content/DataAsset.h"
#include "engine/Content/FieldMacros.h"

// What the boot sequence gives the ads service, and how this machine's stand-in for the ads network
// behaves. The application key is a secret of the account: nothing writes it to the log or screen.
class AdsSettings final : public engine::DataAsset {
    CAMPER_FIELDS(AdsSettings, engine::DataAsset, appKey, adsEnabled, adCooldown, standInDelay, standInOutcomes,
                  rewardAmount, rewardCurrency)

public:
    static constexpr std::string_view RESOURCE_PATH = "SOs/Settings/AdsSettings";

    // Loaded on first use and kept; null (reported once) when missing.
    static AdsSettings* Instance();
    // Hands the stand-in its delay, outcomes and reward; a bad outcome list is reported, naming the file,
    // and the stand-in keeps its own.
    void ApplyToStandIn() const;

    // The network's application key: 48 lower-case hexadecimal digits.
    std::string appKey;
    // The two remote settings the service stores for its callers.
    bool adsEnabled = true;
    // Seconds between two offered videos; 180, three minutes of play.
    float adCooldown = 180.0f;
    // Real seconds before the stand-in answers; 1, about a network's round trip and a skipped video.
    float standInDelay = 1.0f;
    // The stand-in's outcomes in turn: "Finished", "FailedToLoad", "FailedToShow", "NoVideo".
    std::vector<std::string> standInOutcomes{"Finished"};
    // What a finished video rewards.
    int rewardAmount = 1;
    std::string rewardCurrency = "Reward";
};
