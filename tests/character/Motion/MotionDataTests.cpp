/*
 * Follows motion data from its profile to the motions that use it. A profile lists data per
 * movement state and may lean on a base profile; the handler looks data up by type for the current
 * state and tells its registered motions when the state, the preset or an override changes. Probe
 * motions record what they were told and which data they then held. Notification order matters
 * throughout, because a motion keeps the data it last picked until the handler speaks again. The
 * content tests load the same types from JSON, including files with bad values and looping
 * references.
 */
#include <gtest/gtest.h>

#include <memory>

#include "character/Motion/BasicBobMotionData.h"
#include "character/Motion/GeneralMotionData.h"
#include "character/Motion/NoiseMotionData.h"
#include "character/Motion/OffsetMotionData.h"
#include "character/Motion/SimpleBobMotionData.h"
#include "engine/Content/Instantiate.h"
#include "engine/Content/Resources.h"
#include "engine/Content/Template.h"
#include "tests/character/Motion/MotionRig.h"
#include "tests/support/ContentFolder.h"

using engine::LogLevel;
using engine::SceneObject;
using motion_testing::DataProbe;
using motion_testing::Head;
using State = MovementStateType;

namespace {

// The caller owns the result and has to keep it while a profile or handler refers to it, as those
// are given plain pointers.
template <class T>
std::unique_ptr<T> Make() {
    return engine::DataAsset::CreateInstance<T>();
}

// Keeps the order of the data and lets a null through, which the test of an empty slot depends on.
MotionProfile::StateData Entry(State state, std::initializer_list<MotionData*> data) {
    MotionProfile::StateData entry;
    entry.State = state;
    for (MotionData* d : data) entry.Data.emplace_back(d);
    return entry;
}

}  // namespace

// Each test gets new instances. The three offsets share one class and so one key, which means that
// only their addresses tell which one a motion was given.
class MotionDataTest : public ContentFolderTest {
protected:
    std::unique_ptr<MotionProfile> profile = Make<MotionProfile>();
    std::unique_ptr<BasicBobMotionData> idleBob = Make<BasicBobMotionData>();
    std::unique_ptr<SimpleBobMotionData> anyBob = Make<SimpleBobMotionData>();
    std::unique_ptr<OffsetMotionData> walkOffset = Make<OffsetMotionData>();
    std::unique_ptr<OffsetMotionData> runOffset = Make<OffsetMotionData>();
    std::unique_ptr<OffsetMotionData> aim = Make<OffsetMotionData>();
};

TEST_F(MotionDataTest, DataIsKeyedByItsInterfaceOrElseItsClass) {
    // Two different classes land on one key, so a motion that asks for IBobMotionData works with
    // either.
    EXPECT_EQ(MotionDataHandler::DataKeyOf(*idleBob), std::type_index(typeid(IBobMotionData)));
    EXPECT_EQ(MotionDataHandler::DataKeyOf(*anyBob), std::type_index(typeid(IBobMotionData)));
    EXPECT_EQ(MotionDataHandler::DataKeyOf(*aim), std::type_index(typeid(IOffsetMotionData)));
    EXPECT_EQ(MotionDataHandler::DataKeyOf(NoiseMotionData()), std::type_index(typeid(NoiseMotionData)));
    EXPECT_EQ(MotionDataHandler::DataKeyOf(GeneralMotionData()), std::type_index(typeid(GeneralMotionData)));
}

TEST_F(MotionDataTest, AStateWithoutDataFallsBackToStateNoneThroughTheBaseProfiles) {
    auto noise = Make<NoiseMotionData>();
    auto base = Make<MotionProfile>();
    // The base covers Run with noise only, so a Run lookup for bob data finds nothing there either
    // and has to go on to None.
    base->SetMotionData({Entry(State::Run, {noise.get()})});
    profile->SetBaseProfile(base.get());
    profile->SetMotionData({Entry(State::Idle, {idleBob.get()}), Entry(State::None, {anyBob.get()})});

    EXPECT_EQ(profile->GetData<IBobMotionData>(State::Idle), idleBob.get());
    EXPECT_EQ(profile->GetData<IBobMotionData>(State::Run), nullptr);  // the profile alone: no fallback
    // The profile has no Run entry of its own, so this comes from the base.
    EXPECT_EQ(profile->GetData<NoiseMotionData>(State::Run), noise.get());
    EXPECT_EQ(profile->GetData<NoiseMotionData>(State::Walk), nullptr);

    Head head = Head::Make(true, true, [](SceneObject&) {});
    head.handler->SetPreset(profile.get());
    head.handler->SetStateType(State::Run);
    // Two steps decide this: Run is tried in the profile and its base, and only when both have no
    // bob data is None tried.
    EXPECT_EQ(head.handler->GetData<IBobMotionData>(), anyBob.get());  // the None entry's
    EXPECT_EQ(head.handler->GetData<NoiseMotionData>(), noise.get());  // the base profile's
    head.handler->SetStateType(State::Idle);
    EXPECT_EQ(head.handler->GetData<IBobMotionData>(), idleBob.get());
    // The type of the pointer picks the key. No entry holds offset data, not even None, so the
    // lookup reports failure.
    IOffsetMotionData* none = nullptr;
    EXPECT_FALSE(head.handler->TryGetData(none));
}

TEST_F(MotionDataTest, MotionsAreToldOnPresetAndStateChangesButNotOnRegistration) {
    profile->SetMotionData({Entry(State::Walk, {walkOffset.get()}), Entry(State::Run, {runOffset.get()})});
    DataProbe<IOffsetMotionData>* offset = nullptr;
    Head head = Head::Make(true, true, [&](SceneObject& o) { offset = o.AddComponent<DataProbe<IOffsetMotionData>>(); });
    EXPECT_EQ(offset->notified, 0);

    // Told once here, with no profile yet and so no data. The two SetPreset calls below make it
    // three.
    head.handler->SetStateType(State::Walk);
    head.handler->SetPreset(profile.get());
    EXPECT_EQ(offset->Data(), walkOffset.get());
    head.handler->SetPreset(nullptr);  // keeps the profile, tells again
    EXPECT_EQ(offset->notified, 3);
    EXPECT_EQ(head.handler->Profile(), profile.get());
    head.handler->SetStateType(State::Run);
    EXPECT_EQ(offset->Data(), runOffset.get());
    // OnDataChanged only when the data is another one: null (no profile yet), walk, run.
    EXPECT_EQ(offset->changes, (std::vector<IOffsetMotionData*>{walkOffset.get(), runOffset.get()}));

    // Losing the data sends the springs home.
    offset->SetTargetPosition({1, 1, 1});
    // Idle has no entry and there is no None entry to fall back on, so the motion is left without
    // data.
    head.handler->SetStateType(State::Idle);
    EXPECT_EQ(offset->Data(), nullptr);
    EXPECT_EQ(offset->PositionSpring.TargetValue(), glm::vec3(0));
}

TEST_F(MotionDataTest, AnOverrideOutlastsStateAndPresetChangesUntilItsEntryGoes) {
    profile->SetMotionData({Entry(State::Walk, {walkOffset.get()}), Entry(State::Run, {runOffset.get()})});
    DataProbe<IOffsetMotionData>* offset = nullptr;
    DataProbe<IBobMotionData>* bob = nullptr;
    Head head = Head::Make(true, true, [&](SceneObject& o) {
        offset = o.AddComponent<DataProbe<IOffsetMotionData>>();
        bob = o.AddComponent<DataProbe<IBobMotionData>>();
    });
    // Bob is told here, by the Walk change, and by the Run change and second preset further down,
    // which makes the four counted below. Overriding the offset doesn't add to its count.
    head.handler->SetPreset(profile.get());
    head.handler->SetStateType(State::Walk);

    head.handler->SetDataOverride<IOffsetMotionData>(aim.get());
    EXPECT_EQ(offset->Data(), aim.get());
    // Taken after the override, which itself tells the motion, so that only later calls could
    // raise it.
    const int told = offset->notified;
    head.handler->SetStateType(State::Run);
    head.handler->SetPreset(profile.get());
    EXPECT_EQ(offset->notified, told);  // not told at all
    EXPECT_EQ(offset->Data(), aim.get());
    EXPECT_EQ(bob->notified, 4);        // the other entries are

    // By the data's own key; clearing hands the profile's data back.
    head.handler->SetDataOverride(aim.get(), false);
    // The state moved to Run while the override was in place, so clearing it gives Run's data and
    // not the Walk data held before.
    EXPECT_EQ(offset->Data(), runOffset.get());
    head.handler->SetDataOverride(aim.get(), true);
    EXPECT_EQ(offset->Data(), aim.get());

    // The last motion of a key takes its override with it; one registered later starts without.
    offset->SetEnabled(false);
    offset->SetEnabled(true);
    // The state is Run already, but setting it again still tells the motions. That is needed here,
    // as registering alone doesn't hand over data.
    head.handler->SetStateType(State::Run);
    EXPECT_EQ(offset->Data(), runOffset.get());

    // Data that is destroyed reads as none: the override, and the motion's data, fall away with it.
    auto scope = Make<OffsetMotionData>();
    head.handler->SetDataOverride(scope.get(), true);
    EXPECT_EQ(offset->Data(), scope.get());
    scope.reset();
    // The motion doesn't move on to the profile's data by itself; it reads null, while the
    // handler's own lookup already finds Run's data.
    EXPECT_EQ(offset->Data(), nullptr);
    EXPECT_EQ(head.handler->GetData<IOffsetMotionData>(), runOffset.get());

    // Overriding a key nobody registered does nothing.
    auto noise = Make<NoiseMotionData>();
    // No motion in this rig asks for noise data, so there is no entry to hold the override.
    head.handler->SetDataOverride(noise.get(), true);
    EXPECT_EQ(head.handler->GetData<NoiseMotionData>(), nullptr);
}

TEST_F(MotionDataTest, TheHandlerHandsItsProfileToTheMotionsRegisteredByItsStart) {
    profile->SetMotionData({Entry(State::None, {anyBob.get()})});
    DataProbe<IBobMotionData>* bob = nullptr;
    // The preset is set before the motion exists, so no notification can reach it at that point.
    Head::Make(true, true, [&](SceneObject& o) {
        o.GetComponent<MotionDataHandler>()->SetPreset(profile.get());  // as the editor sets it
        bob = o.AddComponent<DataProbe<IBobMotionData>>();
    });
    EXPECT_EQ(bob->Data(), nullptr);
    // The first frame runs the handler's start, which passes the profile on to the motions
    // registered by then.
    Step();
    EXPECT_EQ(bob->Data(), anyBob.get());
    // Disabled and enabled again, the motion keeps its data until the handler next speaks.
    bob->SetEnabled(false);
    bob->SetEnabled(true);
    EXPECT_EQ(bob->Data(), anyBob.get());
}

TEST_F(MotionDataTest, ADataMotionWithoutAHandlerSaysSoOnce) {
    DataProbe<IBobMotionData>* bob = nullptr;
    // The second flag leaves the data handler out of the rig.
    Head::Make(true, false, [&](SceneObject& o) { bob = o.AddComponent<DataProbe<IBobMotionData>>(); });
    // Enabling again gives the motion a second chance to complain, and the two frames give it
    // more; the count must still be one.
    bob->SetEnabled(false);
    bob->SetEnabled(true);
    Step(2);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("No motion data handler found", LogLevel::Error));
    EXPECT_EQ(bob->Data(), nullptr);
}

TEST_F(MotionDataTest, AnEmptyDataSlotLeavesTheProfileWithThePartBuiltBeforeIt) {
    // The null follows valid Walk data, so the test shows what becomes of the entry it is in as
    // well as of the one after it.
    profile->SetMotionData({Entry(State::Idle, {idleBob.get()}), Entry(State::Walk, {walkOffset.get(), nullptr}),
                            Entry(State::Run, {runOffset.get()})});
    EXPECT_EQ(profile->GetData<IBobMotionData>(State::Idle), idleBob.get());
    // The whole Walk entry is lost, including the offset listed before the null, and so is Run
    // behind it. Idle was finished earlier and stays.
    EXPECT_EQ(profile->GetData<IOffsetMotionData>(State::Walk), nullptr);
    EXPECT_EQ(profile->GetData<IOffsetMotionData>(State::Run), nullptr);
    // Three lookups, one error: the lookups after the failure use what was built and don't try
    // again.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("Walk", LogLevel::Error));
}

TEST_F(MotionDataTest, ProfilesAndDataLoadFromContent) {
    // The files refer to each other by path without the extension. State 0 in them is None and 2
    // is Walk, and bob type 1 is TimeBased.
    Write("Motion/Walk.json", R"({"$type": "BasicBobMotionData", "_bobType": 1, "_bobSpeed": 2,
        "_positionSpring": {"Damping": 5, "Stiffness": 50}, "_positionStepForce": {"Force": [0, -1, 0], "Duration": 0.2}})");
    Write("Motion/Any.json", R"({"$type": "SimpleBobMotionData", "_positionAmplitude": [1, 2, 3]})");
    Write("Motion/Base.json", R"({"$type": "MotionProfile", "_motionData": [{"State": 0, "Data": ["Motion/Any"]}]})");
    Write("Motion/Head.json", R"({"$type": "MotionProfile", "_baseProfile": "Motion/Base",
        "_motionData": [{"State": 2, "Data": ["Motion/Walk"]}]})");

    auto* head = engine::Resources::Load<MotionProfile>("Motion/Head");
    ASSERT_NE(head, nullptr);
    auto* walk = head->GetData<IBobMotionData>(State::Walk);
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(walk->BobType(), BobMode::TimeBased);
    EXPECT_EQ(walk->BobSpeed(), 2.0f);
    EXPECT_EQ(walk->PositionSettings().Damping, 5.0f);
    EXPECT_EQ(walk->PositionSettings().Mass, 1.0f);  // fields a file leaves out keep their defaults
    EXPECT_EQ(walk->PositionStepForce().Force, glm::vec3(0, -1, 0));
    // The file gives only the position step force, so the rotation one keeps its default duration.
    EXPECT_EQ(walk->RotationStepForce().Duration, 0.125f);
    auto* any = head->GetData<IBobMotionData>(State::None);
    ASSERT_NE(any, nullptr);
    EXPECT_EQ(any->PositionAmplitude(), glm::vec3(1, 2, 3));
    EXPECT_EQ(any->PositionSettings(), SpringSettings::Default());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(MotionDataTest, BadMotionContentIsRefusedWithALineNamingTheFile) {
    // A bob mode outside the enumeration and spring values beyond a float keep the defaults.
    Write("Motion/Odd.json", R"({"$type": "BasicBobMotionData", "_bobType": 7, "_positionSpring": {"Speed": 1e39},
        "_rotationSpring": {"Damping": 3, "Mass": 0}})");
    Write("Motion/Loud.json", R"({"$type": "SimpleBobMotionData", "_bobType": -1})");
    // A state far outside the enumeration must not size the cache, and a loop of base profiles must end.
    Write("Motion/Huge.json", R"({"$type": "MotionProfile", "_baseProfile": "Motion/Loop",
        "_motionData": [{"State": 2000000000, "Data": ["Motion/Loud"]}, {"State": 1, "Data": ["Motion/Odd"]}]})");
    Write("Motion/Loop.json", R"({"$type": "MotionProfile", "_baseProfile": "Motion/Huge"})");

    auto* odd = engine::Resources::Load<BasicBobMotionData>("Motion/Odd");
    auto* loud = engine::Resources::Load<SimpleBobMotionData>("Motion/Loud");
    ASSERT_NE(odd, nullptr);
    ASSERT_NE(loud, nullptr);
    EXPECT_EQ(odd->BobType(), BobMode::StepCycleBased);
    EXPECT_EQ(loud->BobType(), BobMode::StepCycleBased);
    // 1e39 is above the largest float, about 3.4e38. Only this field falls back to its default.
    EXPECT_EQ(odd->PositionSettings().Speed, 1.0f);
    // Damping 3 would be fine alone, but the zero mass makes the whole record fall back, so it is
    // dropped too.
    EXPECT_EQ(odd->RotationSettings(), SpringSettings::Default());  // refused whole
    EXPECT_TRUE(log.Contains("Motion/Odd.json: field '_rotationSpring'"));
    EXPECT_TRUE(log.Contains("Motion/Odd.json: field '_bobType'"));
    EXPECT_TRUE(log.Contains("Motion/Loud.json: field '_bobType'"));

    auto* huge = engine::Resources::Load<MotionProfile>("Motion/Huge");
    ASSERT_NE(huge, nullptr);
    // Loading may have logged lines of its own; the count below is to cover the lookups only.
    log.Clear();
    // The entry with the huge state is skipped and the next one still counts, unlike an empty
    // slot, which ends the build.
    EXPECT_EQ(huge->GetData<IBobMotionData>(State::Idle), odd);
    // Nothing holds noise data, so this lookup follows the base profiles from Huge to Loop and
    // back to Huge, and has to stop there.
    EXPECT_EQ(huge->GetData<NoiseMotionData>(State::Idle), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("no movement state 2000000000", LogLevel::Error));
}

TEST_F(MotionDataTest, ARigFromContentRefusesAMixModeItDoesNotKnow) {
    Write("Motion/Head.json", R"({"$type": "MotionProfile"})");
    Write("Rigs/Head.json", R"({"$type": "Template", "root": {"name": "Head", "components": [
        {"$type": "MotionMixer", "_mixMode": 9, "_targetTransform": {"object": ""}},
        {"$type": "MotionDataHandler", "_profile": "Motion/Head"}]}})");
    SceneObject* rig = engine::Instantiate(*engine::Resources::Load<engine::Template>("Rigs/Head"));
    Step();
    // The refused value 9 leaves the mixer on its default mode, and the rest of the component is
    // still read.
    EXPECT_EQ(rig->GetComponent<MotionMixer>()->GetMixMode(), MotionMixer::MixMode::FixedLerp);
    EXPECT_EQ(rig->GetComponent<MotionMixer>()->TargetTransform(), &rig->GetTransform());
    // Loading the same path again gives the same object, so comparing addresses is enough.
    EXPECT_EQ(rig->GetComponent<MotionDataHandler>()->Profile(), engine::Resources::Load<MotionProfile>("Motion/Head"));
    // Errors and warnings are added up, so the refusal may be logged at either level but must be
    // the only such line.
    EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("Rigs/Head.json: field '_mixMode'"));
}

namespace {
// As the look motion takes its sway out of the general data.
class LookProbe : public DataProbe<SwayMotionData> {
protected:
    // Replaces the lookup by the motion's own data type: it fetches the general data and returns a
    // pointer to a record inside it. That record lives only as long as the general data does. Null
    // when the handler has none, so the motion then simply has no data.
    SwayMotionData* GetDataFromPreset(IMotionDataHandler& handler) override {
        GeneralMotionData* general = handler.GetData<GeneralMotionData>();
        return general ? &general->Look() : nullptr;
    }
};
}  // namespace

TEST_F(MotionDataTest, AMotionMayPickARecordOutOfItsData) {
    auto general = Make<GeneralMotionData>();
    profile->SetMotionData({Entry(State::None, {general.get()})});
    LookProbe* look = nullptr;
    Head head = Head::Make(true, true, [&](SceneObject& o) { look = o.AddComponent<LookProbe>(); });
    head.handler->SetPreset(profile.get());
    // The same address, not just equal values: the motion works on the record inside the general
    // data and not on a copy.
    EXPECT_EQ(look->Data(), &general->Look());
    EXPECT_EQ(look->Data()->MaxSwayLength(), 10.0f);
}
