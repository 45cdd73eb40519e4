/*
 * Drives the road act frame by frame in the headless runtime and tells what happens as report
 * lines. PlayRoad opens the scene, checks that the player's van has the parts the act needs, lets
 * it settle and hands it to a RoadDriver. Play then goes through its stages in a fixed order; the
 * driving ones go through Drive, which overrides the van's inputs and ticks the runtime until a
 * time limit or a condition is met. Event listeners set local flags that the waits poll, and a
 * stage whose condition is not met in time ends the act with false.
 */
#include "app/RoadRun.h"

#include <any>
#include <cmath>
#include <vector>

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "app/HeadlessAct.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/SceneObject.h"
#include "engine/Widgets/Text.h"
#include "game/Economy/EconomyManager.h"
#include "game/Events/NamedEvents.h"
#include "game/Scenes/SceneLoaderHelper.h"
#include "vehicle/AddOns/Veltrum_FuelTank.h"
#include "vehicle/AddOns/Veltrum_OtherAddons.h"
#include "vehicle/Controller/Veltrum_CarController.h"
#include "vehicle/Controller/Veltrum_Engine.h"
#include "vehicle/Controller/Veltrum_Gearbox.h"
#include "vehicle/Controller/Veltrum_Input.h"
#include "vehicle/Controller/Veltrum_SceneManager.h"
#include "vehicle/Scene/Veltrum_Telemetry.h"

namespace {

constexpr const char* ACT = "road";
// Seconds between two lines of the van's figures.
constexpr float REPORT_EVERY = 4.0f;
// The straight's teleporter stands about a kilometre from the start.
constexpr float LONGEST_STRAIGHT = 120.0f;
// What is left in the tank for the run dry.
constexpr float LAST_LITRES = 0.03f;
// Seconds allowed for emptying the tank, and again for braking to a stop afterwards.
constexpr float LONGEST_RUN_DRY = 60.0f;

// Holds the van for one run of the act. It owns neither the van nor the tank, so both must outlive
// it.
class RoadDriver {
public:
    // Looks up the tank through the add-ons manager without checking it, so the caller must make
    // sure first that the manager and the tank exist, as PlayRoad does.
    RoadDriver(engine::Runtime& runtime, SampleReport& report, Veltrum_CarController& van)
        : _runtime(runtime), _report(report), _van(van), _tank(van.OtherAddonsManager()->FuelTank()) {}

    // Runs the stages in order, each starting from the speed and place the last one left the van
    // in. Returns false as soon as the teleport, the dry tank or the stop fails to come; otherwise
    // the result is that of EndPeriod.
    bool Play() {
        Veltrum_Engine* engine = _van.Engine();
        Veltrum_Input* inputs = _van.Inputs();
        _report.Line("{}: '{}' is the player's car; engine {} at {:.0f} rpm; {:.1f} of {:.0f} litres", ACT,
                     _van.Name(), engine->EngineRunning() ? "running" : "off", engine->EngineRPM(),
                     _tank->FuelTankCapacity(), _tank->FuelTankCapacityDefault());
        // This local lives until Play returns, so it spans the driving and the end of the period.
        // A payload that does not hold an int is passed over.
        Listening awards(NamedEvents::OnEXPGiven, [this](const engine::EventPayload& payload) {
            if (const int* amount = std::get_if<int>(&payload))
                _report.Line("{}: +{} experience at {:.2f} km", ACT, *amount, _van.TotalDistance());
        });

        _report.Line("{}: full throttle from rest", ACT);
        Drive({.throttleInput = 1.0f}, 8.0f);
        Telemetry();
        _report.Line("{}: a lane change to the left and back", ACT);
        const float before = Heading();
        // Equal and opposite steering for one second each, then a second with the wheel straight,
        // should bring the heading back near its first value. The fields not named here keep their
        // defaults, so no brake is applied.
        Drive({.throttleInput = 0.6f, .steerInput = -0.1f}, 1.0f);
        const float turned = Heading();
        Drive({.throttleInput = 0.6f, .steerInput = 0.1f}, 1.0f);
        Drive({.throttleInput = 0.6f}, 1.0f);
        _report.Line("{}: the heading went from {:.1f} to {:.1f} degrees and back to {:.1f}", ACT, before,
                     turned, Heading());

        _report.Line("{}: on down the straight", ACT);
        // Taken after the opening sprint and the lane change, so the distance reported below is
        // measured from here and not from where the van first stood.
        const engine::Vector3 start = Position();
        bool teleported = false;
        // A jump of more than 50 m within one frame can only be the teleporter: at 100 km/h, about
        // 27.8 m/s, the van needs some 1.8 s to drive that far.
        Drive({.throttleInput = 1.0f}, LONGEST_STRAIGHT, [&](const engine::Vector3& was) {
            teleported = glm::length(Position() - was) > 50.0f;
            return teleported;
        });
        if (!teleported) {
            _report.Line("{}: the van never reached the teleporter", ACT);
            return false;
        }
        _report.Line(
            "{}: the teleporter at the straight's end put the van back at the start ({:.0f}, {:.0f}), "
            "{:.0f} m behind where this run down the straight began; {:.2f} km driven",
            ACT, Position().x, Position().z, glm::length(Position() - start), _van.TotalDistance());

        bool dry = false;
        // Listens before the tank is drained, so the event cannot come unheard. The flag is
        // declared first and so outlives the listener that refers to it.
        Listening outOfFuel(NamedEvents::OnOutOfFuel, [&](const engine::EventPayload&) {
            dry = true;
            _report.Line("{}: out of fuel at {:.0f} km/h; the engine is {}", ACT, _van.speed(),
                         engine->EngineRunning() ? "still running" : "off");
        });
        _tank->SetFuelTankCapacity(LAST_LITRES);
        _report.Line("{}: the tank is down to {:.2f} litres; throttle on", ACT, _tank->FuelTankCapacity());
        // The flag is read after each frame, so the throttle is let go at the end of the frame in
        // which the event came.
        Drive({.throttleInput = 1.0f}, LONGEST_RUN_DRY, [&](const engine::Vector3&) { return dry; });
        if (!dry) {
            _report.Line("{}: the tank never ran dry", ACT);
            return false;
        }
        _report.Line("{}: the driver brakes", ACT);
        // The absolute value keeps a backward roll from counting as standing: -3 km/h is below
        // 0.5, but its size is not.
        const auto standing = [&](const engine::Vector3&) { return std::abs(_van.speed()) < 0.5f; };
        Drive({.brakeInput = 1.0f}, LONGEST_RUN_DRY, standing);
        // Drive does not tell whether it ended by the condition or by the time limit, so the
        // condition is asked once more.
        if (!standing(Position())) {
            _report.Line("{}: the van never came to a stop", ACT);
            return false;
        }
        _report.Line("{}: the van stopped with {:.2f} litres and the engine {}; {:.2f} km driven", ACT,
                     _tank->FuelTankCapacity(), engine->EngineRunning() ? "running" : "off",
                     _van.TotalDistance());
        // Drive leaves its last pedals in force, here a full brake. They are released before the
        // period ends, so that the braking reported there is not the driver's.
        inputs->DisableOverrideInputs();
        return EndPeriod();
    }

private:
    // Ends the play period through the scene's helper and waits for the summary event. Returns
    // false when there is no helper or the summary does not come in time; a missing economy only
    // leaves out its line.
    bool EndPeriod() {
        SceneLoaderHelper* period = SceneLoaderHelper::Instance();
        if (!period) {
            _report.Line("{}: the scene has no SceneLoaderHelper", ACT);
            return false;
        }
        bool summed = false;
        // Must be listening before LoadSceneAsync starts the end of the period, or an early
        // summary would be lost.
        Listening summary(NamedEvents::OnGameSummary, [&](const engine::EventPayload& payload) {
            const auto* args = std::get_if<engine::EventArgs>(&payload);
            // The three values are read by index, so a shorter list is ignored and the wait goes
            // on. Each must hold an int, as any_cast throws on another type.
            if (!args || args->size() < 3) return;
            summed = true;
            _report.Line("{}: the summary: {} soft currency, {} hard currency, {} experience", ACT,
                         std::any_cast<int>((*args)[0]), std::any_cast<int>((*args)[1]),
                         std::any_cast<int>((*args)[2]));
        });
        _report.Line("{}: the play period ends", ACT);
        period->LoadSceneAsync();
        // One frame lets the request take effect before the engine and brakes are reported.
        RunSeconds(_runtime, HEADLESS_FRAME_TIME);
        _report.Line("{}: the engine is {} and the van is held on its brakes ({})", ACT,
                     _van.engineRunning() ? "running" : "off", period->Braking() ? "braking" : "free");
        // The limit grows with the helper's own delay: a delay of 3 s allows 13 s. The extra
        // second leaves time to wait even when the delay is zero.
        if (!RunUntil(
                _runtime, [&] { return summed; }, 4.0f * period->LoadDelay() + 1.0f)) {
            _report.Line("{}: no summary came", ACT);
            return false;
        }
        if (const EconomyManager* economy = EconomyManager::Instance())
            _report.Line("{}: the economy earned {} soft currency, {} hard currency and {} experience here",
                         ACT, economy->ScEarned(), economy->HcEarned(), economy->ExpEarned());
        return true;
    }

    engine::Vector3 Position() const { return _van.GetTransform().Position(); }
    float Heading() const { return HeadingDegrees(_van.GetTransform().Rotation()); }

    // Holds `pedals` for up to `seconds`, reporting the van's figures now and then; stops early when
    // `done` (given the position before the frame) holds after a frame.
    void Drive(const Veltrum_Inputs& pedals, float seconds,
               const std::function<bool(const engine::Vector3&)>& done = {}) {
        // Set once for the whole stretch and not cleared on return, so the pedals stay as they are
        // until the next Drive or DisableOverrideInputs.
        _van.Inputs()->OverrideInputs(pedals);
        // The small margin absorbs rounding in the summed time: a sum of 0.99995 counts as a full
        // second and does not add a frame.
        for (float t = 0.0f; t < seconds - 1e-4f; t += HEADLESS_FRAME_TIME) {
            const engine::Vector3 was = Position();
            _runtime.Tick(HEADLESS_FRAME_TIME);
            _clock += HEADLESS_FRAME_TIME;
            if (_clock >= _nextReport) {
                // Steps on from the due time and not from the clock, so a late frame does not
                // shift the later reports: they fall due at 4, 8, 12 s and so on.
                _nextReport += REPORT_EVERY;
                Figures();
            }
            // Checked after the figures, so a report due on the last frame is still written.
            if (done && done(was)) return;
        }
    }

    // What the course's telemetry panel shows now: the first wheel's row and the car's own lines.
    void Telemetry() {
        const Veltrum_Telemetry* panel = FindFirst<Veltrum_Telemetry>(_runtime);
        if (!panel) return;
        std::string shown;
        // Appends a label's text, with "; " between entries. Missing labels and empty texts are
        // skipped and leave no stray separator.
        const auto add = [&](const engine::Ref<engine::Text>& label) {
            if (const engine::Text* text = label.Get(); text && !text->GetText().empty())
                shown += (shown.empty() ? "" : "; ") + text->GetText();
        };
        if (!panel->wheelInfos.empty()) {
            const Veltrum_Telemetry::WheelInfo& wheel = panel->wheelInfos.front();
            for (const auto* label :
                 {&wheel.wheelName, &wheel.RPM_Wheel, &wheel.Torque_Wheel, &wheel.Force_Wheel,
                  &wheel.Sideways_Wheel, &wheel.Forward_Wheel, &wheel.GroundHit_Wheel})
                add(*label);
        }
        for (const auto* label : {&panel->ABS, &panel->TCS, &panel->physicalSpeed, &panel->engineRPM,
                                  &panel->gear, &panel->finalTorque, &panel->throttle_V, &panel->clutch_V})
            add(*label);
        _report.Line("{}: telemetry: {}", ACT, shown);
    }

    void Figures() {
        const Veltrum_Gearbox* gearbox = _van.Gearbox();
        // The gear index counts from zero, so index 2 is shown as gear 3; a shown 0 means the van
        // has no gearbox.
        _report.Line("{}: {:5.1f} km/h in gear {}, {:4.0f} rpm, {:.2f} km driven, {:.3f} litres", ACT,
                     _van.speed(), gearbox ? gearbox->currentGear() + 1 : 0, _van.engineRPM(),
                     _van.TotalDistance(), _tank->FuelTankCapacity());
    }

    engine::Runtime& _runtime;
    SampleReport& _report;
    Veltrum_CarController& _van;
    Veltrum_FuelTank* _tank;
    // Seconds spent inside Drive, carried over from one stretch to the next; time run outside it
    // is not counted.
    float _clock = 0.0f;
    float _nextReport = REPORT_EVERY;
};

}  // namespace

// Opens the scene and makes sure of every part that RoadDriver uses unchecked before building one.
bool PlayRoad(engine::Runtime& runtime, SampleReport& report) {
    if (!OpenSceneForAct(runtime, report, ACT, ROAD_SCENE)) return false;
    // The course puts the player at the wheel as it starts.
    runtime.Tick(HEADLESS_FRAME_TIME);
    const Veltrum_SceneManager* cars = Veltrum_SceneManager::Instance();
    Veltrum_CarController* van = cars ? cars->activePlayerVehicle.Get() : nullptr;
    // The order matters: each pointer is tested before the next call goes through it.
    if (!van || !van->Enabled() || !van->Engine() || !van->Inputs() || !van->OtherAddonsManager() ||
        !van->OtherAddonsManager()->FuelTank()) {
        report.Line("{}: the course has no player's van with an engine, inputs and a tank", ACT);
        return false;
    }
    // Settle on the springs before the run.
    RunSeconds(runtime, 1.0f);
    return RoadDriver(runtime, report, *van).Play();
}
