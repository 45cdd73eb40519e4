/*
 * Carries out the behaviours of the sample world, which show their work through counters and lines
 * in the shared SampleReport. The director schedules timed work on start, including the press of
 * the scene's switches; a press plays sounds and then raises the designer event, which can reach a
 * glow's SetIntensity by name. The spawner copies its templates in a row, spaced by the world
 * settings, and the walker moves a character controller along its waypoints every frame. The
 * macros at the end register the types, their fields and that action, and load the settings at
 * start-up.
 */
#include "app/Sample/SampleBehaviours.h"

#include <algorithm>

#include "app/Sample/SampleReport.h"
#include "engine/Content/Instantiate.h"
#include "engine/Audio/AudioClip.h"
#include "engine/Content/Resources.h"
#include "engine/Content/Serialization.h"
#include "engine/Content/StartupHooks.h"
#include "foundation/Audio/AudioManager.h"
#include "engine/Core/Runtime.h"
#include "engine/Physics/CharacterController.h"
#include "engine/Physics/Collider.h"
#include "foundation/Utilities/CoroutineUtils.h"

using engine::Routine;
using engine::Seconds;

namespace sample {

void SampleHeartbeat::OnUpdate() { ++SampleReport::Get().updates; }
void SampleHeartbeat::OnFixedUpdate() { ++SampleReport::Get().fixedUpdates; }

namespace {
// Has no end of its own: it sleeps for a second, reports and goes round again, so the count goes
// 1, 2, 3 for as long as the routine is kept running.
Routine Ticker() {
    for (int second = 1;; ++second) {
        co_await Seconds(1.0f);
        SampleReport::Get().Line("one more second of game time ({} so far)", second);
    }
}
}  // namespace

// Only schedules work, apart from the greeting. The pieces run independently, at 1 s, 2 s and
// _pressAfter, beside the half-second loop and the ticker.
void SampleDirector::OnStart() {
    SampleReport& report = SampleReport::Get();
    if (SampleWorldSettings* settings = SampleWorldSettings::Instance(); settings && !settings->Greeting().empty())
        report.Line("{}", settings->Greeting());
    CoroutineUtils::InvokeDelayed(
        this,
        [] {
            ++SampleReport::Get().delayedCalls;
            SampleReport::Get().Line("delayed call ran (asked for after 1.00 s)");
        },
        1.0f);
    CoroutineUtils::InvokeLooped(this, [] { ++SampleReport::Get().loopedCalls; }, 0.5f);
    // Unlike the calls around it, this one is not given the component.
    CoroutineUtils::InvokeDelayedGlobal([] { SampleReport::Get().Line("global delayed call ran (asked for after 2.00 s)"); },
                                        2.0f);
    CoroutineUtils::InvokeDelayed(
        this,
        [] {
            // The switches are looked up when the delay has passed, so those spawned in the
            // meantime are pressed too.
            for (SampleSwitch* s : engine::Runtime::Current().FindObjectsOfType<SampleSwitch>()) s->Press();
        },
        _pressAfter);
    StartRoutine(Ticker());
}

void SampleSpawner::OnStart() {
    SampleWorldSettings* settings = SampleWorldSettings::Instance();
    // Falls back to 2 m when the world has no settings.
    const float spacing = settings ? settings->Spacing() : 2.0f;
    for (size_t i = 0; i < _templates.size(); ++i) {
        engine::Template* t = _templates[i].Get();
        // An empty slot is skipped but keeps its place in the row, since the position comes from
        // the index: with a spacing of 2 and the spawner at x = 10, index 3 stands at x = 16
        // either way.
        if (!t) continue;
        glm::vec3 at = GetTransform().Position() + glm::vec3(spacing * static_cast<float>(i), 0, 0);
        engine::SceneObject* made = engine::Instantiate(*t, at, glm::quat(1, 0, 0, 0));
        if (!made) continue;
        _spawned.emplace_back(made);
        std::string detail;
        // Only a copy that carries loot naming an item gets the extra detail; an id without a
        // definition is shown as "unknown".
        if (auto* loot = made->GetComponentInChildren<SampleLoot>(); loot && !loot->Item().IsNull())
            detail = fmt::format(", holding {} x {} (id {}, {})", loot->Count(), loot->Item().Name(), loot->Item().Id(),
                                 loot->Item().Def() ? loot->Item().Def()->FullName() : std::string("unknown"));
        SampleReport::Get().Line("spawned '{}' from template {} at ({:.1f}, {:.1f}, {:.1f}) with {} objects{}",
                                 made->Name(), made->TemplateId(), at.x, at.y, at.z,
                                 made->GetComponentsInChildren<engine::Transform>(true).size(), detail);
    }
}

void SampleWalker::OnStart() {
    auto* controller = GetComponent<engine::CharacterController>();
    if (!controller) return;
    // The handler captures this, so the token is kept for OnDestroy to take it off again.
    _hitToken = controller->ColliderHit.Add([this](const engine::ControllerColliderHit& hit) {
        const std::string name = hit.collider ? hit.collider->Name() : std::string("?");
        // The controller can hit the same collider frame after frame, so each name is reported
        // once. Colliders that share a name count as one.
        if (std::find(_touched.begin(), _touched.end(), name) == _touched.end()) {
            _touched.push_back(name);
            SampleReport::Get().Line("walker touched '{}'", name);
        }
    });
    glm::vec3 p = GetTransform().Position();
    SampleReport::Get().Line("walker starts at ({:.2f}, {:.2f}, {:.2f}) with {} waypoints", p.x, p.y, p.z,
                             _waypoints.size());
}

// Moves one step towards the current waypoint, then measures where the controller really ended up.
// Does nothing without a controller or once the last waypoint is reached.
void SampleWalker::OnUpdate() {
    auto* controller = GetComponent<engine::CharacterController>();
    if (!controller || _next >= _waypoints.size()) return;
    const float dt = engine::Time::DeltaTime();
    glm::vec3 here = GetTransform().Position();
    glm::vec3 flat = _waypoints[_next] - here;
    flat.y = 0;
    const float distance = glm::length(flat);
    // The step is cut to the distance left, so the walker does not overshoot: at 2.5 m/s and 0.02
    // s a step is 0.05 m, but only 0.03 m if that is all that remains. The threshold avoids
    // dividing by zero on the spot.
    glm::vec3 step = distance > 1e-4f ? flat / distance * std::min(_speed * dt, distance) : glm::vec3(0);
    _fallSpeed = controller->IsGrounded() ? 1.0f : _fallSpeed + 9.81f * dt;  // a little push keeps it on the ground
    // With 0.02 s frames the push on the ground is 2 cm down; the first frame in the air raises
    // the speed from 1 to about 1.2 m/s.
    step.y = -_fallSpeed * dt;
    controller->Move(step);
    const glm::vec3 moved = GetTransform().Position() - here;
    // Adds the ground really covered, without height, so pushing against a wall adds nothing.
    _walked += glm::length(glm::vec2(moved.x, moved.z));
    here = GetTransform().Position();
    flat = _waypoints[_next] - here;
    flat.y = 0;
    // Arrival ignores height: a waypoint above or below the walker counts once it is within 5 cm
    // horizontally.
    if (glm::length(flat) < 0.05f) {
        SampleReport::Get().Line("walker reached waypoint {} at ({:.2f}, {:.2f}, {:.2f}){}", _next + 1, here.x, here.y,
                                 here.z, controller->IsGrounded() ? ", on the ground" : ", in the air");
        if (++_next == _waypoints.size())
            SampleReport::Get().Line("walker finished: walked {:.1f} m and touched {} collider(s)", _walked,
                                     _touched.size());
    }
}

void SampleWalker::OnDestroy() {
    if (auto* controller = GetComponent<engine::CharacterController>()) controller->ColliderHit.Remove(_hitToken);
}

// Stores and reports the value as given, without clamping. The root's name is shown, as the glow
// may sit on a child object.
void SampleGlow::SetIntensity(float value) {
    _intensity = value;
    SampleReport::Get().Line("'{}' now glows at {:.2f}", GetSceneObject().Root()->Name(), value);
}

void SampleSwitch::Press() {
    SampleReport::Get().Line("switch on '{}' pressed: {} designer call(s)", GetSceneObject().Root()->Name(),
                             _onPress.Count());
    // Sound is optional: without an audio manager the press still raises its event.
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlayUIClip(engine::Resources::Load<engine::AudioClip>("Audio/Clips/Click"));
        audio->PlayClipAtPoint(engine::Resources::Load<engine::AudioClip>("Audio/Clips/DoorClose"),
                               GetTransform().Position(), 0.8f);
    }
    // Raised last, so the lines its actions write follow the switch's own line.
    _onPress.Invoke();
}

}  // namespace sample

CAMPER_REGISTER_TYPE(sample::SampleWorldSettings)
CAMPER_REGISTER_TYPE(sample::SampleHeartbeat)
CAMPER_REGISTER_TYPE(sample::SampleDirector)
CAMPER_REGISTER_TYPE(sample::SampleSpawner)
CAMPER_REGISTER_TYPE(sample::SampleGlow)
CAMPER_REGISTER_TYPE(sample::SampleSwitch)
CAMPER_REGISTER_TYPE(sample::SampleLoot)
CAMPER_REGISTER_TYPE(sample::SampleWalker)
CAMPER_DESIGNER_ACTION(sample::SampleGlow, "SetIntensity", [](sample::SampleGlow& g, float v) { g.SetIntensity(v); })

CAMPER_STARTUP_HOOK(SampleWorldSettingsInit) { sample::SampleWorldSettings::LoadOrCreateInstance(); }

// One line for each class above that declares CAMPER_FIELDS; SampleHeartbeat declares none and so
// has no line here.
CAMPER_DEFINE_FIELDS(sample::SampleWorldSettings)
CAMPER_DEFINE_FIELDS(sample::SampleDirector)
CAMPER_DEFINE_FIELDS(sample::SampleSpawner)
CAMPER_DEFINE_FIELDS(sample::SampleGlow)
CAMPER_DEFINE_FIELDS(sample::SampleSwitch)
CAMPER_DEFINE_FIELDS(sample::SampleLoot)
CAMPER_DEFINE_FIELDS(sample::SampleWalker)
