/*
 * Checks a torch whose interaction switches its fire on and off. Switching starts or stops the
 * listed particle system, drives the light through its effect and changes the prompt to name the
 * next action. The saved state is the fire itself, and loading it must bring flame and prompt back
 * too. Starting and stopping differ in reach: a start plays only the listed system, a stop also
 * ends its children.
 */
#include <gmock/gmock.h>

#include "character/Hazards/LightEffect.h"
#include "engine/Audio/AudioSource.h"
#include "engine/Core/SceneObject.h"
#include "engine/Physics/BoxCollider.h"
#include "engine/Rendering/Light.h"
#include "engine/Rendering/ParticleSystem.h"
#include "foundation/Audio/AudioEffect.h"
#include "survival/Interaction/SimpleInteractable.h"
#include "survival/WorldObjects/StandingLight.h"
#include "tests/support/EngineTest.h"
#include "tests/support/PointCharacter.h"
#include "tests/support/ReadFields.h"

using engine::SceneObject;

namespace {

// A torch with its light, sound and two flames (the second a child of the first), used by a player.
class StandingLightTest : public testing_support::EngineTest {
protected:
    // Builds a whole torch and points the fixture's members at its parts. A second call overwrites
    // them, so afterwards they refer to the newest torch only.
    StandingLight* MakeTorch() {
        SceneObject* torch = SceneObject::Create("Torch");
        // Kept inactive while it is put together, so that its components wake only once all of
        // them and their references are in place.
        torch->SetActive(false);
        torch->AddComponent<engine::BoxCollider>();
        interactable = torch->AddComponent<SimpleInteractable>();
        light = torch->AddComponent<engine::Light>();
        auto* lightEffect = torch->AddComponent<LightEffect>();
        lightEffect->SetLight(light);
        auto* source = torch->AddComponent<engine::AudioSource>();
        auto* audioEffect = torch->AddComponent<AudioEffect>();
        audioEffect->SetAudioSource(source);
        flame = SceneObject::Create("Flame", &torch->GetTransform())->AddComponent<engine::ParticleSystem>();
        sparks =
            SceneObject::Create("Sparks", &flame->GetTransform())->AddComponent<engine::ParticleSystem>();
        auto* standing = torch->AddComponent<StandingLight>();
        // Fills the component's fields by name, looking objects up from the torch, where an empty
        // object name is the torch itself. Only Flame is listed as a fire effect. Sparks is left
        // out on purpose, as the tests rely on it being reached just as Flame's child.
        testing_support::ReadFieldsIn(*standing,
                                      {{"_lightEffect", {{"object", ""}, {"component", "LightEffect"}}},
                                       {"_audioEffect", {{"object", ""}, {"component", "AudioEffect"}}},
                                       {"_fireFX", {{{"object", "Flame"}, {"component", "ParticleSystem"}}}}},
                                      *torch);
        torch->SetActive(true);
        Step();
        return standing;
    }

    SimpleInteractable* interactable = nullptr;
    engine::Light* light = nullptr;
    engine::ParticleSystem* flame = nullptr;
    engine::ParticleSystem* sparks = nullptr;
};

TEST_F(StandingLightTest, UseLightsAndPutsOutTheTorchAndThePromptNamesTheNextAction) {
    StandingLight* torch = MakeTorch();
    EXPECT_EQ(interactable->Description(), "Ignite Torch");
    SceneObject* body = SceneObject::Create("Player");
    auto* player = body->AddComponent<testing_support::PointCharacter>();
    Step();
    flame->Stop(true);  // both played on waking; the scene's effects are the torch's own business

    interactable->OnInteract(*player);
    EXPECT_TRUE(torch->FireEnabled());
    EXPECT_EQ(interactable->Description(), "Extinguish Torch");
    EXPECT_TRUE(flame->IsPlaying());
    EXPECT_FALSE(sparks->IsPlaying()) << "only the listed system starts";
    // The light's strength is checked after a simulated second, not at once, which gives its
    // effect time to raise it.
    Simulate(1.0f);
    EXPECT_GT(light->Intensity(), 0.0f);

    // Lighting the torch did not start the sparks, so they are started by hand. Otherwise the
    // check that putting it out stops them would prove nothing.
    sparks->Play();
    interactable->OnInteract(*player);
    EXPECT_FALSE(torch->FireEnabled());
    EXPECT_EQ(interactable->Description(), "Ignite Torch");
    EXPECT_FALSE(flame->IsPlaying());
    EXPECT_FALSE(sparks->IsPlaying()) << "stopping takes the children along";
}

TEST_F(StandingLightTest, ASavedLitTorchLoadsLit) {
    StandingLight* torch = MakeTorch();
    torch->EnableFire(true);
    std::unique_ptr<engine::SaveRecord> saved = torch->SaveMembers();

    // From here on the fixture's members belong to this second torch, so the prompt and flame
    // checked below are those of the loaded one.
    StandingLight* other = MakeTorch();
    other->LoadMembers(*saved);
    EXPECT_TRUE(other->FireEnabled());
    EXPECT_EQ(interactable->Description(), "Extinguish Torch");
    EXPECT_TRUE(flame->IsPlaying());
}

}  // namespace
