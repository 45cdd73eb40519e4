/*
 * Plays the surfaces act: walks the local player over the ground, runs and jumps off a ledge,
 * drops a box and then asks for rewarded videos. PlaySurfaces steers through the touch controls
 * and steps the scene with a local tick, which also counts frames against the caller's limit and
 * reports changes of the speed factor. Footstep and impact lines come from a listener on the
 * player's footsteps, which stays on until the box is done. The videos come last, with game time
 * stopped, and are not counted against the frame limit.
 */
#include "app/SurfacesRun.h"

#include <cmath>
#include <string>

#include "app/HeadlessAct.h"
#include "character/Character/Player.h"
#include "character/Footsteps/FootstepsController.h"
#include "character/Movement/IMotorCC.h"
#include "character/Movement/IMovementControllerCC.h"
#include "engine/Audio/AudioSystem.h"
#include "engine/Audio/NullAudioBackend.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Time.h"
#include "engine/Input/Input.h"
#include "engine/Input/TouchControls.h"
#include "engine/Physics/Rigidbody.h"
#include "engine/Services/AdsMediation.h"
#include "engine/Services/DeviceInfo.h"
#include "foundation/Ads/AdsSettings.h"
#include "foundation/Ads/MediationManager.h"
#include "foundation/Device/LowSpecDetector.h"

using engine::TouchControls;

namespace {

// Where the walk changes pace along +X: gravel starts at 0, the run at 2, the jump at 7 (the ledge is at 8).
constexpr float RUN_FROM = 2.0f;
constexpr float JUMP_AT = 7.0f;
// Bounds the walk in case something stops the player before JUMP_AT.
constexpr int MAX_WALK_FRAMES = 900;
constexpr int MAX_LANDING_FRAMES = 180;
constexpr int BOX_FRAMES = 120;
// Matched against object names exactly, so it must stay equal to the name in the scene.
constexpr const char* BOX = "Steel Box";
constexpr const char* VIDEO_NAMES[] = {"fuel refill", "backpack slot", "vehicle"};

// Names the effect for the report; kinds without a case of their own read as "impact".
const char* EffectName(SurfaceEffectType type) {
    switch (type) {
        case SurfaceEffectType::SoftFootstep: return "soft footstep";
        case SurfaceEffectType::HardFootstep: return "hard footstep";
        case SurfaceEffectType::FallImpact: return "fall impact";
        default: return "impact";
    }
}

void ReportDevice(SampleReport& report) {
    // The decision reads the device settings first, so the values shown are the ones it decided by.
    const bool lowSpec = LowSpecDetector::IsLowSpec();
    const engine::DeviceValues device = engine::DeviceInfo::Current();
    report.Line("surfaces: device: {} cores, {} MB memory, {} MB graphics memory: {}", device.processorCount,
                device.systemMemorySize, device.graphicsMemorySize, lowSpec ? "low-spec" : "not low-spec");
}

// Three requests, each waited out with game time stopped, as the game's callers do.
void AskForVideos(engine::Runtime& runtime, SampleReport& report) {
    MediationManager* ads = MediationManager::Instance();
    const AdsSettings* settings = AdsSettings::Instance();
    if (!ads || !settings) {
        report.Line("surfaces: no ads service or settings in this scene");
        return;
    }
    // The settings are applied before the service is initialised and the delay is read below.
    settings->ApplyToStandIn();
    ads->Initialize(settings->appKey, settings->adsEnabled, settings->adCooldown);
    // A quarter of a second longer than the service's delay, so an answer due after 1 s falls
    // within a wait of 1.25 s.
    const float wait = engine::AdsMediation::Delay() + 0.25f;
    // Kept so that the scene gets back the scale it had, whatever that was, and not simply 1.
    const float timeScale = engine::Time::TimeScale();
    engine::Time::SetTimeScale(0.0f);
    runtime.RunFor(wait, HEADLESS_FRAME_TIME);
    report.Line("surfaces: ads service {}", engine::AdsMediation::IsInitialized() ? "initialised" : "not initialised");
    // The names only label the report lines; the request itself is the same each time. An outcome
    // still empty after the wait means that neither callback ran.
    for (const char* name : VIDEO_NAMES) {
        std::string outcome;
        ads->ShowRewardedVideoAd([&outcome] { outcome = "finished: reward granted"; },
                                 [&outcome] { outcome = "failed: no reward"; });
        runtime.RunFor(wait, HEADLESS_FRAME_TIME);
        report.Line("surfaces: rewarded video for the {}: {}", name,
                    outcome.empty() ? "no video loaded, no callback" : outcome);
    }
    engine::Time::SetTimeScale(timeScale);
}

}  // namespace

// Returns false only when the scene does not open or the player lacks a needed part. True means
// that the act ran through, even if the player did not reach the ledge or there was no box.
bool PlaySurfaces(engine::Runtime& runtime, SampleReport& report, int maxFrames) {
    if (!OpenSceneForAct(runtime, report, "surfaces", SURFACES_SCENE)) return false;
    // The player is looked up only after two frames, which give the scene time to start.
    for (int f = 0; f < 2; ++f) runtime.Tick(HEADLESS_FRAME_TIME);
    Player* player = Player::LocalPlayer();
    auto* footsteps = player ? player->GetComponent<FootstepsController>() : nullptr;
    IMovementControllerCC* movement = player ? player->GetCC<IMovementControllerCC>() : nullptr;
    IMotorCC* motor = player ? player->GetCC<IMotorCC>() : nullptr;
    if (!footsteps || !movement || !motor) {
        report.Line("surfaces: there is no player with footsteps, a movement controller and a motor");
        return false;
    }
    ReportDevice(report);

    const engine::EventToken played = footsteps->EffectPlayed.Add(
        [&report](const SurfaceDefinition* surface, SurfaceEffectType type, float volume) {
            report.Line("surfaces: {} on {} at volume {:.2f}", EffectName(type), surface ? surface->Name() : "nothing",
                        volume);
        });
    // Starts at a value far from a normal factor, so the first tick reports: from -1 to 1 is a
    // change of 2.
    float speedFactor = -1.0f;
    int frames = 0;
    const auto tick = [&] {
        runtime.Tick(HEADLESS_FRAME_TIME);
        ++frames;
        const float factor = movement->SpeedModifier().EvaluateValue();
        // Compares with the last reported factor and not with the last frame's, so a slow drift is
        // reported too once it adds up.
        if (std::abs(factor - speedFactor) > 0.001f) {
            speedFactor = factor;
            const SurfaceDefinition* under = footsteps->LastSteppedSurface();
            report.Line("surfaces: speed factor {:.2f} ({})", factor, under ? under->Name() : "no surface yet");
        }
    };
    // One frame budget shared by the loops below; a negative maxFrames means no limit.
    const auto more = [&] { return maxFrames < 0 || frames < maxFrames; };
    engine::Transform& body = player->GetTransform();

    report.Line("surfaces: walking east over the grass");
    bool running = false, jumped = false;
    for (int f = 0; f < MAX_WALK_FRAMES && more() && !jumped; ++f) {
        // Read before the tick, so the pace changes on the frame after the one that crossed a
        // mark.
        const float x = body.Position().x;
        TouchControls::SetAxis(engine::Input::VERTICAL, 1.0f);
        if (!running && x >= RUN_FROM) {
            running = true;
            report.Line("surfaces: running on the gravel");
        }
        TouchControls::SetKey("Left Shift", running);
        if (x >= JUMP_AT) {
            jumped = true;
            report.Line("surfaces: jumping down from the ledge");
            TouchControls::SetKey("Space", true);
        }
        tick();
    }
    // Keeps Space down for one more frame after the one that pressed it in the loop, then lets it
    // go. The forward axis and the run key stay set, which carries the player over the edge.
    tick();
    TouchControls::SetKey("Space", false);
    // Keep going until the feet are back on something.
    for (int f = 0; f < MAX_LANDING_FRAMES && more(); ++f) {
        tick();
        // Being grounded is not enough, as the player may still stand on the ledge; the height
        // must be below 1 as well.
        if (motor->IsGrounded() && body.Position().y < 1.0f) break;
    }
    TouchControls::ReleaseAll();
    // Up to 30 frames without input let the player come to rest before the position is reported.
    for (int f = 0; f < 30 && more(); ++f) tick();
    report.Line("surfaces: the player stands at ({:.1f}, {:.1f}, {:.1f})", body.Position().x, body.Position().y,
                body.Position().z);

    engine::SceneObject* box = nullptr;
    // Asks for inactive objects too, since the box is only switched on below. If several bodies
    // bear the name, the last one found is used.
    for (engine::Rigidbody* body : runtime.FindObjectsOfType<engine::Rigidbody>(true))
        if (body->GetSceneObject().Name() == BOX) box = &body->GetSceneObject();
    if (box) {
        // Can be null, in which case there are no play records to look at.
        engine::NullAudioBackend* audio = engine::AudioSystem::Current().Null();
        const engine::NullAudioBackend::PlayRecord* before = audio ? audio->LastPlay() : nullptr;
        // Frame of the last sound before the drop. Only a later one can belong to the box, and
        // sounds from the player are left out, so a footstep is not taken for the clatter.
        const uint64_t since = before ? before->frame : 0;
        report.Line("surfaces: dropping the {} beside the player", box->Name());
        box->SetActive(true);
        std::string clatter;
        for (int f = 0; f < BOX_FRAMES && more(); ++f) {
            tick();
            const engine::NullAudioBackend::PlayRecord* last = audio ? audio->LastPlay() : nullptr;
            // Keeps the first matching sound; later bounces do not replace it.
            if (clatter.empty() && last && last->frame > since && last->source != "Player")
                clatter = fmt::format("'{}' at volume {:.2f}", last->clip, last->volume);
        }
        report.Line("surfaces: the box {}", clatter.empty() ? "landed without a sound" : "clatters: " + clatter);
    }
    // The handler refers to the caller's report, so it must not stay on after this function
    // returns.
    footsteps->EffectPlayed.Remove(played);

    AskForVideos(runtime, report);
    return true;
}
