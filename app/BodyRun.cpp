/*
 * Drives the player through a fixed series of bodily acts on the course scene by holding simulated
 * controls, moving the runtime forward and reporting what the player's parts read afterwards.
 * PlayBody loads the scene, finds the player and wraps it in a BodyDriver, whose acts may run only
 * once Ready has held. The acts share the touch controls, where a key or axis stays held until it
 * is changed or released, so most of them begin with PlaceAt, which lets go of everything. Jump is
 * the exception and continues from where RunOutOfBreath ends. Shakes of the head are reported by a
 * listener alongside all the acts.
 */
#include "app/BodyRun.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <fmt/format.h>

#include "app/CourseRun.h"
#include "app/HeadlessAct.h"
#include "character/Camera/BodyLeanHandler.h"
#include "character/Camera/CameraFOVHandler.h"
#include "character/Camera/CameraHeightController.h"
#include "character/Character/FPSPlayer.h"
#include "character/Motion/AdditiveShakeMotion.h"
#include "character/Motion/IMotionMixer.h"
#include "character/Movement/IMotorCC.h"
#include "character/Movement/IMovementControllerCC.h"
#include "character/Movement/MovementStateTypeUtils.h"
#include "character/Stamina/StaminaManager.h"
#include "engine/Content/Instantiate.h"
#include "engine/Content/Resources.h"
#include "engine/Content/SceneLoader.h"
#include "engine/Content/Template.h"
#include "engine/Core/Runtime.h"
#include "engine/Input/Input.h"
#include "engine/Input/TouchControls.h"
#include "engine/Math/Quat.h"
#include "survival/Gathering/Gatherable.h"

using engine::TouchControls;
using engine::Vector3;

namespace {

constexpr const char* ACT = "body";
// Open ground of the course, clear of its features, facing +Z.
const Vector3 OPEN_GROUND{25.0f, 0.0f, 20.0f};
// Before the tunnel's mouth, facing into it (-Z); its ceiling hangs at 1.4 m from z -10 to -6.
const Vector3 BEFORE_THE_TUNNEL{0.0f, 0.0f, -3.0f};
// The walk under the ceiling stops at its middle, halfway between z -6 and -10, and the walk out
// ends 1.5 m beyond its far end, so the head is clear before standing up is reported.
constexpr float UNDER_THE_CEILING_Z = -8.0f;
constexpr float PAST_THE_TUNNEL_Z = -11.5f;
// Beside the course's wall (its face at z 9.75), facing -X so the wall is on the right, the head
// about 0.51 m from it: room for half a lean.
const Vector3 BY_THE_WALL{9.0f, 0.0f, 9.24f};
// On top of the lookout, the course's 7 m platform (x and z from -23 to -17), facing its east edge.
const Vector3 ON_THE_LOOKOUT{-20.0f, 7.0f, -20.0f};
// Used for the report's text alone; it has to agree with the y of ON_THE_LOOKOUT, which places the
// player.
constexpr float LOOKOUT_HEIGHT = 7.0f;
const Vector3 PINE_OFFSET{3.0f, 0.0f, 4.0f};
// Default limit, in seconds of game time, for a wait on a condition.
constexpr float LONGEST = 20.0f;

// Borrows the runtime, the report and the player, so it must not outlive any of them. The acts use
// the part pointers without checking them, which makes a true Ready their precondition.
class BodyDriver {
public:
    // Looks up each part once. The camera parts are searched for among the player's children and
    // the rest on the player itself; a part that is not found leaves its pointer null for Ready to
    // notice.
    BodyDriver(engine::Runtime& runtime, SampleReport& report, FPSPlayer& player)
        : _runtime(runtime),
          _report(report),
          _player(player),
          _motor(player.GetCC<IMotorCC>()),
          _movement(player.GetCC<IMovementControllerCC>()),
          _stamina(player.GetComponent<StaminaManager>()),
          _fov(player.GetComponentInChildren<CameraFOVHandler>()),
          _height(player.GetComponentInChildren<CameraHeightController>()),
          _lean(player.GetComponent<BodyLeanHandler>()),
          _headShake(HeadShakeMotion(player)) {}
    // The shake listener captures this driver, so it has to go before the driver does. The
    // reference is tested first because the shake motion may be missing.
    ~BodyDriver() {
        if (AdditiveShakeMotion* shake = _headShake.Get()) shake->ShakeAdded.Remove(_shakeToken);
    }
    // A copy would hold the same token and remove the listener a second time, while the listener
    // would still point at the first driver.
    BodyDriver(const BodyDriver&) = delete;
    BodyDriver& operator=(const BodyDriver&) = delete;

    bool Ready() const { return _motor && _movement && _stamina && _fov && _height && _lean && _headShake; }

    // From here on every shake the head takes on is told as it comes.
    void ListenToTheHead() {
        // Call this once per driver: a second call would overwrite the token, and the first
        // listener could no longer be removed.
        _shakeToken =
            _headShake->ShakeAdded.Add([this](bool rotation, const ShakeSettings3D& shake, float amplitude) {
                // The strongest axis stands for the whole shake, whatever its sign. With axes 1,
                // -3 and 2 and an amplitude of 0.5, the report says 1.5 degrees.
                const float axis = std::max(
                    {std::abs(shake.XAmplitude), std::abs(shake.YAmplitude), std::abs(shake.ZAmplitude)});
                // Turning shakes are printed as degrees directly, while sways are in metres and
                // become centimetres: 0.02 m is told as 2.0 cm.
                if (rotation)
                    _report.Line("{}: the head took a turning shake of up to {:.1f} degrees for {:.2f} s",
                                 ACT, amplitude * axis, shake.Duration);
                else
                    _report.Line("{}: the head took a sway of up to {:.1f} cm for {:.2f} s", ACT,
                                 amplitude * axis * 100.0f, shake.Duration);
            });
    }

    void Run(float seconds) { RunSeconds(_runtime, seconds); }
    // The leading :: picks the free function; without it the name would find this member again.
    // The acts ignore the result, so a wait that reaches its limit just lets the act continue.
    bool RunUntil(const std::function<bool()>& done, float longest = LONGEST) {
        return ::RunUntil(_runtime, done, longest);
    }
    // Controls are released before the teleport, so that keys held by the previous act cannot walk
    // the player off the new spot during the half second of settling. The yaw is in degrees.
    void PlaceAt(const Vector3& at, float yaw) {
        TouchControls::ReleaseAll();
        _motor->Teleport(at, engine::Quat::Euler(0.0f, yaw, 0.0f), true);
        Run(0.5f);
    }

    // Runs until stamina blocks movement, then stands until the block lifts. It ends with the
    // controls released and the player on open ground, which is the state Jump starts from.
    void RunOutOfBreath() {
        PlaceAt(OPEN_GROUND, 0.0f);
        _report.Line("{}: standing: stamina {:.2f}, field of view {:.1f}", ACT, _stamina->Stamina(),
                     _fov->CameraFOV());
        // Round and round on the open ground.
        TouchControls::SetAxis(engine::Input::VERTICAL, 1.0f);
        // A steady turn bends the forward run into a circle, so a run of up to 21 s does not head
        // straight off the open ground.
        TouchControls::SetAxis(engine::Input::MOUSE_X, 0.6f);
        TouchControls::SetKey("Left Shift", true);
        Run(1.0f);
        _report.Line("{}: running: stamina {:.2f}, field of view {:.1f}", ACT, _stamina->Stamina(),
                     _fov->CameraFOV());
        RunUntil([this] { return _stamina->IsMovementBlocked(); });
        // A moment for the movement to answer the block before its state is read for the report.
        Run(0.1f);
        _report.Line(
            "{}: out of breath: stamina {:.2f}; run and jump blocked; the player goes on in the {} state",
            ACT, _stamina->Stamina(), StateName());
        TouchControls::ReleaseAll();
        RunUntil([this] { return !_stamina->IsMovementBlocked(); });
        _report.Line("{}: breath back: stamina {:.2f}; running allowed again", ACT, _stamina->Stamina());
    }

    void Jump() {
        // Held a few frames: the jump is taken in a physics step, which not every frame has.
        TouchControls::SetKey("Space", true);
        Run(0.05f);
        TouchControls::SetKey("Space", false);
        float widest = 0.0f;
        // The condition also does the measuring: each time it is checked it keeps the widest view
        // so far, which would be lost if the view were read after landing.
        RunUntil(
            [&] {
                widest = std::max(widest, _fov->CameraFOV());
                // Ground contact alone is not enough, since the feet can still touch the ground
                // while the Jump state is active; the player has landed when both tests agree.
                return _motor->IsGrounded() && _movement->ActiveState() != MovementStateType::Jump;
            },
            3.0f);
        _report.Line("{}: jumped: the field of view widened to {:.1f} in the air", ACT, widest);
        Run(1.0f);
    }

    // Measures the camera standing, crouched, with crouch let go under the ceiling, and out in the
    // open again. The state names and heights are read afresh for each line.
    void CrouchUnderTheLedge() {
        PlaceAt(BEFORE_THE_TUNNEL, 180.0f);
        const float standing = CameraHeight();
        // Crouching comes half a second before walking, so the player is already low on reaching
        // the 1.4 m ceiling.
        TouchControls::SetKey("C", true);
        Run(0.5f);
        TouchControls::SetAxis(engine::Input::VERTICAL, 1.0f);
        // The player walks toward -Z, so z falls as it advances and the test is for less than the
        // mark: from -3 to -8 is 5 m, with 8 s allowed.
        RunUntil([this] { return _player.GetTransform().Position().z < UNDER_THE_CEILING_Z; }, 8.0f);
        TouchControls::SetAxis(engine::Input::VERTICAL, 0.0f);
        Run(0.5f);
        _report.Line(
            "{}: crouched under the tunnel's 1.4 m ceiling: the camera went from {:.2f} m to {:.2f} m "
            "above the feet",
            ACT, standing, CameraHeight());
        TouchControls::SetKey("C", false);
        Run(1.0f);
        _report.Line(
            "{}: crouch let go under the ceiling: still in the {} state, the camera at {:.2f} m; "
            "standing up is blocked",
            ACT, StateName(), CameraHeight());
        // The crouch key is already up here, so the walk out is made in whatever state the ceiling
        // forces, and standing up afterwards needs no further key.
        TouchControls::SetAxis(engine::Input::VERTICAL, 1.0f);
        RunUntil([this] { return _player.GetTransform().Position().z < PAST_THE_TUNNEL_Z; }, 8.0f);
        TouchControls::SetAxis(engine::Input::VERTICAL, 0.0f);
        Run(1.0f);
        _report.Line("{}: out from under it: {} again, the camera back at {:.2f} m", ACT, StateName(),
                     CameraHeight());
    }

    // Asks for the same lean twice, once in a run and once standing by the wall, and reports the
    // state the handler really took rather than the one requested.
    void LeanAtTheWall() {
        PlaceAt(OPEN_GROUND, 0.0f);
        TouchControls::SetAxis(engine::Input::VERTICAL, 1.0f);
        TouchControls::SetKey("Left Shift", true);
        Run(0.8f);
        _lean->SetLeanState(BodyLeanState::Right);
        _report.Line("{}: leaning while running: {}", ACT, LeanName());
        // Moving to the wall also lets go of the run keys, so the second request is made by a
        // standing player.
        PlaceAt(BY_THE_WALL, -90.0f);
        _lean->SetLeanState(BodyLeanState::Right);
        Run(0.5f);
        // MaxLeanPercent is a fraction despite its name: 0.5 is printed as 50%.
        _report.Line("{}: leaning right beside the wall: {}, {:.0f}% of a full lean", ACT, LeanName(),
                     _lean->MaxLeanPercent() * 100.0f);
        // Back to the centre, because the lean is set on the handler directly and releasing the
        // controls would not undo it.
        _lean->SetLeanState(BodyLeanState::Center);
        Run(0.3f);
    }

    void WalkOffTheLookout() {
        const IHealthManager* health = _player.HealthManager();
        // Health is read before the fall for comparison; a player without a health manager is
        // reported with 0 on both sides.
        const float before = health ? health->Health() : 0.0f;
        PlaceAt(ON_THE_LOOKOUT, 90.0f);
        float impact = 0.0f;
        // Added after PlaceAt has settled the player, so that an impact from being set down on the
        // platform is not taken for the fall. The listener writes to a local variable and must be
        // removed before this method returns.
        const engine::EventToken impactToken =
            _motor->FallImpact.Add([&impact](float speed) { impact = speed; });
        _report.Line("{}: walking off the {:.0f} m lookout", ACT, LOOKOUT_HEIGHT);
        TouchControls::SetAxis(engine::Input::VERTICAL, 1.0f);
        // The impact doubles as the sign of landing: it stays 0 until the event comes, and is
        // reported as 0.0 if it does not come within 8 s.
        RunUntil([&] { return impact > 0.0f; }, 8.0f);
        TouchControls::ReleaseAll();
        _motor->FallImpact.Remove(impactToken);
        _report.Line("{}: landed at {:.1f} m/s: health {:.0f} -> {:.0f}", ACT, impact, before,
                     health ? health->Health() : 0.0f);
        Run(1.0f);
    }

    void TreeFallsBeside() {
        PlaceAt(OPEN_GROUND, 0.0f);
        auto* pine = engine::Resources::Load<engine::Template>("Gathering/Pine");
        // Each step passes a null on, so a missing template, a failed instantiation and an object
        // without a Gatherable all end in the one check below.
        engine::SceneObject* object =
            pine ? engine::Instantiate(*pine, OPEN_GROUND + PINE_OFFSET, engine::Quat::Identity()) : nullptr;
        auto* tree = object ? object->GetComponent<Gatherable>() : nullptr;
        if (!tree) {
            _report.Line("{}: no pine to fell", ACT);
            return;
        }
        Run(0.2f);
        // The offset of 3 m and 4 m makes a distance of 5.0 m.
        _report.Line("{}: a pine is felled {:.1f} m away", ACT, glm::length(PINE_OFFSET));
        tree->ReceiveDamage(200.0f,
                            DamageArgs(DamageType::Cut, tree->GetGatherPosition(), {0, 0, 30}, &_player));
        // Time for the tree to come down while the head's listener reports any shake it causes.
        Run(6.0f);
    }

private:
    // Follows the head motion mixer to the transform it moves and takes the shake motion from that
    // object, or null if a link is absent. It is static because the constructor calls it while the
    // members are still being set up.
    static AdditiveShakeMotion* HeadShakeMotion(const FPSPlayer& player) {
        const IMotionMixer* mixer = player.HeadMotionMixer();
        engine::Transform* head = mixer ? mixer->TargetTransform() : nullptr;
        return head ? head->GetSceneObject().GetComponent<AdditiveShakeMotion>() : nullptr;
    }
    // Measured from the player's own position, so the height of the ground drops out: a camera at
    // y 8.6 over feet at 7.0 gives 1.6 m.
    float CameraHeight() const {
        return _height->GetTransform().Position().y - _player.GetTransform().Position().y;
    }
    std::string StateName() const {
        return std::string(MovementStateTypeUtils::Name(_movement->ActiveState()));
    }
    // Called right after a lean was requested, which is why any state other than left or right is
    // worded as a refusal.
    std::string LeanName() const {
        switch (_lean->LeanState()) {
            case BodyLeanState::Left:
                return "leaning left";
            case BodyLeanState::Right:
                return "leaning right";
            default:
                return "upright (refused)";
        }
    }

    engine::Runtime& _runtime;
    SampleReport& _report;
    FPSPlayer& _player;
    IMotorCC* _motor;
    IMovementControllerCC* _movement;
    StaminaManager* _stamina;
    CameraFOVHandler* _fov;
    CameraHeightController* _height;
    BodyLeanHandler* _lean;
    engine::Ref<AdditiveShakeMotion> _headShake;
    engine::EventToken _shakeToken = 0;
};

}  // namespace

bool PlayBody(engine::Runtime& runtime, SampleReport& report) {
    if (!engine::SceneLoader::Load(COURSE_SCENE)) {
        report.Line("{}: the course cannot be loaded", ACT);
        return false;
    }
    // The course's own player, brought to the open ground.
    auto* player = FindFirst<FPSPlayer>(runtime);
    // Accepts a missing player or motor quietly; the missing player is reported just below, and a
    // missing motor by Ready.
    if (IMotorCC* motor = player ? player->GetCC<IMotorCC>() : nullptr)
        motor->Teleport(OPEN_GROUND, engine::Quat::Identity(), true);
    if (!player) {
        report.Line("{}: there is no player", ACT);
        return false;
    }
    BodyDriver driver(runtime, report, *player);
    driver.Run(0.5f);
    if (!driver.Ready()) {
        report.Line("{}: the player lacks stamina, its camera parts, the lean or the head's shake motion",
                    ACT);
        return false;
    }
    driver.ListenToTheHead();
    // The order matters for the first two: Jump does not place the player itself and needs the
    // breath that RunOutOfBreath waits to get back.
    driver.RunOutOfBreath();
    driver.Jump();
    driver.CrouchUnderTheLedge();
    driver.LeanAtTheWall();
    driver.WalkOffTheLookout();
    driver.TreeFallsBeside();
    TouchControls::ReleaseAll();
    return true;
}
