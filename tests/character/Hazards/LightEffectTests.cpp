/*
 * Checks how an effect drives the light it is given, by stepping frames and reading back the
 * weight, intensity, range and colour. The fixture leaves the effect stopped with a base intensity
 * of 2 and a base range of 4, and the tests play it from there. Step's default frame is 1/60 s, so
 * the frame counts below stand for spans of time.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "character/Hazards/LightEffect.h"
#include "engine/Core/SceneObject.h"
#include "tests/support/EngineTest.h"

namespace {

class LightEffectTest : public testing_support::EngineTest {
protected:
    // Stopping without a fade and running a frame puts the effect at rest before a test first
    // plays it.
    LightEffectTest() {
        engine::SceneObject* object = engine::SceneObject::Create("lamp");
        light = object->AddComponent<engine::Light>();
        effect = object->AddComponent<LightEffect>();
        effect->SetLight(light);
        effect->SetIntensity(2.0f);
        effect->SetRange(4.0f);
        effect->Stop(false);
        Step();
    }
    engine::Light* light = nullptr;
    LightEffect* effect = nullptr;
};

TEST_F(LightEffectTest, PlayedWithoutFadeItIsFullAtOnceAndStoppedItFadesThenSwitchesOff) {
    effect->Play(false);
    Step();
    EXPECT_TRUE(light->Enabled());
    EXPECT_FLOAT_EQ(light->Intensity(), 2.0f);
    EXPECT_FLOAT_EQ(light->Range(), 4.0f);
    effect->SetMultiplier(0.5f);
    Step();
    EXPECT_FLOAT_EQ(light->Intensity(), 1.0f);

    effect->Stop(true);
    Step(3);  // 0.05 s of the 0.1 s fade
    EXPECT_TRUE(effect->Enabled());
    EXPECT_NEAR(effect->Weight(), 0.5f, 1e-4f);
    // Seven frames since Stop make about 0.117 s, past the end of the 0.1 s fade.
    Step(4);
    EXPECT_FALSE(effect->Enabled());
    EXPECT_FALSE(light->Enabled());

    // Played with a fade, it climbs over the 0.5 s fade-in.
    effect->Play(true);
    // Fifteen frames are 0.25 s, half of the fade-in.
    Step(15);
    EXPECT_NEAR(effect->Weight(), 0.5f, 1e-4f);
}

TEST_F(LightEffectTest, AZeroFadeSwitchesAtOnceEvenInAPausedFrame) {
    effect->SetFadeDurations(0.0f, 0.0f);
    effect->Play(true);
    // With a frame and a fade both of length 0, progress taken as a plain quotient would be 0/0,
    // hence the NaN check below.
    Step(1, 0.0f);
    EXPECT_EQ(effect->Weight(), 1.0f);
    EXPECT_FALSE(std::isnan(light->Intensity()));
    effect->Stop(true);
    Step(1, 0.0f);
    EXPECT_EQ(effect->Weight(), 0.0f);
    EXPECT_FALSE(effect->Enabled());
}

TEST_F(LightEffectTest, APulseRisesToItsTopAtHalfItsDuration) {
    LightEffect::PulseSettings pulse;
    pulse.Enabled = true;
    pulse.Mode = LightEffect::PlayMode::Loop;
    pulse.Duration = 1.0f;
    pulse.IntensityAmplitude = 1.0f;
    pulse.RangeAmplitude = 0.5f;
    pulse.Color = engine::Color{0.0f, 0.0f, 1.0f, 1.0f};
    pulse.ColorWeight = 1.0f;
    effect->SetPulse(pulse);
    effect->Play(false);
    Step();
    EXPECT_NEAR(light->Intensity(), 2.0f, 1e-4f);  // the start of the wave
    Step(29);  // the frame whose timer stands at 0.5 s
    Step();
    // The amplitudes act as shares of the base values: 2 * (1 + 1) = 4 for intensity and 4 * (1 +
    // 0.5) = 6 for range.
    EXPECT_NEAR(light->Intensity(), 4.0f, 1e-3f);
    EXPECT_NEAR(light->Range(), 6.0f, 1e-3f);
    EXPECT_NEAR(light->GetColor().b, 1.0f, 1e-3f);
}

TEST_F(LightEffectTest, APulseOfDurationZeroRestartsEveryFrameAndOnceFadesOut) {
    LightEffect::PulseSettings pulse;
    pulse.Enabled = true;
    pulse.Mode = LightEffect::PlayMode::Loop;
    pulse.IntensityAmplitude = 1.0f;
    effect->SetPulse(pulse);
    effect->Play(false);
    for (int i = 0; i < 5; ++i) {
        Step();
        EXPECT_NEAR(light->Intensity(), 2.0f, 1e-4f) << i;  // never past the start of its 0.001 s wave
    }
    pulse.Mode = LightEffect::PlayMode::Once;
    effect->SetPulse(pulse);
    effect->Play(false);
    // A single tiny wave is over within this frame; the ten frames that follow, about 0.167 s,
    // outlast the 0.1 s fade-out.
    Step();
    EXPECT_FALSE(effect->IsOn());
    Step(10);
    EXPECT_FALSE(effect->Enabled());
}

}  // namespace
