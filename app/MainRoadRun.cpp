/*
 * Plays one scripted session with the player and the van, stage by stage, and writes what it sees
 * to the report. A stage that cannot be done says why and returns false, which ends the act.
 * Arrive finds the player, the van, its door and exit and the touch rig and keeps pointers to
 * them; the later stages use these unchecked, so it has to come first. Input goes in as injected
 * touches, keys and held axes, frames are then run, and the outcome is read back from the game's
 * own objects. GetOut notes where the van and its exit point are, and LeaveAndComeBack drops the
 * pointers, travels to the menu and back, runs Arrive again and measures against those notes.
 */
#include "app/MainRoadRun.h"

#include <cmath>
#include <optional>
#include <string>

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "app/HeadlessAct.h"
#include "app/PlayerReport.h"
#include "character/Character/Player.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/Core/SceneObject.h"
#include "engine/Input/Input.h"
#include "engine/Input/TouchControls.h"
#include "engine/Math/Mathf.h"
#include "engine/Physics/Rigidbody.h"
#include "engine/Rendering/Camera.h"
#include "engine/Widgets/RectTransform.h"
#include "foundation/PlayerData/PlayerLocalData.h"
#include "game/Economy/EconomyManager.h"
#include "game/Events/NamedEvents.h"
#include "game/Modes/GameManager.h"
#include "game/Modes/GameMode.h"
#include "game/Modes/MainMenuManager.h"
#include "game/Scenes/SceneLoader.h"
#include "game/Touch/TactylRig.h"
#include "game/Vehicles/EnterVehicleInteractable.h"
#include "game/Vehicles/ExitVehicleInput.h"
#include "game/Vehicles/VehicleLookups.h"
#include "survival/Interaction/IHoverable.h"
#include "survival/Interaction/IInteractionHandlerCC.h"
#include "ui/Panels/IPanel.h"
#include "ui/Panels/PanelManagerUI.h"
#include "vehicle/Camera/Veltrum_Camera.h"
#include "vehicle/Controller/Veltrum_CarController.h"
#include "vehicle/Controller/Veltrum_Engine.h"
#include "vehicle/Controller/Veltrum_Gearbox.h"
#include "vehicle/Lights/Veltrum_Lights.h"
#include "vehicle/Settings/Veltrum_Settings.h"
#include "vehicle/Wheels/Veltrum_WheelCollider.h"

using engine::TouchControls;
using engine::Vector3;

namespace {

// Put at the head of the lines this act reports, and handed to OpenSceneForAct for the same
// purpose of telling the acts apart.
constexpr const char* ACT = "main road";
// The scene comes up, the van arrives and parks frozen within a few seconds.
constexpr float LONGEST_ARRIVAL = 6.0f;
// Past the van's freeze: a van nobody got into stands still from then on.
constexpr float SETTLE = 2.0f;
// Close enough to the door for the view to reach it.
constexpr float DOOR_DISTANCE = 1.3f;
// These two limits count frames, not seconds, so the time they allow changes with
// HEADLESS_FRAME_TIME.
constexpr int MAX_WALK_FRAMES = 900;
constexpr int MAX_LOOK_FRAMES = 120;
// Kilometres, to match TotalDistance. Together with the 90 s limit below it asks for an average of
// only 12 km/h (0.3 km / 90 s * 3600), which leaves time for turning round first.
constexpr float DRIVE_KM = 0.3f;
constexpr float LONGEST_DRIVE = 90.0f;
// Simulated seconds between two lines of driving figures.
constexpr float REPORT_EVERY = 4.0f;
// Slow enough to get out.
constexpr float WALKING_PACE = 3.0f;
// Scene ids in the game's scene list, and how long a load behind the loading screen may take.
constexpr int MENU_ID = 0;
// Goes with MAP_SCENE as MENU_ID goes with MENU_SCENE: Travel loads by id but waits for the
// scene's name, so a pair that does not match runs into LONGEST_TRAVEL and fails.
constexpr int MAP_ID = 1;
constexpr float LONGEST_TRAVEL = 15.0f;
// Where the forest road ends, north and south, on the line x = 0.
constexpr float ROAD_NORTH_END = 780.0f;
constexpr float ROAD_SOUTH_END = -20.0f;

// Position and heading in one phrase, so that poses read alike wherever the act reports them.
std::string Pose(const engine::Transform& t) {
    return fmt::format("{} heading {:.1f} degrees", PointText(t.Position()), HeadingDegrees(t.Rotation()));
}

// Where an on-screen control is, in screen pixels: the middle of its rectangle.
std::optional<engine::Vector2> ScreenCentre(const engine::SceneObject* control) {
    // A missing control and one without a rectangle both come out as no position, so callers have
    // one case to handle.
    const auto* rect = control ? control->GetComponent<engine::RectTransform>() : nullptr;
    if (!rect) return std::nullopt;
    Vector3 corners[4];
    rect->GetWorldCorners(corners);
    // Corners 0 and 2 lie diagonally opposite, so their average is the middle: (100, 40) and (180,
    // 120) give (140, 80).
    return engine::Vector2((corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f);
}

// A finger's tap on the touch screen, as the player's: it lands and lifts, each heard by the event system
// in one frame and reaching the controls' keys in the next.
void TapAt(engine::Runtime& runtime, engine::Vector2 at) {
    // The landing and the lifting must carry the same finger number, or the lift would not end the
    // touch that began. A whole tap takes four frames, and the last two let the release get
    // through before the caller looks at the result.
    constexpr int FINGER = 7;
    engine::Input::InjectTouch(FINGER, engine::TouchPhase::Began, at);
    runtime.RunFrames(2, HEADLESS_FRAME_TIME);
    engine::Input::InjectTouch(FINGER, engine::TouchPhase::Ended, at);
    runtime.RunFrames(2, HEADLESS_FRAME_TIME);
}

// The steering wheel is the default branch, so a value without a case of its own is reported as
// that too.
const char* ControlName(Veltrum_Settings::MobileController control) {
    switch (control) {
        case Veltrum_Settings::MobileController::TouchScreen:
            return "arrow buttons";
        case Veltrum_Settings::MobileController::Gyro:
            return "tilt";
        case Veltrum_Settings::MobileController::Joystick:
            return "joystick";
        default:
            return "steering wheel";
    }
}

// Running is asked first; starting is told only of an engine that does not yet run.
const char* EngineState(const Veltrum_Engine& engine) {
    return engine.EngineRunning() ? "running" : engine.EngineStarting() ? "starting" : "off";
}

std::string PanelName(const IPanel* panel) {
    return panel ? panel->GetSceneObject().Name() : std::string("none");
}

// Asks whether the stick is active in the whole hierarchy, so a stick under a hidden parent counts
// as hidden, as does a missing one. Reported before, during and after the drive, which shows the
// rig switching over.
std::string RigState(TactylRig& rig) {
    const engine::SceneObject* stick = rig.Joystick();
    return fmt::format("walking controls {}, use button {}, camera button {}",
                       stick && stick->ActiveInHierarchy() ? "shown" : "hidden",
                       rig.UseButtonEnabled() ? "shown" : "hidden",
                       rig.CameraButtonEnabled() ? "shown" : "hidden");
}

// Holds what the stages share. The scene objects are borrowed, never owned: the pointers are good
// from a successful Arrive until LeaveAndComeBack clears them, and again after the second Arrive.
class MainRoad {
public:
    MainRoad(engine::Runtime& runtime, SampleReport& report) : _runtime(runtime), _report(report) {}

    bool Play() {
        // The three listeners are locals of Play, subscribed before the first wait and in scope
        // through every stage, the trip to the menu included. Their callbacks use this object,
        // which outlives them.
        Listening entered(NamedEvents::OnVehicleEnter, [this](const engine::EventPayload&) {
            _report.Line("{}: event OnVehicleEnter", ACT);
        });
        Listening left(NamedEvents::OnVehicleExit,
                       [this](const engine::EventPayload&) { _report.Line("{}: event OnVehicleExit", ACT); });
        Listening awards(NamedEvents::OnEXPGiven, [this](const engine::EventPayload& payload) {
            // The payload can hold other types; without an int in it there is no amount to tell,
            // and the award is passed over. The van is checked too, because the distance is read
            // from it and the pointer is null before the first arrival and while the menu is open.
            const int* amount = std::get_if<int>(&payload);
            if (amount && _van)
                _report.Line("{}: +{} experience at {:.2f} km", ACT, *amount, _van->TotalDistance());
        });
        if (!Arrive("the map is open")) return false;
        // The order matters: each stage starts from the state the one before it left, and the
        // first false skips the rest.
        if (!ClosePanels() || !GetIn() || !Drive() || !GetOut()) return false;
        return LeaveAndComeBack();
    }

private:
    // Waits for the player and the van, and tells where each stands.
    bool Arrive(const char* how) {
        // The player and the van are brought by different managers, so the wait is for both. It
        // ends as soon as both are there, or gives up after LONGEST_ARRIVAL.
        const bool ready = RunUntil(
            _runtime,
            [&] {
                GameManager* manager = GameManager::Instance();
                return Player::LocalPlayer() && manager && manager->SpawnedVehicle();
            },
            LONGEST_ARRIVAL);
        if (!ready) {
            _report.Line("{}: no player or no van came within {:.0f} s", ACT, LONGEST_ARRIVAL);
            return false;
        }
        // Lets the van come to rest before anything is looked up or measured. The objects are
        // fetched afterwards, and afresh on each call, since the second arrival meets a newly
        // loaded map.
        RunSeconds(_runtime, SETTLE);
        _player = Player::LocalPlayer();
        engine::SceneObject* vanObject = GameManager::Instance()->SpawnedVehicle();
        _van = vanObject ? vanObject->GetComponent<Veltrum_CarController>() : nullptr;
        _door = vanObject ? vanObject->GetComponentInChildren<EnterVehicleInteractable>(true) : nullptr;
        _exit = vanObject ? vanObject->GetComponentInChildren<ExitVehicleInput>(true) : nullptr;
        _rig = VehicleLookups::TouchRig();
        // The gate for all later stages, which use these five without asking again. One missing
        // piece is enough to end the act here.
        if (!_player || !_van || !_door || !_exit || !_rig) {
            _report.Line("{}: the van lacks its door or exit, or the scene its touch rig", ACT);
            return false;
        }
        const engine::Camera* view = engine::Camera::Main();
        _report.Line(
            "{}: {}: the game mode placed '{}' at {}; the scene camera is {}; the main camera is '{}'", ACT,
            how, _player->GetSceneObject().Name(), Pose(_player->GetTransform()),
            _runtime.FindObject("Scene Camera") ? "still there" : "gone", view ? view->Name() : "none");
        const engine::Rigidbody* body = _van->Rigid();
        size_t wheelsOn = 0;
        // A bool adds as 0 or 1, so the sum is the number of wheels switched on.
        for (const Veltrum_WheelCollider* wheel : _van->AllWheelColliders()) wheelsOn += wheel->Enabled();
        _report.Line("{}: the game manager brought '{}' to {}; parked {} with {} of {} wheels on", ACT,
                     _van->GetSceneObject().Name(), Pose(_van->GetTransform()),
                     body && body->IsKinematic() ? "frozen" : "free", wheelsOn,
                     _van->AllWheelColliders().size());
        _report.Line("{}: touch rig: {}", ACT, RigState(*_rig));
        return true;
    }

    // The player interface opens with two panels stacked; Escape closes the newest first.
    bool ClosePanels() {
        // Two Escapes at most, and fewer when the layer empties sooner. The name and the count are
        // reported before the key goes down, while the panel is still on the layer.
        for (int i = 0; i < 2; ++i) {
            const auto& layer = PanelManagerUI::Layer(0);
            if (layer.empty()) break;
            const IPanel* top = layer.back();
            _report.Line("{}: panel '{}' is shown ({} on its layer); Escape", ACT, PanelName(top),
                         layer.size());
            // The press and the release each get a frame of their own. Without the released frame
            // the key would still be down in the next round, and the second panel would see no new
            // press.
            engine::Input::InjectKey(engine::Key::Escape, true);
            _runtime.Tick(HEADLESS_FRAME_TIME);
            engine::Input::InjectKey(engine::Key::Escape, false);
            _runtime.Tick(HEADLESS_FRAME_TIME);
        }
        // A panel that stays open is reported but does not end the act.
        const auto& layer = PanelManagerUI::Layer(0);
        _report.Line("{}: panels left on the first layer: {}", ACT,
                     layer.empty() ? std::string("none") : PanelName(layer.back()));
        return true;
    }

    // Walks to the door, tilts the view until something can be used, taps the on-screen use button
    // and waits for the switch from walking to driving. The driving options are stored beforehand,
    // so that they are in place when the player gets in.
    bool GetIn() {
        IInteractionHandlerCC* hands = _player->GetCC<IInteractionHandlerCC>();
        if (!hands) {
            _report.Line("{}: the player has no interaction handler", ACT);
            return false;
        }
        // The player's own driving options, as the settings screen keeps them.
        PlayerLocalData::SetSelectedTransmission(1);
        // The line reported at the wheel sets these saved numbers beside the gearbox type and
        // touch control that Veltrum_Settings then holds, which shows whether they were taken
        // over.
        PlayerLocalData::SetSelectedControl(3);
        _report.Line("{}: the player's options: transmission 1, touch control 3", ACT);
        // Held as a Ref because WalkUpTo tests it before each frame and stops walking if the door
        // is gone.
        const engine::Ref<engine::SceneObject> door(&_door->GetSceneObject());
        _report.Line("{}: walking to the van's door, {:.2f} m away", ACT,
                     glm::distance(door->GetTransform().Position(), _player->GetTransform().Position()));
        // The number of frames walked is not looked at. A walk that ran out of frames shows up
        // below instead, as nothing in view.
        WalkUpTo(_runtime, _player->GetTransform(), door, DOOR_DISTANCE, MAX_WALK_FRAMES);
        // The -0.3 is a look axis value held on each frame, not an angle; the tilt goes on until
        // the handler has something in view or the frames run out.
        LookUntilInView(_runtime, *hands, -0.3f, MAX_LOOK_FRAMES);
        const IHoverable* inView = hands->Hoverable();
        if (!inView) {
            _report.Line("{}: the door never came into view (the player stands at {})", ACT,
                         Pose(_player->GetTransform()));
            return false;
        }
        // The position is taken from the button's own rectangle at this moment, so the tap follows
        // the layout and screen size.
        const std::optional<engine::Vector2> use = ScreenCentre(_rig->UseButton());
        if (!use) {
            _report.Line("{}: the touch rig has no use button on screen", ACT);
            return false;
        }
        _report.Line("{}: in view: '{}' ({}); a tap on the use button at ({:.0f}, {:.0f})", ACT,
                     inView->Title(), inView->Description(), use->x, use->y);
        TapAt(_runtime, *use);
        // Getting in shows in two places, the exit input that reports driving and the walking
        // player that is switched off, and both are waited for. A timeout is not acted on here;
        // the question is asked again after the extra tenth of a second.
        RunUntil(
            _runtime, [&] { return _exit->IsDriving() && !_player->GetSceneObject().ActiveSelf(); }, 1.0f);
        // The entry takes three frames: the body wakes and the van's camera comes on after the first.
        RunSeconds(_runtime, 0.1f);
        if (!_exit->IsDriving()) {
            _report.Line("{}: the player did not get in", ACT);
            return false;
        }
        const Veltrum_Settings& settings = Veltrum_Settings::Instance();
        const engine::Camera* view = engine::Camera::Main();
        // Without a vehicle camera the view is reported as outside.
        const Veltrum_Camera* follow = VehicleLookups::VehicleCamera();
        _report.Line(
            "{}: at the wheel: the walking player is {}, engine {}, gearbox {} (saved transmission {}), "
            "touch control {} (saved control {}), the main camera is '{}'{}",
            ACT, _player->GetSceneObject().ActiveSelf() ? "still there" : "hidden",
            EngineState(*_van->Engine()),
            settings.transmissionType == Veltrum_Settings::TransmissionType::Automatic_DNRP
                ? "drive-neutral-reverse-park"
                : "automatic",
            PlayerLocalData::GetSelectedTransmission(), ControlName(settings.mobileController),
            PlayerLocalData::GetSelectedControl(), view ? view->Name() : "none",
            follow && follow->cameraMode() == Veltrum_Camera::CameraMode::FPS ? " inside" : " outside");
        _report.Line("{}: touch rig: {}", ACT, RigState(*_rig));
        return true;
    }

    bool Drive() {
        // The walking stick is hidden at the wheel; the van's pedals and wheel are the drive axes, as W, S,
        // A and D feed them. The driver makes for the road's farther end, turning round first if need be,
        // so that a van parked anywhere along it has the room.
        const Vector3 at = _van->GetTransform().Position();
        // The middle of the road is at z = (780 - 20) / 2 = 380. A van at z = 100 heads north with
        // 680 m ahead, one at z = 500 south with 520 m; from anywhere between the ends at least
        // 400 m remain, more than the 300 m to be driven.
        const bool north = at.z < (ROAD_NORTH_END + ROAD_SOUTH_END) * 0.5f;
        const Vector3 end(0.0f, 0.0f, north ? ROAD_NORTH_END : ROAD_SOUTH_END);
        _report.Line("{}: the drive axis forward (W held), steering for the road's {} end", ACT,
                     north ? "north" : "south");
        // Counts simulated seconds by adding one frame's time per round, so the limits do not
        // depend on how fast the machine runs.
        float clock = 0.0f;
        float next = REPORT_EVERY;
        bool tried = false;
        // Ends on whichever comes first, the time or the distance; the check after the loop tells
        // which it was.
        for (; clock < LONGEST_DRIVE && _van->TotalDistance() < DRIVE_KM; clock += HEADLESS_FRAME_TIME) {
            // The axes are set anew before each frame, as the angle to the road's end changes
            // while the van moves.
            Steer(end);
            _runtime.Tick(HEADLESS_FRAME_TIME);
            if (clock >= next) {
                // Moved on by a fixed step rather than set from the clock, so the reports stay
                // near 4, 8, 12 s and do not drift.
                next += REPORT_EVERY;
                Figures();
            }
            // Getting out is for walking pace only: at speed the use button is hidden, and E does nothing.
            if (!tried && _van->speed() > 20.0f) {
                // Set at once so that the key is tried a single time, on the first round above 20
                // km/h, far beyond walking pace.
                tried = true;
                TouchControls::SetKey("E", true);
                // The key is down for exactly this frame, with the axes still as Steer left them;
                // the loop's next frame is the first with it up.
                _runtime.Tick(HEADLESS_FRAME_TIME);
                TouchControls::SetKey("E", false);
                _report.Line("{}: the keyboard's E at {:.0f} km/h: the player is {}; use button {}", ACT,
                             _van->speed(), _exit->IsDriving() ? "still at the wheel" : "OUT",
                             _rig->UseButtonEnabled() ? "shown" : "hidden");
            }
        }
        Figures();
        // Asks the distance, not the clock, so a van that gets there in the very last frame still
        // counts.
        if (_van->TotalDistance() < DRIVE_KM) {
            _report.Line("{}: the van did not cover {:.1f} km in {:.0f} s", ACT, DRIVE_KM, LONGEST_DRIVE);
            return false;
        }
        _report.Line("{}: the drive axis full back (S held): the driver brakes", ACT);
        // Set once and left held while RunUntil plays the frames. The sideways axis keeps the last
        // value Steer gave it until ReleaseAll.
        TouchControls::SetAxis(engine::Input::VERTICAL, -1.0f);
        // The size of the speed is compared, so rolling backwards does not pass for standing
        // still. Below 1 km/h counts as stopped, which is well within WALKING_PACE.
        const bool stopped = RunUntil(
            _runtime, [&] { return std::abs(_van->speed()) < 1.0f; }, 20.0f);
        // Let go before the result is looked at, so neither outcome leaves the pedals held; the
        // frame after it lets the van feel the release.
        TouchControls::ReleaseAll();
        _runtime.Tick(HEADLESS_FRAME_TIME);
        if (!stopped) {
            _report.Line("{}: the van never slowed to a stop", ACT);
            return false;
        }
        Figures();
        // The economy is only reported on: without one this line is left out and the drive still
        // counts.
        if (const EconomyManager* economy = EconomyManager::Instance())
            _report.Line("{}: the economy has credited {} experience in this stay", ACT,
                         economy->ExpEarned());
        return true;
    }

    // Taps the same use button as on the way in, now to get out. It worked when both signs have
    // turned back: the exit input no longer reports driving and the walking player is active
    // again.
    bool GetOut() {
        const float speed = std::abs(_van->speed());
        const std::optional<engine::Vector2> use = ScreenCentre(_rig->UseButton());
        _report.Line("{}: at {:.2f} km/h ({} walking pace) the use button is {}; a tap on it", ACT, speed,
                     speed <= WALKING_PACE ? "within" : "above",
                     _rig->UseButtonEnabled() ? "shown" : "hidden");
        // A missing button is not told apart here; without a tap the player stays at the wheel and
        // the check below fails.
        if (use) TapAt(_runtime, *use);
        if (_exit->IsDriving() || !_player->GetSceneObject().ActiveSelf()) {
            _report.Line("{}: the player did not get out", ACT);
            return false;
        }
        // The exit point may be missing, in which case the distance is reported as -1.00 m, a
        // value no real distance can have.
        const engine::Transform* point = _exit->ExitPoint();
        const engine::Rigidbody* body = _van->Rigid();
        const engine::Camera* view = engine::Camera::Main();
        _report.Line(
            "{}: out of the van at {}, {:.2f} m from its exit point; the van is {} with its engine {}; "
            "the main camera is '{}'",
            ACT, Pose(_player->GetTransform()),
            point ? glm::distance(point->Position(), _player->GetTransform().Position()) : -1.0f,
            body && body->IsKinematic() ? "frozen" : "free", EngineState(*_van->Engine()),
            view ? view->Name() : "none");
        _report.Line("{}: touch rig: {}", ACT, RigState(*_rig));
        // Kept as plain positions, not as pointers, because the van and its exit point go with the
        // map and the comparison comes after it has been loaded again.
        _parkedAt = _van->GetTransform().Position();
        _exitAt = point ? point->Position() : Vector3(0.0f);
        return true;
    }

    // Leaving the map saves the van's pose and the player's next one; the menu's showroom shows the van;
    // coming back finds both where they were left.
    bool LeaveAndComeBack() {
        _report.Line("{}: leaving for the menu", ACT);
        // All of these go with the map.
        _player = nullptr;
        // The experience listener is still subscribed during the trip and checks this pointer, so
        // clearing it keeps an award in the menu from reading a van that is gone. Arrive fills all
        // five again.
        _van = nullptr;
        _door = nullptr;
        _exit = nullptr;
        _rig = nullptr;
        if (!Travel(MENU_ID, MENU_SCENE)) {
            _report.Line("{}: the menu could not be loaded", ACT);
            return false;
        }
        // Read after the map has closed, so these are the values that leaving it stored, filed
        // under the map's scene name. All four have to be present before any is used.
        const auto vanAt = PlayerLocalData::GetSavedVehiclePosition(MAP_SCENE);
        const auto vanTurn = PlayerLocalData::GetSavedVehicleRotation(MAP_SCENE);
        const auto playerAt = PlayerLocalData::GetSavedPlayerPosition(MAP_SCENE);
        const auto playerTurn = PlayerLocalData::GetSavedPlayerRotation(MAP_SCENE);
        if (!vanAt || !vanTurn || !playerAt || !playerTurn) {
            _report.Line("{}: nothing was saved for '{}'", ACT, MAP_SCENE);
            return false;
        }
        _report.Line(
            "{}: saved for '{}': the van at {} heading {:.1f} degrees, the player at {} heading {:.1f} "
            "degrees",
            ACT, MAP_SCENE, PointText(*vanAt), HeadingDegrees(*vanTurn), PointText(*playerAt),
            HeadingDegrees(*playerTurn));
        // The showroom's van may come some frames after the menu opens. If it does not come in
        // time the showroom is reported as empty, and the act goes on.
        const bool shown = RunUntil(
            _runtime,
            [] {
                const MainMenuManager* menu = MainMenuManager::Instance();
                return menu && menu->SpawnedVehicle();
            },
            LONGEST_ARRIVAL);
        const MainMenuManager* menu = MainMenuManager::Instance();
        // The menu is used only when the wait succeeded, since the wait is what established that
        // there is one.
        const engine::SceneObject* model = shown ? menu->SpawnedVehicle() : nullptr;
        const Veltrum_Lights* lights = model ? model->GetComponent<Veltrum_Lights>() : nullptr;
        _report.Line("{}: the menu's showroom shows {}{}", ACT, model ? "'" + model->Name() + "'" : "nothing",
                     lights && lights->lowBeamHeadlights ? " with its low beams on" : "");

        _report.Line("{}: back to the forest", ACT);
        // Arrive also repeats the settling time, so the distances below are taken from a van at
        // rest.
        if (!Travel(MAP_ID, MAP_SCENE) || !Arrive("back again")) return false;
        // Both distances are told, not judged: coming back succeeds whatever they are.
        _report.Line(
            "{}: the van stands {:.2f} m from where it was parked, the player {:.2f} m from the van's "
            "exit point",
            ACT, glm::distance(_van->GetTransform().Position(), _parkedAt),
            glm::distance(_player->GetTransform().Position(), _exitAt));
        return true;
    }

    // Through the game's scene loader, as the game's screens go from scene to scene (behind the loading
    // screen, saving the player's state to the cloud); straight through the engine's when the boot did
    // not run.
    bool Travel(int sceneId, const char* scene) {
        ::SceneLoader* loader = ::SceneLoader::Instance();
        // Without the game's loader the engine loads the scene within this call, so there is
        // nothing to wait for.
        if (!loader) return engine::SceneLoader::Load(scene) != nullptr;
        // Only starts the load; the wait below plays the frames in which it gets done.
        loader->LoadSceneAsync(sceneId);
        return RunUntil(
            _runtime,
            [&] {
                // An idle loader does not say which scene is open, so the name is compared as
                // well. While no scene is active the wait simply goes on.
                const engine::Scene* open = _runtime.ActiveScene();
                return loader->IsIdle() && open && open->Name() == scene;
            },
            LONGEST_TRAVEL);
    }

    // Full throttle towards `target` once the van points at it; slowly and on full lock while it turns.
    void Steer(const Vector3& target) {
        // Height is dropped from both directions, so a slope or a nose pointing up does not change
        // the steering angle.
        const engine::Transform& van = _van->GetTransform();
        const Vector3 to(target.x - van.Position().x, 0.0f, target.z - van.Position().z);
        const Vector3 forward(van.Forward().x, 0.0f, van.Forward().z);
        const float angle = engine::Mathf::SignedAngle(forward, to, Vector3(0.0f, 1.0f, 0.0f));
        // Steers in proportion to the angle: 10 degrees off gives 0.4 of the lock, 25 or more the
        // full lock, and the sign picks the side.
        TouchControls::SetAxis(engine::Input::HORIZONTAL, engine::Mathf::Clamp(angle / 25.0f, -1.0f, 1.0f));
        // At 40 degrees off the throttle is 0.35, which keeps the turn slow; below 30 it is full,
        // although between 25 and 30 the wheel is still on full lock.
        TouchControls::SetAxis(engine::Input::VERTICAL, std::abs(angle) < 30.0f ? 1.0f : 0.35f);
    }

    // The gear is counted from 0 inside the gearbox and shown from 1, so a 0 in the report means
    // there is no gearbox.
    void Figures() {
        const Veltrum_Gearbox* gearbox = _van->Gearbox();
        _report.Line("{}: {:5.1f} km/h in gear {}, {:.2f} km driven, at {}", ACT, _van->speed(),
                     gearbox ? gearbox->currentGear() + 1 : 0, _van->TotalDistance(),
                     PointText(_van->GetTransform().Position()));
    }

    engine::Runtime& _runtime;
    SampleReport& _report;
    // Null until Arrive has found them, and null again while the menu is open.
    Player* _player = nullptr;
    Veltrum_CarController* _van = nullptr;
    EnterVehicleInteractable* _door = nullptr;
    ExitVehicleInput* _exit = nullptr;
    TactylRig* _rig = nullptr;
    // Written by GetOut and read once the map has been loaded again.
    Vector3 _parkedAt{0.0f};
    Vector3 _exitAt{0.0f};
};

}  // namespace

// The scene has to be open before the act starts, as its first step is to wait for what that scene
// brings. The act object lives just for this call.
bool PlayMainRoad(engine::Runtime& runtime, SampleReport& report) {
    if (!OpenSceneForAct(runtime, report, ACT, MAP_SCENE)) return false;
    return MainRoad(runtime, report).Play();
}
