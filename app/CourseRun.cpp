#include "app/CourseRun.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "app/HeadlessAct.h"
#include "character/Camera/ILookHandlerCC.h"
#include "character/Character/FPSPlayer.h"
#include "character/Motion/IMotionMixer.h"
#include "character/Motion/ShakeEvents.h"
#include "character/Movement/IMotorCC.h"
#include "character/Movement/IMovementControllerCC.h"
#include "character/Movement/MovementStateTypeUtils.h"
#include "engine/Content/Instantiate.h"
#include "engine/Content/Resources.h"
#include "engine/Content/Template.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Time.h"
#include "engine/Math/Quat.h"

using engine::Vector3;

namespace {

constexpr const char* PLAYER_TEMPLATE = "Player/FPSPlayer";
// At the foot of the steps, facing them (+Z).
const Vector3 START{3.0f, 0.0f, 1.0f};

// What the player does on the course, unless the run was given a script of its own.
constexpr const char* COURSE_SCRIPT = "Course.txt";

// How long after a jump or a landing its kick or dip counts as the motion of the moment, seconds.
constexpr float KICK_TIME = 0.5f;

// The blast the run sets off beside the player once it has stopped: the shake it hands out, how far
// from the player (m), how far it reaches (m) and how long the run watches the shake (s).
constexpr const char* EXPLOSION_SHAKE = "Motion/Shakes/Explosion";
const Vector3 BLAST_OFFSET{4.0f, 0.0f, 3.0f};
constexpr float BLAST_RADIUS = 15.0f;
constexpr float BLAST_WATCH_TIME = 1.5f;

// Where a mixer has put its target: the offset from the target's rest pose, in centimetres, and the
// turn in degrees (pitch, yaw, roll).
struct MotionSample {
    Vector3 offset{0.0f};
    Vector3 turn{0.0f};
};

MotionSample Sample(const engine::Transform& target, const Vector3& restPosition) {
    MotionSample sample;
    sample.offset = (target.LocalPosition() - restPosition) * 100.0f;
    sample.turn = engine::Quat::EulerAngles(target.LocalRotation());
    for (int axis = 0; axis < 3; ++axis)
        if (sample.turn[axis] > 180.0f) sample.turn[axis] -= 360.0f;
    return sample;
}

std::string Describe(const MotionSample& s) {
    return fmt::format("({:.2f}, {:.2f}, {:.2f}) cm, turned ({:.2f}, {:.2f}, {:.2f})", s.offset.x, s.offset.y,
                       s.offset.z, s.turn.x, s.turn.y, s.turn.z);
}

// The head's and hands' motion over the moments of the run that move them most: per moment, the frame
// that moved each of them furthest from rest.
class MotionExtremes {
public:
    enum Moment { WALK_BOB, RUN_BOB, JUMP_KICK, LANDING_DIP, EXPLOSION, MOMENT_COUNT, NONE = -1 };
    static constexpr const char* MOMENTS[MOMENT_COUNT] = {"the walk's step bob", "the run's step bob",
                                                          "the jump kick", "the landing dip",
                                                          "the explosion's shake"};

    MotionExtremes(const FPSPlayer& player) {
        for (int rig = 0; rig < 2; ++rig) {
            IMotionMixer* mixer = rig == 0 ? player.HeadMotionMixer() : player.HandsMotionMixer();
            _targets[rig] = mixer ? mixer->TargetTransform() : nullptr;
            if (_targets[rig]) _rest[rig] = _targets[rig]->LocalPosition();
        }
    }
    // Targets destroyed on the way (the player gone) count as none.
    bool HasRigs() const { return _targets[0] && _targets[1]; }

    void Record(Moment moment) {
        if (moment == NONE || !HasRigs()) return;
        for (int rig = 0; rig < 2; ++rig) {
            const MotionSample now = Sample(*_targets[rig], _rest[rig]);
            std::optional<MotionSample>& furthest = _extremes[moment][rig];
            if (!furthest || glm::length(now.offset) > glm::length(furthest->offset)) furthest = now;
        }
    }
    void Report(SampleReport& report) const {
        if (!HasRigs()) {
            report.Line("course: the player has no head and hands motion mixers with targets");
            return;
        }
        report.Line(
            "course: head and hands at their furthest from rest (offset and turn of their local pose):");
        for (int moment = 0; moment < MOMENT_COUNT; ++moment) {
            const auto& [head, hands] = _extremes[moment];
            if (!head) continue;
            report.Line("course:   {}: head {}; hands {}", MOMENTS[moment], Describe(*head),
                        Describe(*hands));
        }
        if (_settled[0])
            report.Line("course:   at rest after the stop: head {}; hands {}", Describe(*_settled[0]),
                        Describe(*_settled[1]));
    }
    // Where both are once the player has stopped.
    void KeepRest() {
        if (!HasRigs()) return;
        for (int rig = 0; rig < 2; ++rig) _settled[rig] = Sample(*_targets[rig], _rest[rig]);
    }

private:
    std::array<engine::Ref<engine::Transform>, 2> _targets{};
    std::array<Vector3, 2> _rest{};
    std::array<std::optional<MotionSample>, 2> _settled{};
    std::array<std::array<std::optional<MotionSample>, 2>, MOMENT_COUNT> _extremes{};
};

// A blast at `position` shakes every shake handler within its reach; the run watches the head and
// hands shake for a while.
void SetOffExplosion(engine::Runtime& runtime, SampleReport& report, const Vector3& position,
                     MotionExtremes& extremes) {
    auto* shake = engine::Resources::Load<ShakeMotionData>(EXPLOSION_SHAKE);
    if (!shake) {
        report.Line("course: there is no explosion shake '{}'", EXPLOSION_SHAKE);
        return;
    }
    report.Line("course: an explosion at ({:.2f}, {:.2f}, {:.2f}) shakes {} handler(s) within {:.0f} m",
                position.x, position.y, position.z, ShakeEvents::ReceiverCount(), BLAST_RADIUS);
    ShakeEvents::DoShake(position, ShakeData(shake, 1.0f), BLAST_RADIUS);
    for (float t = 0.0f; t < BLAST_WATCH_TIME; t += HEADLESS_FRAME_TIME) {
        runtime.Tick(HEADLESS_FRAME_TIME);
        extremes.Record(MotionExtremes::EXPLOSION);
    }
}

}  // namespace

FPSPlayer* PlaceCoursePlayer(SampleReport& report) {
    // The course brings its player; a fresh one stands in where it does not.
    if (engine::Runtime* runtime = engine::Runtime::TryCurrent())
        if (FPSPlayer* player = FindFirst<FPSPlayer>(*runtime)) return player;
    auto* original = engine::Resources::Load<engine::Template>(PLAYER_TEMPLATE);
    if (!original) {
        report.Line("course: there is no player template '{}'", PLAYER_TEMPLATE);
        return nullptr;
    }
    engine::SceneObject* object = engine::Instantiate(*original, START, engine::Quat::Identity());
    auto* player = object->GetComponent<FPSPlayer>();
    if (!player) report.Line("course: the player template '{}' has no FPSPlayer", PLAYER_TEMPLATE);
    return player;
}

bool PlayCourse(engine::Runtime& runtime, SampleReport& report, int maxFrames,
                const engine::InputScript* script) {
    std::optional<engine::InputScript> shipped;
    if (!script) {
        shipped = LoadShippedScript(report, "course", COURSE_SCRIPT);
        if (!shipped) return false;
        script = &*shipped;
    }
    if (!OpenSceneForAct(runtime, report, "course", COURSE_SCENE)) return false;
    FPSPlayer* player = PlaceCoursePlayer(report);
    if (!player) return false;
    IMotorCC* motor = player->GetCC<IMotorCC>();
    IMovementControllerCC* movement = player->GetCC<IMovementControllerCC>();
    ILookHandlerCC* look = player->GetCC<ILookHandlerCC>();
    if (!motor || !movement || !look) {
        report.Line("course: the player template lacks its motor, movement controller or look handler");
        return false;
    }
    engine::Transform& body = player->GetTransform();
    auto where = [&body] { return PointText(body.Position()); };
    report.Line("course: '{}' placed at {} from template {}", player->Name(), where(), PLAYER_TEMPLATE);

    std::vector<std::string> visited;
    MovementStateCallback entered = [&](MovementStateType state) {
        visited.emplace_back(MovementStateTypeUtils::Name(state));
        report.Line("course: entered {} at {}", MovementStateTypeUtils::Name(state), where());
    };
    movement->AddStateTransitionListener(MovementStateType::None, entered,
                                         MovementStateTransitionType::Enter);
    int steps = 0;
    const engine::EventToken stepToken = movement->StepCycleEnded.Add([&steps] { ++steps; });
    float hardestLanding = 0.0f;
    int landings = 0;
    // Game times of the last jump and landing, for the moment the head and hands are in.
    float jumpedAt = -KICK_TIME, landedAt = -KICK_TIME;
    MovementStateCallback jumped = [&](MovementStateType) { jumpedAt = engine::Time::GameTime(); };
    movement->AddStateTransitionListener(MovementStateType::Jump, jumped, MovementStateTransitionType::Enter);
    const engine::EventToken landToken = motor->FallImpact.Add([&](float speed) {
        landedAt = engine::Time::GameTime();
        ++landings;
        hardestLanding = std::max(hardestLanding, speed);
        report.Line("course: landed at {:.2f} m/s at {}", speed, where());
    });

    MotionExtremes extremes(*player);
    auto moment = [&] {
        const float now = engine::Time::GameTime();
        if (now - landedAt < KICK_TIME) return MotionExtremes::LANDING_DIP;
        if (now - jumpedAt < KICK_TIME) return MotionExtremes::JUMP_KICK;
        if (movement->ActiveState() == MovementStateType::Walk) return MotionExtremes::WALK_BOB;
        if (movement->ActiveState() == MovementStateType::Run) return MotionExtremes::RUN_BOB;
        return MotionExtremes::NONE;
    };
    const int frames =
        PlayScript(runtime, report, "course", *script, maxFrames, [&] { extremes.Record(moment()); });

    extremes.KeepRest();
    SetOffExplosion(runtime, report, body.Position() + BLAST_OFFSET, extremes);

    movement->RemoveStateTransitionListener(MovementStateType::None, entered,
                                            MovementStateTransitionType::Enter);
    movement->RemoveStateTransitionListener(MovementStateType::Jump, jumped,
                                            MovementStateTransitionType::Enter);
    movement->StepCycleEnded.Remove(stepToken);
    motor->FallImpact.Remove(landToken);

    std::string path;
    for (const std::string& s : visited) path += (path.empty() ? "" : " > ") + s;
    const engine::Vector2 view = look->ViewAngles();
    report.Line("course: states {}", path.empty() ? "none" : path);
    report.Line(
        "course: ended in {} at {} after {} frames; view pitch {:.1f}, yaw {:.1f}; {} step(s), {} "
        "landing(s), "
        "hardest {:.2f} m/s",
        MovementStateTypeUtils::Name(movement->ActiveState()), where(), frames, view.x, view.y, steps,
        landings, hardestLanding);
    extremes.Report(report);
    return true;
}
