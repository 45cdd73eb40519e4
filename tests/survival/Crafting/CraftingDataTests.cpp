#include <gmock/gmock.h>

#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "engine/Content/DataAsset.h"
#include "engine/Math/Random.h"
#include "survival/Inventory/CraftingData.h"
#include "survival/Inventory/FuelData.h"
#include "tests/support/EngineTest.h"

namespace {

class CraftingDataTest : public testing_support::EngineTest {
protected:
    std::unique_ptr<CraftingData> data = engine::DataAsset::CreateInstance<CraftingData>();
};

TEST_F(CraftingDataTest, CraftableAndDismantlableNeedABlueprintAndAPositiveShare) {
    EXPECT_FALSE(data->IsCraftable());
    EXPECT_FALSE(data->AllowDismantle());
    data->SetBlueprint({CraftRequirement(3, 1)});
    EXPECT_TRUE(data->IsCraftable());
    EXPECT_TRUE(data->AllowDismantle());
    data->SetCraftAmount(0);
    data->SetDismantleEfficiency(0.01f);
    EXPECT_FALSE(data->IsCraftable());
    EXPECT_FALSE(data->AllowDismantle());
}

TEST_F(CraftingDataTest, RepairRequirementsScaleByWearRoundHalfToEvenAndNeverDropBelowOne) {
    data->SetBlueprint({CraftRequirement(3, 3), CraftRequirement(4, 5), CraftRequirement(5, 1)});
    struct Case {
        float durability;
        std::vector<int> amounts;
    } cases[] = {
        {50, {2, 2, 1}},   {100, {1, 1, 1}}, {0, {3, 5, 1}},
        {-20, {3, 5, 1}},  {250, {1, 1, 1}}, {std::numeric_limits<float>::quiet_NaN(), {3, 5, 1}},
        {std::numeric_limits<float>::infinity(), {1, 1, 1}},
    };
    for (const Case& c : cases) {
        std::vector<CraftRequirement> requirements = data->CreateCraftRequirements(c.durability);
        ASSERT_EQ(requirements.size(), 3u);
        std::vector<int> amounts;
        for (size_t i = 0; i < requirements.size(); ++i) {
            EXPECT_EQ(requirements[i].Item.Id(), data->Blueprint()[i].Item.Id());
            amounts.push_back(requirements[i].Amount);
        }
        EXPECT_EQ(amounts, c.amounts) << "durability " << c.durability;
    }
    EXPECT_EQ(data->Blueprint()[0].Amount, 3) << "the blueprint itself is left alone";
}

TEST_F(CraftingDataTest, FuelEfficiencyStaysWithinOneToAThousandMinutes) {
    auto fuel = engine::DataAsset::CreateInstance<FuelData>();
    struct Case {
        engine::Vector2Int range;
        int low, high;
    } cases[] = {
        {{0, 0}, 1, 1},
        {{900, 1500}, 900, 1000},
        {{20, 30}, 20, 30},
        {{INT_MIN, INT_MAX}, 1, 1000},
    };
    for (const Case& c : cases) {
        fuel->SetFuel(c.range);
        bool sawHigh = false;
        for (int i = 0; i < 200; ++i) {
            const int minutes = fuel->FuelEfficiency();
            EXPECT_GE(minutes, c.low);
            EXPECT_LE(minutes, c.high);
            sawHigh |= minutes == c.high;
        }
        EXPECT_TRUE(sawHigh) << "the top of " << c.range.x << ".." << c.range.y << " is drawn";
    }
}

}  // namespace
