/*
 * Checks how a day fraction, with 0 as midnight and 0.5 as noon, drives the sun and moon, the
 * ambience volumes, the fog and ambient colours and the reflection probe. The fixture builds an
 * inactive sky, reads its fields from JSON and activates it, at which point the controllers look
 * for a clock and subscribe to it. Several tests skip the clock and pass a fraction straight to
 * UpdateCycle or UpdateVolume. The last two use clocks, to check hourly probe captures and which
 * clock the controllers listen to.
 */
#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include "engine/Audio/AudioSource.h"
#include "engine/Core/SceneObject.h"
#include "engine/Rendering/Light.h"
#include "engine/Rendering/ReflectionProbe.h"
#include "engine/Rendering/RenderBackend.h"
#include "engine/Rendering/RenderSettings.h"
#include "survival/DayNight/AmbienceController.h"
#include "survival/DayNight/DayNightCycleController.h"
#include "survival/Vessik/World/TimeManager.h"
#include "survival/Vessik/World/World.h"
#include "tests/support/EngineTest.h"
#include "tests/support/ReadFields.h"

using engine::Light;
using engine::LightShadows;
using engine::SceneObject;

namespace {

// A clock that is no engine object, moved by hand.
class HandClock final : public ITimeManager {
public:
    // The value is stored before the event is raised, so a handler that asks for DayTime gets the
    // same number it was passed.
    void Move(float dayTime) {
        _dayTime = dayTime;
        DayTimeChanged.Raise(dayTime);
    }
    // The calendar values are fixed, so a listener can learn of a change only through
    // DayTimeChanged and DayTime.
    int32_t Day() const override { return 0; }
    int32_t Hour() const override { return 0; }
    int32_t Minute() const override { return 0; }
    int32_t Second() const override { return 0; }
    int32_t TotalMinutes() const override { return 0; }
    int32_t TotalHours() const override { return 0; }
    float DayTime() const override { return _dayTime; }
    ::TimeOfDay TimeOfDay() const override { return ::TimeOfDay::Night; }
    float DayTimeIncrementPerSecond() const override { return 0.0f; }
    void SetDayTimeIncrementPerSecond(float) override {}

private:
    float _dayTime = 0.0f;
};

// A sky of a sun, a moon and a probe under one controller, and two ambience loops under another,
// all wired as a scene file wires them; built inactive, woken by Wake().
class DayNightTest : public testing_support::EngineTest {
protected:
    // The children are created before the fields are read because the JSON refers to them by name.
    // The object stays inactive so that the controllers do not wake half wired.
    void Build(const nlohmann::json& extra = nlohmann::json::object()) {
        root = SceneObject::Create("Sky");
        root->SetActive(false);
        sun = SceneObject::Create("Sun", &root->GetTransform())->AddComponent<Light>();
        moon = SceneObject::Create("Moon", &root->GetTransform())->AddComponent<Light>();
        probe = SceneObject::Create("Probe", &root->GetTransform())->AddComponent<engine::ReflectionProbe>();
        day = SceneObject::Create("Day", &root->GetTransform())->AddComponent<engine::AudioSource>();
        night = SceneObject::Create("Night", &root->GetTransform())->AddComponent<engine::AudioSource>();
        cycle = root->AddComponent<DayNightCycleController>();
        // The sun's intensity is the curve's value times 2: the curve rises from 0 at midnight to
        // 1 at noon and falls back to 0.
        nlohmann::json fields = {
            {"_light",
             {{"SunLight", {{"object", "Sun"}, {"component", "Light"}}},
              {"MoonLight", {{"object", "Moon"}, {"component", "Light"}}},
              {"SunLightCycle", {{"Intensity", 2.0}, {"IntensityCurve", {{0, 0}, {0.5, 1}, {1, 0}}}}}}},
            {"_reflection", {{"ReflectionProbe", {{"object", "Probe"}, {"component", "ReflectionProbe"}}}}}};
        // The update replaces whole top-level entries and does not merge inside them. Passing
        // "_light" would therefore drop all the default lights, while "_ambient" is simply added.
        fields.update(extra);
        Read(*cycle, fields);
        ambience = root->AddComponent<AmbienceController>();
        Read(*ambience, {{"_dayAudioSrc", {{"object", "Day"}, {"component", "AudioSource"}}},
                         {"_nightAudioSrc", {{"object", "Night"}, {"component", "AudioSource"}}}});
    }
    void Wake() { root->SetActive(true); }
    void Read(engine::Object& object, const nlohmann::json& json) {
        // Names in the JSON are looked up from root, so only objects of this sky can be referred
        // to.
        testing_support::ReadFieldsIn(object, json, *root);
    }

    SceneObject* root = nullptr;
    Light *sun = nullptr, *moon = nullptr;
    engine::ReflectionProbe* probe = nullptr;
    engine::AudioSource *day = nullptr, *night = nullptr;
    DayNightCycleController* cycle = nullptr;
    AmbienceController* ambience = nullptr;
};

TEST_F(DayNightTest, SunAndMoonTakeTurnsAcrossTheSky) {
    Build();
    Wake();
    // Waking alone registers the sun with the render settings; no cycle update has been asked for
    // yet.
    EXPECT_EQ(engine::RenderSettings::Sun(), sun);
    struct Case {
        float t;
        bool sunOn, moonOn;
        LightShadows moonShadows;
    };
    // Around dawn and dusk both lights are on, but the moon casts shadows only once the sun is
    // off. At 0.76 the sun is still on and the moon has none; at 0.77 the sun has gone and the
    // moon's are soft.
    for (const Case& c :
         {Case{0.22f, true, true, LightShadows::None}, Case{0.5f, true, false, LightShadows::None},
          Case{0.76f, true, true, LightShadows::None}, Case{0.77f, false, true, LightShadows::Soft},
          Case{0.0f, false, true, LightShadows::Soft}}) {
        SCOPED_TRACE(c.t);
        cycle->UpdateCycle(c.t);
        EXPECT_EQ(sun->Enabled(), c.sunOn);
        EXPECT_EQ(moon->Enabled(), c.moonOn);
        EXPECT_EQ(moon->Shadows(), c.moonShadows);
    }
    cycle->UpdateCycle(0.5f);
    // Angles read back from a rotation lose precision near 90 degrees, hence the wider tolerance.
    EXPECT_NEAR(sun->GetTransform().EulerAngles().x, 90.0f, 0.05f);
    EXPECT_FLOAT_EQ(sun->Intensity(), 2.0f);
    cycle->UpdateCycle(0.25f);
    // At 0.25 the curve is halfway up, so 0.5 x 2 gives 1.
    EXPECT_NEAR(sun->Intensity(), 1.0f, 1e-4f);
    // The sun's path points its forward axis down at noon, level at the horizon.
    EXPECT_NEAR(sun->GetTransform().Forward().y, 0.0f, 1e-4f);
}

TEST_F(DayNightTest, AmbienceVolumesFollowTheHour) {
    struct Case {
        float t, dayVolume, nightVolume;
    };
    // The day volumes lie on a line from 0 at midnight to 0.7 at noon, so 0.875 gives 0.7 x 0.25 =
    // 0.175. The night volumes fall from 0.7 to 0 within a quarter of a day of midnight, so 0.875,
    // an eighth away, gives 0.35.
    for (const Case& c : {Case{0.25f, 0.35f, 0.0f}, Case{0.0f, 0.0f, 0.7f}, Case{0.5f, 0.7f, 0.0f},
                          Case{0.875f, 0.175f, 0.35f}}) {
        SCOPED_TRACE(c.t);
        // A new sky for each case, so that no volume carries over from the one before.
        Build();
        Wake();
        ambience->UpdateVolume(c.t);
        EXPECT_NEAR(day->Volume(), c.dayVolume, 1e-5f);
        EXPECT_NEAR(night->Volume(), c.nightVolume, 1e-5f);
    }
}

// A gradient key is a position followed by red, green and blue. The fog goes from black at 0 to
// white at 1, so noon gives 0.5; both sky keys are pure blue, so its blue stays 1.
TEST_F(DayNightTest, GradientsSetTheFogAndAmbientColoursAndBadOnesAreRefused) {
    Build({{"_ambient",
            {{"FogColor", {{"colors", {{0, 0, 0, 0}, {1, 1, 1, 1}}}}},
             {"AmbientSkyLight", {{"colors", {{0, 0, 0, 1}, {1, 0, 0, 1}}}, {"fixed", true}}}}}});
    Wake();
    cycle->UpdateCycle(0.5f);
    EXPECT_NEAR(engine::RenderSettings::FogColor().r, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(engine::RenderSettings::AmbientSkyColor().b, 1.0f);
    EXPECT_TRUE(log.Entries().empty());

    // Nine keys at even steps from 0 to 1, each well formed, so only their number can be the
    // reason for a refusal.
    nlohmann::json many = nlohmann::json::array();
    for (int i = 0; i < 9; ++i) many.push_back({i / 8.0, 1, 1, 1});
    // The other two are a key with three numbers instead of four, and an array where an object is
    // expected.
    for (const nlohmann::json& bad : {nlohmann::json{{"colors", many}},
                                      nlohmann::json{{"colors", {{0, 1, 1}}}}, nlohmann::json::array()}) {
        // Cleared for each input, so the count below is exactly one message per refused gradient.
        log.Clear();
        Read(*cycle, {{"_ambient", {{"FogColor", bad}}}});
        EXPECT_EQ(log.Entries().size(), 1u) << bad.dump();
    }
}

TEST_F(DayNightTest, TheProbeIsCapturedOnWakingAndEveryHourAndTheNullRendererTakesIt) {
    Build();
    engine::NullRenderBackend renderer;
    runtime->SetRenderBackend(&renderer);
    auto* clock = SceneObject::Create("Clock")->AddComponent<TimeManager>();
    // Lets the clock run a frame before the sky wakes and looks for it.
    Step();
    Wake();
    EXPECT_EQ(probe->RenderRequests(), 2);  // created, then enabled
    const int last = probe->RenderProbe();
    // A request is only queued; it counts as finished once a frame has been rendered.
    EXPECT_FALSE(probe->IsFinishedRendering(last));
    Step();
    EXPECT_TRUE(probe->IsFinishedRendering(last));
    // Three requests were waiting, two from waking and one made by hand, and a single capture
    // finished them all.
    EXPECT_EQ(renderer.ProbeRendersDone(), 1u) << "one capture serves every request before it";

    const int before = probe->RenderRequests();
    // A jump of 2.5 hours passes at least two full hours, yet the probe is asked to render only
    // once.
    clock->SetDayTime(clock->DayTime() + 2.5f / 24.0f);
    EXPECT_EQ(probe->RenderRequests() - before, 1) << "one hour event for the jump";
    // The backend is a local of this test and the runtime outlives it, so the pointer must be
    // withdrawn first.
    runtime->SetRenderBackend(nullptr);
}

TEST_F(DayNightTest, ASwappedClockIsLeftByTheControllersThatSubscribedToIt) {
    HandClock first, second;
    // Has to come before Wake, since the controllers take the clock that is current when they are
    // enabled.
    World::SetTime(&first);
    Build();
    Wake();
    World::SetTime(&second);
    first.Move(0.5f);
    EXPECT_NEAR(day->Volume(), 0.7f, 1e-5f) << "still bound to the clock it found";
    // Had the controllers followed the swap, 0.25 would have brought the volume down to 0.35.
    second.Move(0.25f);
    EXPECT_NEAR(day->Volume(), 0.7f, 1e-5f);

    // Disabled with the other clock active, then gone: the first clock must not reach them.
    root->SetActive(false);
    SceneObject::DestroyImmediate(root);
    // Nothing is expected of these two moves except that neither calls into a destroyed
    // controller.
    first.Move(0.75f);
    second.Move(0.75f);
    // Both clocks are locals, so the world must let go of the pointer before they go out of scope.
    World::SetTime(nullptr);
}

}  // namespace
