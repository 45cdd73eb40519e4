#pragma once

#include <cmath>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <glm/trigonometric.hpp>

#include "app/Sample/SampleReport.h"
#include "engine/Content/ContentRoot.h"
#include "engine/Content/EventChannel.h"
#include "engine/Content/SceneLoader.h"
#include "engine/Core/Runtime.h"
#include "engine/Input/InputScript.h"
#include "engine/Math/Types.h"

// What every act of the headless run shares.

// Each act plays at a steady 60 frames a second of game time.
inline constexpr float HEADLESS_FRAME_TIME = 1.0f / 60.0f;

// A point as the acts print it: "(1.00, 2.00, 3.00)".
inline std::string PointText(const engine::Vector3& p) {
    return fmt::format("({:.2f}, {:.2f}, {:.2f})", p.x, p.y, p.z);
}

// Degrees from north (+z) towards east (+x) of the way a rotation faces.
inline float HeadingDegrees(const engine::Quaternion& rotation) {
    const engine::Vector3 f = rotation * engine::Vector3(0.0f, 0.0f, 1.0f);
    return glm::degrees(std::atan2(f.x, f.z));
}

// Makes `scene` the open scene for one act of the run, loading it unless it already is; tells the
// report (under `act`) when it cannot.
inline bool OpenSceneForAct(engine::Runtime& runtime, SampleReport& report, const char* act,
                            const char* scene) {
    const engine::Scene* open = runtime.ActiveScene();
    if ((open && open->Name() == scene) || engine::SceneLoader::Load(scene)) return true;
    report.Line("{}: the scene '{}' could not be loaded", act, scene);
    return false;
}

// Plays `seconds` of frames at the headless frame time.
inline void RunSeconds(engine::Runtime& runtime, float seconds) {
    for (float t = 0.0f; t < seconds - 1e-4f; t += HEADLESS_FRAME_TIME) runtime.Tick(HEADLESS_FRAME_TIME);
}

// Plays frames until `done` holds or `longest` seconds have passed; whether it holds.
inline bool RunUntil(engine::Runtime& runtime, const std::function<bool()>& done, float longest) {
    for (float t = 0.0f; t < longest && !done(); t += HEADLESS_FRAME_TIME) runtime.Tick(HEADLESS_FRAME_TIME);
    return done();
}

// The first live object of type T in the open scenes; null when there is none.
template <class T>
T* FindFirst(engine::Runtime& runtime) {
    const std::vector<T*> all = runtime.FindObjectsOfType<T>();
    return all.empty() ? nullptr : all.front();
}

// Whether the catalogue has the scene a run starts in; when not, tells `err` which scenes it has.
inline bool StartSceneKnown(const std::string& scene, std::ostream& err) {
    if (engine::SceneCatalogue::Find(scene)) return true;
    std::string names;
    for (const engine::SceneEntry& e : engine::SceneCatalogue::Entries())
        names += (names.empty() ? "" : ", ") + e.name;
    err << fmt::format("camper: there is no scene named '{}' (known scenes: {})\n", scene,
                       names.empty() ? "none" : names);
    return false;
}

// Plays `script` at the headless frame time, telling the report (under `act`) each step as it begins, by
// its label or else by what it holds. Stops after `maxFrames` frames unless that is below 0; returns the
// frames played. `afterFrame`, when given, runs after every frame.
inline int PlayScript(engine::Runtime& runtime, SampleReport& report, const char* act,
                      const engine::InputScript& script, int maxFrames,
                      const std::function<void()>& afterFrame = {}) {
    engine::InputScriptPlayer player(script);
    int frames = 0;
    while (maxFrames < 0 || frames < maxFrames) {
        if (const engine::InputScriptStep* step = player.NextFrame(HEADLESS_FRAME_TIME))
            report.Line("{}: {}", act, step->label.empty() ? step->Describe() : step->label);
        if (player.Finished()) break;
        runtime.Tick(HEADLESS_FRAME_TIME);
        ++frames;
        if (afterFrame) afterFrame();
    }
    return frames;
}

// A script shipped in the content's "Scripts" folder; nothing (told to the report under `act`) when it
// is missing or broken.
inline std::optional<engine::InputScript> LoadShippedScript(SampleReport& report, const char* act,
                                                            const char* file) {
    const std::filesystem::path path = engine::ContentRoot::Path() / "Scripts" / file;
    std::string error;
    std::optional<engine::InputScript> script = engine::InputScript::Load(path, error);
    if (!script) report.Line("{}: the script '{}' cannot be played: {}", act, path.string(), error);
    return script;
}

// Listens to a named event for as long as it lives.
class Listening {
public:
    Listening(std::string_view name, std::function<void(const engine::EventPayload&)> heard)
        : _channel(engine::EventChannel::Get(name)) {
        if (_channel) _token = _channel->Raised.Add(std::move(heard));
    }
    ~Listening() {
        if (engine::EventChannel* channel = _channel.Get()) channel->Raised.Remove(_token);
    }
    Listening(const Listening&) = delete;
    Listening& operator=(const Listening&) = delete;

private:
    engine::Ref<engine::EventChannel> _channel;
    engine::EventToken _token = 0;
};
