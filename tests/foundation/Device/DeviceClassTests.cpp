/*
 * Checks how device figures decide whether a device is low-spec, how a scene object hides on such
 * a device, and how a memory warning frees cached resources. The figures come from test overrides
 * or a settings resource and must be in place before the first IsLowSpec() call, because that call
 * fixes the answer for the run.
 */
#include <gtest/gtest.h>

#include "engine/Content/Resources.h"
#include "engine/Core/Ref.h"
#include "engine/Core/SceneObject.h"
#include "engine/Physics/PhysicsMaterial.h"
#include "engine/Services/DeviceInfo.h"
#include "foundation/Device/LowMemoryTracker.h"
#include "foundation/Device/LowSpecDetector.h"
#include "foundation/Device/LowSpecObject.h"
#include "tests/support/ContentFolder.h"

using engine::DeviceInfo;
using engine::DeviceValues;

class DeviceClassTest : public ContentFolderTest {};

TEST_F(DeviceClassTest, ThresholdsDecideOnceForTheRun) {
    struct Case {
        DeviceValues device;
        bool lowSpec;
    };
    // One figure at or under its limit is enough. The cases sit on the edges: 4 cores is low and 5
    // is not, 3999 MB of system memory is low and 4000 is not, 799 MB of graphics memory is low
    // and 800 is not.
    for (const Case& c : {Case{{4, 8000, 2000}, true}, Case{{8, 3999, 2000}, true}, Case{{8, 4000, 799}, true},
                          Case{{8, 4000, 800}, false}, Case{{5, 16000, 4096}, false}})
        EXPECT_EQ(LowSpecDetector::IsLowSpec(c.device), c.lowSpec) << c.device.processorCount << " cores, "
                                                                 << c.device.systemMemorySize << " MB";

    DeviceInfo::SetTestOverrides({8, 4000, 800});
    EXPECT_FALSE(LowSpecDetector::IsInitialized());
    EXPECT_FALSE(LowSpecDetector::IsLowSpec());
    DeviceInfo::SetTestOverrides({2, 1000, 100});
    // These figures alone would be low-spec, but an explicit Detect() does not replace the answer
    // already given.
    LowSpecDetector::Detect();
    EXPECT_FALSE(LowSpecDetector::IsLowSpec()) << "whatever the device reports later";
}

TEST_F(DeviceClassTest, HeadlessGraphicsMemoryComesFromTheSettingNotAZero) {
    // The override of -5 is passed over and the fallback of 1024 is used, which clears the limit
    // of 800. A graphics memory of 0 would have made the device low-spec.
    content.Resource("SOs/Settings/DeviceSettings", R"({"$type": "DeviceSettings", "processorCountOverride": 8,
        "systemMemoryOverride": 8000, "graphicsMemoryFallback": 1024, "graphicsMemoryOverride": -5})");
    EXPECT_FALSE(LowSpecDetector::IsLowSpec());
    EXPECT_EQ(DeviceInfo::GraphicsMemorySize(), 1024);
}

TEST_F(DeviceClassTest, ALowSpecObjectShowsForItsFirstSecondThenHides) {
    DeviceInfo::SetTestOverrides({2, 2000, 256});
    engine::SceneObject* tree = engine::SceneObject::Create("Tree");
    auto* marker = tree->AddComponent<LowSpecObject>();
    // The two steps lie on either side of one second: still shown at 0.9, hidden by 1.1.
    Simulate(0.9f);
    EXPECT_TRUE(tree->ActiveSelf());
    Simulate(0.2f);
    EXPECT_FALSE(tree->ActiveSelf());
    marker->Activate();
    EXPECT_FALSE(tree->ActiveSelf()) << "not on a low-spec device";
}

TEST_F(DeviceClassTest, TheMemoryWarningUnloadsWhatNothingHolds) {
    content.Resource("Physics/Ice", R"({"$type": "PhysicsMaterial"})");
    content.Resource("Physics/Mud", R"({"$type": "PhysicsMaterial"})");
    // The result is dropped, so nothing but the cache knows this material, whereas the Ref below
    // keeps Mud in use.
    engine::Resources::Load<engine::PhysicsMaterial>("Physics/Ice");
    engine::Ref<engine::PhysicsMaterial> mud(engine::Resources::Load<engine::PhysicsMaterial>("Physics/Mud"));
    engine::SceneObject::Create("Memory")->AddComponent<LowMemoryTracker>();
    engine::SceneObject::Create("Memory copy")->AddComponent<LowMemoryTracker>();
    Step();
    DeviceInfo::RaiseLowMemory();
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1) << "one tracker answers";
    EXPECT_TRUE(log.Contains("Cleaning up memory..", engine::LogLevel::Warning));
    EXPECT_FALSE(engine::Resources::IsCached("Physics/Ice"));
    EXPECT_TRUE(mud);
}
