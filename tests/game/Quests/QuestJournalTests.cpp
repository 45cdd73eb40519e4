/*
 * Follows a quest's change of state to the payments it causes. QuestService sets the state, the
 * QuestJournal in the scene reacts to it, and a PayRecorder lists the pay events raised for the
 * reward records. The quest comes from a JSON asset written by the fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Content/DataAsset.h"
#include "engine/Content/Resources.h"
#include "engine/Core/SceneObject.h"
#include "game/Quests/QuestDefinition.h"
#include "game/Quests/QuestJournal.h"
#include "game/Quests/QuestService.h"
#include "tests/game/PayRecorder.h"
#include "tests/support/ContentFolder.h"

using namespace engine;

class QuestJournalTest : public ContentFolderTest {
protected:
    void SetUp() override {
        // Written before the journal is created. The first record's vehicleId of -99 names no van,
        // the second names van 9, so both cases are covered.
        Write("Quests/Quest_Wood.json", R"({"$type": "QuestDefinition", "_id": 4, "_questName": "Wood",
            "rewards": [{"scAmount": 0, "hcAmount": 1, "expAmount": 50, "vehicleId": -99},
                        {"scAmount": 20, "hcAmount": 0, "expAmount": 0, "vehicleId": 9}]})");
        SceneObject::Create("Journal")->AddComponent<QuestJournal>();
    }
};

TEST_F(QuestJournalTest, ASuccessPaysEveryRecordInOrderAndNothingElsePays) {
    PayRecorder pay;
    ASSERT_TRUE(QuestService::SetState(4, QuestState::Active));
    EXPECT_TRUE(pay.lines.empty());
    ASSERT_TRUE(QuestService::SetState(4, QuestState::Successful));
    // Every amount is raised, zeros too; a van only where the record names one.
    EXPECT_EQ(pay.lines,
              (std::vector<std::string>{"OnEXPGiven(50)", "OnSCGiven(0)", "OnHCGiven(1)", "OnEXPGiven(0)",
                                        "OnSCGiven(20)", "OnHCGiven(0)", "OnVehicleGiven(9)"}));
    // The same state again sends no message, so nothing is paid twice.
    pay.lines.clear();
    // Repeating a state still returns true, so the result does not tell whether anything changed.
    EXPECT_TRUE(QuestService::SetState(4, QuestState::Successful));
    EXPECT_TRUE(pay.lines.empty());
    EXPECT_EQ(QuestService::GetState(4), QuestState::Successful);
}

TEST_F(QuestJournalTest, AFailedOrUnknownQuestPaysNothing) {
    PayRecorder pay;
    EXPECT_TRUE(QuestService::SetState(4, QuestState::Failed));
    // An unknown id is refused with false and one warning, and nothing is stored: its state still
    // reads Inactive.
    EXPECT_FALSE(QuestService::SetState(77, QuestState::Successful));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_EQ(QuestService::GetState(77), QuestState::Inactive);
    EXPECT_TRUE(pay.lines.empty());
}
