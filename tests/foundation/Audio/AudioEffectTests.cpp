/*
 * Checks how an audio effect drives the volume of its source: fading in and out, stopping at once,
 * and wobbling with noise. The fixture prepares everything on an inactive object, and activating
 * it starts the effect. Tests then advance by whole fixed steps and compare the source's volume
 * with the share of the fade that has passed.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/Content/Serialization.h"
#include "engine/Core/Time.h"
#include "engine/Math/Noise.h"
#include "foundation/Audio/AudioEffect.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using testing_support::EngineTest;

namespace {
// One fixed step per frame, in sixteenths of a second: a half-second fade is eight steps.
constexpr float DT = 0.0625f;
}  // namespace

// A campfire crackle at 0.8 with half-second fades.
class AudioEffectTest : public EngineTest {
protected:
    // The object stays inactive until the clip, the fields and the source are set, so the effect
    // cannot start half prepared. A step of 1/16 s is exact in binary, so fades end on a whole
    // step.
    void SetUp() override {
        Time::SetFixedDeltaTime(DT);
        crackle = AudioClip::Create("Crackle", 3.0f);
        object = SceneObject::Create("Campfire");
        object->SetActive(false);
        source = object->AddComponent<AudioSource>();
        source->SetClip(crackle.get());
        source->SetLoop(true);
        effect = object->AddComponent<AudioEffect>();
        Configure({{"_volume", 0.8}});
        effect->SetAudioSource(source);
    }
    // May be called again before activation: the noise test does so without `_volume` and still
    // expects 0.8.
    void Configure(const nlohmann::json& fields) {
        ReadContext context;
        effect->ReadFields(fields, context);
    }

    std::unique_ptr<AudioClip> crackle;
    SceneObject* object = nullptr;
    AudioSource* source = nullptr;
    AudioEffect* effect = nullptr;
};

TEST_F(AudioEffectTest, AnEffectThatStartsEnabledFadesInFromSilence) {
    object->SetActive(true);
    EXPECT_TRUE(source->IsPlaying());
    // Four of the eight fade steps give half the volume: 0.8 * 0.5 = 0.4.
    Step(4, DT);
    EXPECT_FLOAT_EQ(source->Volume(), 0.4f);
    Step(4, DT);
    EXPECT_FLOAT_EQ(source->Volume(), 0.8f);
    effect->SetVolumeMultiplier(0.5f);
    // The multiplier shows in the source's volume only after the next step.
    Step(1, DT);
    EXPECT_FLOAT_EQ(source->Volume(), 0.4f);
}

TEST_F(AudioEffectTest, StopWithoutAFadeSilencesAtOnceAndWithOneDisablesItselfWhenFaded) {
    object->SetActive(true);
    Step(8, DT);
    effect->Stop(false);
    EXPECT_FALSE(effect->Enabled());
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_FALSE(source->Enabled());

    effect->Play(false);
    EXPECT_TRUE(source->IsPlaying());
    Step(1, DT);
    EXPECT_FLOAT_EQ(source->Volume(), 0.8f) << "no fade-in asked for";
    effect->Stop();
    // One step before the end, an eighth of the volume is left, 0.8 / 8 = 0.1, and the effect must
    // still be running to finish the fade.
    Step(7, DT);
    EXPECT_TRUE(effect->Enabled());
    EXPECT_FLOAT_EQ(source->Volume(), 0.1f);
    Step(1, DT);
    EXPECT_FALSE(effect->Enabled());
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioEffectTest, NoiseWobblesTheVolumeAndASlowFadeInDoesNotEndTheEffect) {
    Configure(
        {{"_noise", {{"Enabled", true}, {"Intensity", 0.5}, {"Speed", 0.3}}}, {"_fadeInDuration", 1000.0}});
    object->SetActive(true);
    // Three steps of a 1000 s fade give a weight of just 0.0001875, which must not be taken for a
    // finished fade-out.
    Step(3, DT);
    EXPECT_TRUE(effect->Enabled());
    const float weight = effect->Weight();
    EXPECT_FLOAT_EQ(weight, 3 * DT / 1000.0f);
    // Sampled at the same game time as the last step. A Perlin value of 0.2 would give 0.1 after
    // the intensity, so a volume of 0.88 times the weight.
    const float noise = Noise::Perlin(Time::GameTime() * 0.3f, 0.0f) * 0.5f;
    EXPECT_FLOAT_EQ(source->Volume(), 0.8f * (1.0f + noise) * weight);
}
