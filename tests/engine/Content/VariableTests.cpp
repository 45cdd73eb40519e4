/*
 * Checks the named variables that game code shares through Get. A variable comes from its content
 * file if there is one and otherwise starts at its type's default. It then stays the same object,
 * with its value and listeners, until Resources::Reset.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Content/Resources.h"
#include "engine/Content/Variable.h"
#include "tests/support/ContentFolder.h"

using namespace engine;

class VariableTest : public ContentFolderTest {};

TEST_F(VariableTest, VariablesComeFromContentOrStartAtTheTypesDefault) {
    Write("ScriptableVariables/ScriptableVariable_DayTime.json",
          R"({"$type": "FloatVariable", "_value": 0.25})");
    Write("ScriptableVariables/ScriptableVariable_Name.json",
          R"({"$type": "StringVariable", "_value": "Van"})");
    // The short name stands for the file ScriptableVariable_DayTime in the ScriptableVariables
    // folder.
    FloatVariable* dayTime = FloatVariable::Get("DayTime");
    ASSERT_NE(dayTime, nullptr);
    EXPECT_FLOAT_EQ(dayTime->Value(), 0.25f);
    EXPECT_EQ(FloatVariable::Get("DayTime"), dayTime);
    EXPECT_EQ(StringVariable::Get("Name")->Value(), "Van");

    IntVariable* made = IntVariable::Get("Coins");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Value(), 0);
    // A variable made without a file is kept too, so all callers share one value.
    EXPECT_EQ(IntVariable::Get("Coins"), made);
    EXPECT_FALSE(BoolVariable::Get("Lights")->Value());

    // One variable per name: asking for another value type is refused.
    EXPECT_EQ(BoolVariable::Get("DayTime"), nullptr);
    // The refused type is the only error: making Coins and Lights without files logged nothing.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(IntVariable::Get("Coins"), made);
}

TEST_F(VariableTest, ChangesArePublishedOnlyWhenTheValueChanges) {
    FloatVariable* dayTime = FloatVariable::Get("DayTime");
    std::vector<float> heard;
    dayTime->Changed.Add([&](const float& v) { heard.push_back(v); });
    dayTime->SetValue(0.5f);
    dayTime->SetValue(0.5f);
    dayTime->SetValue(0.75f);
    // Three sets but two entries, because the repeated 0.5 is no change.
    EXPECT_EQ(heard, (std::vector<float>{0.5f, 0.75f}));
    EXPECT_FLOAT_EQ(dayTime->Value(), 0.75f);

    StringVariable* name = StringVariable::Get("Name");
    int changes = 0;
    name->Changed.Add([&](const std::string&) { ++changes; });
    name->SetValue("");
    name->SetValue("Van");
    name->SetValue("Van");
    EXPECT_EQ(changes, 1);
}

TEST_F(VariableTest, ValuesBelongToTheRun) {
    IntVariable::Get("Coins")->SetValue(12);
    Resources::Reset();
    // Asked for again, since the pointer from before the reset must not be used; the new variable
    // starts at 0, not 12.
    EXPECT_EQ(IntVariable::Get("Coins")->Value(), 0);
}
