/*
 * Times two pieces of the living world: an advance of the clock with its listeners, and a frame of
 * a swinging door. Each benchmark builds a small scene in a Runtime of its own and keeps the
 * object under test inactive until its components are complete. The clock's loop then drives
 * everything by setting the day time and runs no frames, while the door's loop ticks the runtime
 * and needs untimed resets to keep the door moving.
 */
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "engine/Audio/AudioSource.h"
#include "engine/Core/FieldContexts.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/SceneObject.h"
#include "engine/Rendering/Light.h"
#include "survival/DayNight/AmbienceController.h"
#include "survival/DayNight/DayNightCycleController.h"
#include "survival/Interaction/SimpleInteractable.h"
#include "survival/Vessik/World/TimeManager.h"
#include "survival/WorldObjects/Door.h"
#include "tests/support/PointCharacter.h"
#include "engine/Physics/BoxCollider.h"

namespace {

// One advance of the world clock with the sky and the ambience listening: sun, moon, four gradients,
// two volumes. The clock's own day time moves a little each time, never across an hour.
void BM_ClockAdvance(benchmark::State& state) {
    engine::Runtime runtime;
    auto* clock = engine::SceneObject::Create("Clock")->AddComponent<TimeManager>();
    // The clock gets a frame to itself before the sky is built, so it is already running when the
    // sky's components wake.
    runtime.RunFrames(1, 0.02f);
    engine::SceneObject* sky = engine::SceneObject::Create("Sky");
    sky->SetActive(false);
    auto* sun = engine::SceneObject::Create("Sun", &sky->GetTransform())->AddComponent<engine::Light>();
    auto* moon = engine::SceneObject::Create("Moon", &sky->GetTransform())->AddComponent<engine::Light>();
    sun->SetType(engine::LightType::Directional);
    moon->SetType(engine::LightType::Directional);
    // nlohmann reads a braced list as an object when each element is a pair led by a string. The
    // colour rows below start with a number, so they stay arrays.
    nlohmann::json fields = {{"_light",
                              {{"SunLight", {{"object", "Sun"}, {"component", "Light"}}},
                               {"MoonLight", {{"object", "Moon"}, {"component", "Light"}}}}}};
    for (const char* name : {"FogColor", "AmbientSkyLight", "AmbientEquatorLight", "AmbientGroundLight"})
        fields["_ambient"][name] = {{"colors", {{0, 0.1, 0.1, 0.2}, {0.5, 0.8, 0.8, 0.9}, {1, 0.1, 0.1, 0.2}}}};
    engine::ReadContext context;
    // Names in the fields are looked up below the sky, and a missing one gives null. The lights
    // and audio sources must therefore exist, under these exact names, before the ReadFields call
    // that refers to them.
    context.findObject = [sky](std::string_view path) -> engine::SceneObject* {
        engine::Transform* found = sky->GetTransform().Find(path);
        return found ? &found->GetSceneObject() : nullptr;
    };
    sky->AddComponent<DayNightCycleController>()->ReadFields(fields, context);
    auto* ambience = sky->AddComponent<AmbienceController>();
    engine::SceneObject::Create("Day", &sky->GetTransform())->AddComponent<engine::AudioSource>();
    engine::SceneObject::Create("Night", &sky->GetTransform())->AddComponent<engine::AudioSource>();
    ambience->ReadFields({{"_dayAudioSrc", {{"object", "Day"}, {"component", "AudioSource"}}},
                          {"_nightAudioSrc", {{"object", "Night"}, {"component", "AudioSource"}}}},
                         context);
    sky->SetActive(true);
    clock->SetDayTime(0.3f);
    float t = 0.3f;
    for (auto _ : state) {
        // Climbs in steps of about 1e-6 from 0.3 to 0.3375 and then starts again, so each call
        // passes a day time different from the last.
        t = t < 0.3f + 0.9f / 24.0f ? t + 1e-6f : 0.3f;
        clock->SetDayTime(t);
        benchmark::DoNotOptimize(sun->Intensity());
    }
}
BENCHMARK(BM_ClockAdvance);

// One frame of a door's swing: the blend towards its target and the overlap box for characters in
// the way. The door is turned back before it arrives, so every frame swings.
void BM_DoorSwingFrame(benchmark::State& state) {
    engine::Runtime runtime;
    engine::SceneObject* object = engine::SceneObject::Create("Door");
    object->SetActive(false);
    object->AddComponent<engine::BoxCollider>()->SetSize({0.9f, 2.0f, 0.08f});
    auto* interactable = object->AddComponent<SimpleInteractable>();
    auto* door = object->AddComponent<Door>();
    door->SetOpenRotation({0.0f, 90.0f, 0.0f});
    object->SetActive(true);
    auto* user = engine::SceneObject::Create("User")->AddComponent<testing_support::PointCharacter>();
    runtime.RunFrames(1, 1.0f / 60.0f);
    interactable->OnInteract(*user);
    int frames = 0;
    for (auto _ : state) {
        runtime.Tick(1.0f / 60.0f);
        // Thirty frames of 1/60 s make half a second of timed swing; the 40 frames of the reset,
        // about 0.67 s, run with the timer stopped.
        if (++frames == 30) {
            state.PauseTiming();
            object->GetTransform().SetLocalRotation(engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
            runtime.RunFrames(40, 1.0f / 60.0f);  // past the cooldown
            interactable->OnInteract(*user);
            frames = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_DoorSwingFrame);

}  // namespace
