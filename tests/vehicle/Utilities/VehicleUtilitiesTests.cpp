/*
 * Checks the small vehicle helpers one by one: child lookup, wheel slide particles, exhaust
 * gathering, and the settings assets with their defaults. The first group builds its object trees
 * in memory, while the settings test writes JSON assets into a content folder and loads them.
 * Where a helper gathers objects on activation, the tree is built under an inactive parent and
 * switched on last.
 */
#include <gtest/gtest.h>

#include "engine/Core/SceneObject.h"
#include "engine/Rendering/ParticleSystem.h"
#include "tests/support/ContentFolder.h"
#include "tests/support/EngineTest.h"
#include "vehicle/AddOns/Veltrum_Exhaust.h"
#include "vehicle/AddOns/Veltrum_Exhausts.h"
#include "vehicle/AddOns/Veltrum_OtherAddons.h"
#include "vehicle/Controller/Veltrum_CarController.h"
#include "vehicle/Settings/Veltrum_GroundMaterials.h"
#include "vehicle/Settings/Veltrum_Settings.h"
#include "vehicle/Utilities/Veltrum_TryGetComponentInChildren.h"
#include "vehicle/Utilities/Veltrum_WheelSlipParticles.h"

using namespace engine;

class VehicleUtilitiesTest : public testing_support::EngineTest {
protected:
    // Children are parented in the order of the calls, which gives the sibling order that the
    // lookup test relies on.
    static SceneObject* Child(SceneObject* parent, const char* name) {
        SceneObject* child = SceneObject::Create(name);
        child->GetTransform().SetParent(&parent->GetTransform());
        return child;
    }
};

TEST_F(VehicleUtilitiesTest, TheChildLookupSearchesDirectChildrenInOrderOnly) {
    SceneObject* root = SceneObject::Create("root");
    SceneObject* first = Child(root, "first");
    SceneObject* second = Child(root, "second");
    // A search that went deeper than one level would find this one, so the null result shows that
    // it stops at direct children.
    Child(first, "grandchild")->AddComponent<Veltrum_Exhaust>();
    EXPECT_EQ(Veltrum_TryGetComponentInChildren::Get<Veltrum_Exhaust>(root->GetTransform()), nullptr);
    // Placed on the second child, so the lookup has to pass over a child without a match.
    auto* direct = second->AddComponent<Veltrum_Exhaust>();
    EXPECT_EQ(Veltrum_TryGetComponentInChildren::Get<Veltrum_Exhaust>(root->GetTransform()), direct);
}

TEST_F(VehicleUtilitiesTest, WheelSlideEmissionFollowsTheVolumeWithinItsRange) {
    SceneObject* wheel = SceneObject::Create("Wheel FL");
    auto* particles = wheel->AddComponent<ParticleSystem>();
    auto* slide = wheel->AddComponent<Veltrum_WheelSlipParticles>();
    // The rate runs from 2.5 to 25 as the volume goes from 0 to 1: 0.5 gives 2.5 + 0.5 * 22.5 =
    // 13.75. Volumes outside that range are clamped, so 2 acts as 1 and -1 acts as 0.
    const std::pair<float, float> cases[] = {{2.0f, 25.0f}, {-1.0f, 2.5f}, {0.5f, 13.75f}, {0.0f, 2.5f}};
    for (const auto& [volume, rate] : cases) {
        SCOPED_TRACE(volume);
        slide->Emit(true, volume);
        EXPECT_TRUE(particles->EmissionEnabled());
        EXPECT_FLOAT_EQ(particles->RateOverTime(), rate);
    }
    slide->Emit(false);
    EXPECT_FALSE(particles->EmissionEnabled());
    // The last case left the rate at 2.5, so switching off writes it too; 13.75 is the rate for a
    // volume of 0.5.
    EXPECT_FLOAT_EQ(particles->RateOverTime(), 13.75f);

    // A wheel template without particles is named, and nothing else happens.
    auto* bare = SceneObject::Create("Wheel RR")->AddComponent<Veltrum_WheelSlipParticles>();
    bare->Emit(true);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("Wheel RR"));
}

TEST_F(VehicleUtilitiesTest, ExhaustsAreGatheredUnderTheCarOrUnderThemselvesInactiveOnesToo) {
    SceneObject* van = SceneObject::Create("Van");
    // Nothing wakes until the whole tree stands, so the gathering sees both pipes.
    van->SetActive(false);
    van->AddComponent<Veltrum_CarController>();
    SceneObject* addOns = Child(van, "AddOns");
    addOns->AddComponent<Veltrum_OtherAddons>();
    auto* exhausts = addOns->AddComponent<Veltrum_Exhausts>();
    auto* own = Child(addOns, "Pipe")->AddComponent<Veltrum_Exhaust>();
    SceneObject* rear = Child(van, "Rear Pipe");
    // This pipe stays inactive even after the van is switched on, so counting it proves that
    // inactive exhausts are included.
    rear->SetActive(false);
    rear->AddComponent<Veltrum_Exhaust>();
    van->SetActive(true);
    EXPECT_EQ(addOns->GetComponent<Veltrum_OtherAddons>()->Exhausts(), exhausts);
    // Gathered from the car down: the pipe under the add-ons and the rear pipe beside them.
    EXPECT_EQ(exhausts->Exhaust().size(), 2u);
    // Searches only below the exhausts object itself, so the rear pipe is left out.
    EXPECT_EQ(exhausts->GetAllExhausts(), std::vector<Veltrum_Exhaust*>{own});
}

class VehicleSettingsTest : public ContentFolderTest {};

TEST_F(VehicleSettingsTest, SettingsFallBackToDefaultsAndGroundParticlesGetTheirSlideScript) {
    // No settings in this content: one asset with the defaults, the same on every call.
    Veltrum_Settings& settings = Veltrum_Settings::Instance();
    EXPECT_EQ(&Veltrum_Settings::Instance(), &settings);
    EXPECT_EQ(settings.transmissionType, Veltrum_Settings::TransmissionType::Automatic);

    // Both files must exist before Instance() is called below. The dust template has particles but
    // no slide script, which is the case the check has to mend.
    Write("Effects/Dust.json", R"({"$type": "Template", "root": {"name": "Dust",
        "components": [{"$type": "ParticleSystem"}]}})");
    Write("Veltrum_GroundMaterials.json", R"({"$type": "Veltrum_GroundMaterials",
        "frictions": [{"groundParticles": "Effects/Dust"}, {"slip": 0.4}]})");
    Veltrum_GroundMaterials* materials = Veltrum_GroundMaterials::Instance();
    ASSERT_NE(materials, nullptr);
    ASSERT_EQ(materials->frictions.size(), 2u);
    EXPECT_FLOAT_EQ(materials->frictions[1].slip, 0.4f);
    // The JSON entry gives only slip, so this field keeps its default.
    EXPECT_FLOAT_EQ(materials->frictions[1].forwardStiffness, 1.0f);
    materials->CheckWheelMoldpiecesForMissingScript();
    // The second pass must recognise the script added by the first, or the template would carry
    // two. The second friction has no particles and must be passed over.
    materials->CheckWheelMoldpiecesForMissingScript();
    SceneObject* dust = materials->frictions[0].groundParticles->Root();
    EXPECT_EQ(dust->GetComponents<Veltrum_WheelSlipParticles>().size(), 1u);
}
