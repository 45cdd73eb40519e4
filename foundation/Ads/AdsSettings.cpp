#include "foundation/Ads/AdsSettings.h"

#include <fmt/format.h>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Log.h"
#include "engine/Services/AdsMediation.h"
#include "foundation/GameData/GameDataLoader.h"

CAMPER_REGISTER_TYPE(AdsSettings)

AdsSettings* AdsSettings::Instance() { return GameDataLoader::Load<AdsSettings>(RESOURCE_PATH, "AdsSettings"); }

void AdsSettings::ApplyToStandIn() const {
    // Delay and reward are handed over before the outcomes are parsed, so they apply even when the
    // list is rejected.
    engine::AdsMediation::SetDelay(standInDelay);
    engine::AdsMediation::SetReward(rewardAmount, rewardCurrency);
    std::string joined;
    // The parser takes a single string, so "Finished" and "NoVideo" are joined as
    // "Finished,NoVideo,".
    for (const std::string& outcome : standInOutcomes) joined += outcome + ",";
    std::vector<engine::AdOutcome> outcomes;
    if (engine::AdsMediation::ParseOutcomes(joined, outcomes))
        engine::AdsMediation::SetOutcomes(std::move(outcomes));
    else
        engine::Log::Error(fmt::format("Resources/{}: standInOutcomes lists no outcome or one the stand-in does "
                                       "not know",
                                       ResourcePath()));
}

CAMPER_DEFINE_FIELDS(AdsSettings)
