#include "app/CourseRun.h"

#include <algorithm>
#include <optional>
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
#include "engine/Math/Quat.h"

using engine::Vector3;

namespace {

constexpr const char* PLAYER_TEMPLATE = "Player/FPSPlayer";
// At the foot of the steps, facing them (+Z).
const Vector3 START{3.0f, 0.0f, 1.0f};

// What the player does on the course, unless the run was given a script of its own.
constexpr const char* COURSE_SCRIPT = "Course.txt";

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
    movement->AddStateTransitionListener(MovementStateType::None, entered,
                                         MovementStateTransitionType::Enter);
    int steps = 0;
    const engine::EventToken stepToken = movement->StepCycleEnded.Add([&steps] { ++steps; });
    float hardestLanding = 0.0f;
    int landings = 0;
    const engine::EventToken landToken = motor->FallImpact.Add([&](float speed) {
        ++landings;
        hardestLanding = std::max(hardestLanding, speed);
        report.Line("course: landed at {:.2f} m/s at {}", speed, where());
    });

    const int frames = PlayScript(runtime, report, "course", *script, maxFrames);

    movement->RemoveStateTransitionListener(MovementStateType::None, entered,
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
    return true;
}
