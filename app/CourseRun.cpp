#include "app/CourseRun.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/HeadlessAct.h"
#include "character/Camera/ILookHandlerCC.h"
#include "character/Character/FPSPlayer.h"
#include "character/Movement/IMotorCC.h"
#include "character/Movement/IMovementControllerCC.h"
#include "character/Movement/MovementStateTypeUtils.h"
#include "engine/Content/Instantiate.h"
#include "engine/Content/Resources.h"
#include "engine/Content/Template.h"
#include "engine/Core/Runtime.h"
#include "engine/Input/TouchControls.h"
#include "engine/Math/Quat.h"

using engine::TouchControls;
using engine::Vector3;

namespace {

constexpr const char* PLAYER_TEMPLATE = "Player/FPSPlayer";
// At the foot of the steps, facing them (+Z).
const Vector3 START{3.0f, 0.0f, 1.0f};

// One stretch of the script: what is held, for how long.
struct Move {
    const char* what;
    float seconds;
    float forward = 0.0f;
    float turn = 0.0f;  // "Mouse X"
    float tilt = 0.0f;  // "Mouse Y"
    bool run = false;
    bool crouch = false;
    bool jump = false;  // pressed at the start of the stretch
};

const std::vector<Move>& Script() {
    static const std::vector<Move> script = {
        {"stand still", 0.5f},
        {"walk up the steps and off the ledge", 3.0f, 1.0f},
        {"run", 2.0f, 1.0f, 0.0f, 0.0f, true},
        {"crouch while running: slide", 1.0f, 1.0f, 0.0f, 0.0f, true, true},
        {"walk crouched", 1.5f, 1.0f, 0.0f, 0.0f, false, true},
        {"stand up and look around", 2.0f, 0.0f, 0.6f, -0.3f},
        {"look down", 1.0f, 0.0f, 0.0f, 0.8f},
        {"jump forward", 1.5f, 1.0f, 0.0f, 0.0f, false, false, true},
        {"stop", 1.0f},
    };
    return script;
}

void Hold(const Move& move) {
    TouchControls::SetAxis("Vertical", move.forward);
    TouchControls::SetAxis("Horizontal", 0.0f);
    TouchControls::SetAxis("Mouse X", move.turn);
    TouchControls::SetAxis("Mouse Y", move.tilt);
    TouchControls::SetKey("Left Shift", move.run);
    TouchControls::SetKey("C", move.crouch);
    TouchControls::SetKey("Space", move.jump);
}

}  // namespace

FPSPlayer* PlaceCoursePlayer(SampleReport& report) {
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

bool PlayCourse(engine::Runtime& runtime, SampleReport& report, int maxFrames) {
    if (!OpenSceneForAct(runtime, report, "course", COURSE_SCENE)) return false;
    FPSPlayer* player = PlaceCoursePlayer(report);
    if (!player) return false;
    IMotorCC* motor = player ? player->GetCC<IMotorCC>() : nullptr;
    IMovementControllerCC* movement = player ? player->GetCC<IMovementControllerCC>() : nullptr;
    ILookHandlerCC* look = player ? player->GetCC<ILookHandlerCC>() : nullptr;
    if (!motor || !movement || !look) {
        report.Line("course: the player template lacks its motor, movement controller or look handler");
        return false;
    }
    engine::Transform& body = player->GetTransform();
    auto where = [&body] {
        const Vector3 p = body.Position();
        return fmt::format("({:.2f}, {:.2f}, {:.2f})", p.x, p.y, p.z);
    };
    report.Line("course: '{}' placed at {} from template {}", player->Name(), where(), PLAYER_TEMPLATE);

    std::vector<std::string> visited;
    MovementStateCallback entered = [&](MovementStateType state) {
        visited.emplace_back(MovementStateTypeUtils::Name(state));
        report.Line("course: entered {} at {}", MovementStateTypeUtils::Name(state), where());
    };
    movement->AddStateTransitionListener(MovementStateType::None, entered, MovementStateTransitionType::Enter);
    int steps = 0;
    const engine::EventToken stepToken = movement->StepCycleEnded.Add([&steps] { ++steps; });
    float hardestLanding = 0.0f;
    int landings = 0;
    const engine::EventToken landToken = motor->FallImpact.Add([&](float speed) {
        ++landings;
        hardestLanding = std::max(hardestLanding, speed);
        report.Line("course: landed at {:.2f} m/s at {}", speed, where());
    });

    int frames = 0;
    for (const Move& move : Script()) {
        if (maxFrames >= 0 && frames >= maxFrames) break;
        report.Line("course: {}", move.what);
        Hold(move);
        const int length = static_cast<int>(move.seconds / HEADLESS_FRAME_TIME + 0.5f);
        for (int f = 0; f < length && (maxFrames < 0 || frames < maxFrames); ++f, ++frames) {
            runtime.Tick(HEADLESS_FRAME_TIME);
            // A jump is a press, not a hold.
            if (f == 0 && move.jump) TouchControls::SetKey("Space", false);
        }
    }
    TouchControls::ReleaseAll();

    movement->RemoveStateTransitionListener(MovementStateType::None, entered, MovementStateTransitionType::Enter);
    movement->StepCycleEnded.Remove(stepToken);
    motor->FallImpact.Remove(landToken);

    std::string path;
    for (const std::string& s : visited) path += (path.empty() ? "" : " > ") + s;
    const engine::Vector2 view = look->ViewAngles();
    report.Line("course: states {}", path.empty() ? "none" : path);
    report.Line("course: ended in {} at {} after {} frames; view pitch {:.1f}, yaw {:.1f}; {} step(s), {} landing(s), "
                "hardest {:.2f} m/s",
                MovementStateTypeUtils::Name(movement->ActiveState()), where(), frames, view.x, view.y, steps, landings, hardestLanding);
    return true;
}
