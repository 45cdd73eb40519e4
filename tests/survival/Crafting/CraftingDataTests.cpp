/*
 * Checks the rules that crafting and fuel data keep for themselves, without a player or an
 * inventory. Values arrive through setters or JSON, and the tests read back what the data makes of
 * them: out-of-range counts and durations are bounded, repair costs follow the wear, and fuel
 * minutes are drawn from a limited range.
 */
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
#include "engine/Content/Resources.h"
#include "tests/support/ContentFolder.h"

namespace {

class CraftingDataTest : public ContentFolderTest {
protected:
    // A new asset for each test. Its blueprint is empty, so it can be neither crafted nor
    // dismantled until a test gives it one.
    std::unique_ptr<CraftingData> data = engine::DataAsset::CreateInstance<CraftingData>();
};

TEST_F(CraftingDataTest, CraftableAndDismantlableNeedABlueprintAndAPositiveShare) {
    EXPECT_FALSE(data->IsCraftable());
    EXPECT_FALSE(data->AllowDismantle());
    data->SetBlueprint({CraftRequirement(3, 1)});
    EXPECT_TRUE(data->IsCraftable());
    EXPECT_TRUE(data->AllowDismantle());
    data->SetCraftAmount(0);
    // A share as small as 0.01 already counts as nothing to gain from dismantling.
    data->SetDismantleEfficiency(0.01f);
    EXPECT_FALSE(data->IsCraftable());
    EXPECT_FALSE(data->AllowDismantle());
}

TEST_F(CraftingDataTest, ContentReadsEveryFieldAndAbsurdCountsAndDurationsAreBounded) {
    Write("Crafting/Planks.json", R"({"$type": "CraftingData", "_blueprint": [{"Item": 3, "Amount": 2},
        {"Item": 7, "Amount": 1}], "_craftAmount": 4, "_craftDuration": 2.5, "_craftLevel": 2,
        "_dismantleEfficiency": 0.5})");
    Write("Crafting/Absurd.json", R"({"$type": "CraftingData", "_blueprint": [{"Item": 3, "Amount": 1}],
        "_craftAmount": 2000000000, "_craftDuration": 1e30})");
    // Both ends are 30, so the draw is fixed and can be compared exactly below.
    Write("Fuel/Log.json", R"({"$type": "FuelData", "_fuel": [30, 30]})");
    auto* planks = engine::Resources::Load<CraftingData>("Crafting/Planks");
    ASSERT_NE(planks, nullptr);
    ASSERT_EQ(planks->Blueprint().size(), 2u);
    EXPECT_EQ(planks->Blueprint()[1].Item.Id(), 7);
    EXPECT_EQ(planks->Blueprint()[0].Amount, 2);
    EXPECT_EQ(planks->CraftAmount(), 4);
    EXPECT_FLOAT_EQ(planks->CraftDuration(), 2.5f);
    EXPECT_EQ(planks->CraftLevel(), 2);
    EXPECT_FLOAT_EQ(planks->DismantleEfficiency(), 0.5f);

    auto* absurd = engine::Resources::Load<CraftingData>("Crafting/Absurd");
    ASSERT_NE(absurd, nullptr);
    EXPECT_EQ(absurd->CraftAmount(), CraftingData::MAX_CRAFT_AMOUNT);
    EXPECT_FLOAT_EQ(absurd->CraftDuration(), CraftingData::MAX_CRAFT_DURATION);
    // Comparisons with NaN are false, so a plain clamp may let it through. The setter has to turn
    // it into 0.
    data->SetCraftDuration(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(data->CraftDuration(), 0.0f);

    auto* fuel = engine::Resources::Load<FuelData>("Fuel/Log");
    ASSERT_NE(fuel, nullptr);
    EXPECT_EQ(fuel->FuelEfficiency(), 30);
}

TEST_F(CraftingDataTest, RepairRequirementsScaleByWearRoundHalfToEvenAndNeverDropBelowOne) {
    // The share to pay is 1 - durability / 100. At 50, the amounts 3, 5 and 1 become 1.5, 2.5 and
    // 0.5, which round to 2, 2 and 0, and the last is raised to 1. Durability is held to 0 to 100,
    // so -20 costs the full price and 250 or infinity the least, while NaN counts as 0.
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
        // For 20 to 30, an even draw would miss the top in all 200 rounds only about five times in
        // a billion. The INT_MIN to INT_MAX case also asks that the width of the range does not
        // overflow.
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
