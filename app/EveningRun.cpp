/*
 * Plays the evening scene from start to end without a display and writes what happens to the
 * report. PlayEvening loads the scene, looks up the player and the props, and then works through
 * them in a fixed order: tree, door, torch, a first try at the sleeping bag, the wait for night
 * and the sleep. EveningDriver carries the runtime, report and player through these steps, using
 * things through their interaction interface and advancing the simulation between a use and the
 * report on it. The sky lines depend on FindSky having run first, and during the wait and the
 * sleep they come from a listener on the clock's hour change.
 */
#include "app/EveningRun.h"

#include <cmath>
#include <functional>
#include <string>

#include <fmt/format.h>

#include "app/HeadlessAct.h"
#include "app/PlayerReport.h"
#include "character/Character/Player.h"
#include "engine/Audio/AudioSource.h"
#include "engine/Core/Runtime.h"
#include "engine/Math/Quat.h"
#include "engine/Physics/Rigidbody.h"
#include "engine/Rendering/Light.h"
#include "engine/Rendering/RenderSettings.h"
#include "survival/DayNight/AmbienceController.h"
#include "survival/Gathering/Gatherable.h"
#include "survival/Interaction/IHoverableInteractable.h"
#include "survival/Sleep/ISleepControllerCC.h"
#include "survival/Sleep/SleepingBag.h"
#include "survival/Vessik/World/World.h"
#include "survival/Vessik/World/WorldExtensions.h"
#include "survival/WorldObjects/Door.h"
#include "survival/WorldObjects/StandingLight.h"

namespace {

constexpr const char* ACT = "evening";
// A hard day leaves its mark, so the night's rest shows.
constexpr float DAY_DAMAGE = 40.0f;
// The limit handed to every RunUntil, so a condition that never comes true ends the wait instead
// of hanging the run.
constexpr float LONGEST_WAIT = 60.0f;
// What one swing of an axe deals a tree, as the gathering tools will.
constexpr float AXE_HIT = 20.0f;
// Caps the swings: at 20 a hit, at most 200 damage is dealt before the tree is reported as still
// standing.
constexpr int MAX_HITS = 10;

// Keeps references to the runtime, report and player, so all three must outlive it. The hour
// listener in PlayEvening holds a reference to the driver in turn and has to be removed before the
// driver goes.
class EveningDriver {
public:
    EveningDriver(engine::Runtime& runtime, SampleReport& report, Player& player)
        : _runtime(runtime), _report(report), _player(player) {}

    void Run(float seconds) { RunSeconds(_runtime, seconds); }
    // The leading :: picks the free function; without it the name would resolve to this
    // one-argument member. The result tells whether the condition was met, which PlayEvening uses
    // to decide if the player slept.
    bool RunUntil(const std::function<bool()>& done) { return ::RunUntil(_runtime, done, LONGEST_WAIT); }

    // A thing without an interactable component is skipped silently, and the caller sees that only
    // through an unchanged state in the report.
    void Use(engine::Behaviour& thing) {
        if (auto* interactable = thing.GetComponent<IHoverableInteractable>())
            interactable->OnInteract(_player);
    }
    // Reads the texts afresh on each call, so calling it before and after a use shows how the
    // prompt changed.
    static std::string Prompt(engine::Behaviour& thing) {
        const auto* interactable = thing.GetComponent<IHoverableInteractable>();
        return interactable
                   ? fmt::format("\"{}\" / \"{}\"", interactable->Title(), interactable->Description())
                   : "none";
    }

    // Reads the clock and the lights at the moment of the call, so it serves both the opening line
    // and the hour listener. A moon or ambience source that was not found prints as down or 0.00.
    void ReportSky() {
        const ITimeManager& clock = World::Time();
        const engine::Light* sun = engine::RenderSettings::Sun();
        std::string sky = "no sun";
        if (sun) {
            // The sun's height above the horizon, from its forward axis.
            float elevation = glm::degrees(std::asin(-sun->GetTransform().Forward().y));
            // Snaps values that would round to zero, since -0.3 would otherwise print as "-0". For
            // scale, a forward y of -0.5 gives asin(0.5), a sun 30 degrees up.
            if (std::abs(elevation) < 0.5f) elevation = 0.0f;
            // A disabled sun is printed with intensity 0.00, whatever value the light itself still
            // holds.
            sky = fmt::format("sun {} at {:.0f} degrees, intensity {:.2f}", sun->Enabled() ? "up" : "down",
                              elevation, sun->Enabled() ? sun->Intensity() : 0.0f);
        }
        _report.Line("{}: day {}, {:02}:{:02}: {}; moon {}; ambience day {:.2f}, night {:.2f}", ACT,
                     clock.Day(), clock.Hour(), clock.Minute(), sky,
                     _moon && _moon->Enabled() ? "up" : "down", _day ? _day->Volume() : 0.0f,
                     _night ? _night->Volume() : 0.0f);
    }

    // Fills the pointers ReportSky reads: the sources on the "Day" and "Night" children of the
    // ambience object, and the light named "Moon". Whatever is not found stays null, and with
    // several lights of that name the last one is kept.
    void FindSky(engine::Runtime& runtime) {
        if (auto* ambience = FindFirst<AmbienceController>(runtime)) {
            engine::Transform& sky = ambience->GetTransform();
            if (engine::Transform* day = sky.Find("Day"))
                _day = day->GetSceneObject().GetComponent<engine::AudioSource>();
            if (engine::Transform* night = sky.Find("Night"))
                _night = night->GetSceneObject().GetComponent<engine::AudioSource>();
        }
        for (engine::Light* light : runtime.FindObjectsOfType<engine::Light>(true))
            if (light->Name() == "Moon") _moon = light;
    }

    // Swings at the tree from the player's side until it falls, then waits for the trunk to land.
    void FellTree(IGatherable& tree, engine::Runtime& runtime) {
        const engine::Vector3 from = _player.GetTransform().Position();
        const engine::Vector3 at = tree.GetGatherPosition();
        // The push points level from the player to the tree with length 30, height being dropped
        // so that it has no upward part. With the player at (0, 0, 0) and the tree at (3, 1, 4),
        // it is (3, 0, 4) / 5 * 30 = (18, 0, 24). The two must stand apart horizontally for there
        // to be a direction.
        const engine::Vector3 push =
            glm::normalize(engine::Vector3(at.x - from.x, 0.0f, at.z - from.z)) * 30.0f;
        for (int hit = 1; hit <= MAX_HITS && tree.IsAlive(); ++hit) {
            tree.ReceiveDamage(AXE_HIT, DamageArgs(DamageType::Cut, at, push, &_player));
            _report.Line("{}: hit the tree ({}): health {:.0f}", ACT, hit, tree.Health());
            Run(0.4f);
        }
        // Counts bodies whose object name starts with "PineLog"; each comparison adds 0 or 1. It
        // searches the scene again on every call, because the logs appear while the wait is
        // running.
        const auto logs = [&runtime] {
            int count = 0;
            for (const engine::Rigidbody* body : runtime.FindObjectsOfType<engine::Rigidbody>())
                count += body->GetSceneObject().Name().starts_with("PineLog");
            return count;
        };
        // The first log ends this wait, and the half second after it leaves time for further ones
        // before the count is reported.
        RunUntil([&logs] { return logs() > 0; });
        Run(0.5f);
        _report.Line("{}: the tree {}; {} log(s) on the ground", ACT,
                     tree.IsAlive() ? "still stands" : "fell", logs());
    }

    void ReportHealth(const char* when) {
        const IHealthManager* health = _player.HealthManager();
        _report.Line("{}: health {}: {:.0f}", ACT, when, health ? health->Health() : 0.0f);
    }

private:
    engine::Runtime& _runtime;
    SampleReport& _report;
    Player& _player;
    engine::AudioSource* _day = nullptr;
    engine::AudioSource* _night = nullptr;
    engine::Light* _moon = nullptr;
};

}  // namespace

// The result is that of the sleep: besides a missing scene or prop, it is also false when the
// sleep does not begin or does not end within the allowed wait.
bool PlayEvening(engine::Runtime& runtime, SampleReport& report) {
    if (!OpenSceneForAct(runtime, report, ACT, EVENING_SCENE)) return false;
    // Lets the scene run two frames before the player and props are looked up.
    for (int f = 0; f < 2; ++f) runtime.Tick(HEADLESS_FRAME_TIME);
    Player* player = Player::LocalPlayer();
    auto* door = FindFirst<Door>(runtime);
    auto* torch = FindFirst<StandingLight>(runtime);
    auto* bag = FindFirst<SleepingBag>(runtime);
    auto* sleep = player ? player->GetCC<ISleepControllerCC>() : nullptr;
    if (!player || !door || !torch || !bag || !sleep) {
        report.Line("{}: the scene has no player with a sleep controller, door, torch or sleeping bag", ACT);
        return false;
    }
    EveningDriver driver(runtime, report, *player);
    driver.FindSky(runtime);
    // Not called again below; it is a named local so that it lasts until the function returns.
    const NoticeBoard board(report, ACT);
    driver.ReportSky();

    // Only the first gatherable with "Pine" in its name is felled. The break also keeps the loop
    // from walking on through a list gathered before the tree fell. With no pine the evening
    // simply goes on.
    for (Gatherable* gatherable : runtime.FindObjectsOfType<Gatherable>())
        if (gatherable->GetSceneObject().Name().find("Pine") != std::string::npos) {
            driver.FellTree(*gatherable, runtime);
            break;
        }

    report.Line("{}: the door's prompt: {}", ACT, EveningDriver::Prompt(*door));
    driver.Use(*door);
    driver.Run(1.5f);
    report.Line("{}: used the door: {}, prompt {}", ACT, door->IsClosed() ? "still closed" : "open",
                EveningDriver::Prompt(*door));
    driver.Use(*door);
    driver.Run(2.0f);
    report.Line("{}: used it again: {}, prompt {}", ACT, door->IsClosed() ? "closed" : "still open",
                EveningDriver::Prompt(*door));

    report.Line("{}: the torch's prompt: {}", ACT, EveningDriver::Prompt(*torch));
    driver.Use(*torch);
    driver.Run(1.0f);
    report.Line("{}: used the torch: {}, prompt {}", ACT, torch->FireEnabled() ? "lit" : "out",
                EveningDriver::Prompt(*torch));

    // Dealt before the first health line, so that the line after the night has a loss to be
    // compared with.
    if (IHealthManager* health = player->HealthManager()) health->ReceiveDamage(DAY_DAMAGE);
    driver.ReportHealth("after the day's work");
    report.Line("{}: trying to sleep in the afternoon", ACT);
    driver.Use(*bag);
    driver.Run(0.1f);

    // The hours pass: the sky as each one begins, through the wait and the night's sleep alike.
    ITimeManager& clock = World::Time();
    // Added only now, so the hourly lines cover the wait and the night. The two arguments are
    // ignored because ReportSky asks the clock itself.
    const engine::EventToken hours =
        clock.HourChanged.Add([&driver](int32_t, int32_t) { driver.ReportSky(); });
    driver.RunUntil([&clock] { return WorldExtensions::IsNightTime(clock); });
    report.Line("{}: evening has come at {:02}:{:02}; to the sleeping bag", ACT, clock.Hour(),
                clock.Minute());
    driver.Use(*bag);
    // The sleep has to be seen starting before its end is awaited: on its own, the second wait
    // would succeed at once while sleep is still inactive. The && skips it when sleep never
    // starts.
    const bool slept = driver.RunUntil([sleep] { return sleep->SleepActive(); }) &&
                       driver.RunUntil([sleep] { return !sleep->SleepActive(); });
    // The hour listener stays attached through this pause, so an hour that turns just after waking
    // is still reported.
    driver.Run(2.5f);
    clock.HourChanged.Remove(hours);
    report.Line("{}: {} at day {}, {:02}:{:02}", ACT, slept ? "woke" : "did not sleep", clock.Day(),
                clock.Hour(), clock.Minute());
    driver.ReportHealth("after the night");
    return slept;
}
