#pragma once

#include <string>
#include <vector>

#include "engine/Content/FieldMacros.h"
#include "foundation/Definitions/DataDefinition.h"

// What a quest pays when it succeeds: every amount is raised, also 0; a van only when vehicleId is
// not NO_VEHICLE.
struct QuestReward {
    static constexpr int NO_VEHICLE = -99;
    CAMPER_RECORD(QuestReward, scAmount, hcAmount, expAmount, vehicleId, vessikItemId)

    int scAmount = 0;
    int hcAmount = 0;
    int expAmount = 0;
    int vehicleId = NO_VEHICLE;
    // An item of the survival game to hand over; kept for the journal's page, not paid here.
    int vessikItemId = 0;
};

// A quest the game knows, with its reward records in order. Assets live under "Quests/".
class QuestDefinition final : public DataDefinition<QuestDefinition> {
    CAMPER_FIELDS(QuestDefinition, DataDefinition<QuestDefinition>, _questName, rewards)

public:
    const std::string& Name() const override { return _questName; }
    void SetName(std::string name) override { _questName = std::move(name); }
    const std::vector<QuestReward>& Rewards() const { return rewards; }
    void SetRewards(std::vector<QuestReward> value) { rewards = std::move(value); }

private:
    std::string _questName;
    std::vector<QuestReward> rewards;
};
