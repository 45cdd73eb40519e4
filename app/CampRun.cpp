/*
 * Has the player pick up the nearest interactable thing in the camp scene and reports the clock
 * and the inventory before and after. PlayCamp chooses the target first and then follows one of
 * two paths: a given input script is played as it is, or the player walks up, looks down and holds
 * the use key. Both paths add to one frame count that is held against maxFrames. The target is
 * followed through a checked reference, because taking it whole removes it from the scene.
 */
#include "app/CampRun.h"

#include <algorithm>
#include <string>

#include "app/HeadlessAct.h"
#include "app/PlayerReport.h"
#include "character/Camera/ILookHandlerCC.h"
#include "character/Character/Player.h"
#include "engine/Core/Runtime.h"
#include "engine/Input/Input.h"
#include "engine/Input/TouchControls.h"
#include "survival/Interaction/IHoverable.h"
#include "survival/Interaction/IHoverableInteractable.h"
#include "survival/Interaction/IInteractionHandlerCC.h"
#include "survival/Inventory/IInventory.h"
#include "survival/Vessik/World/World.h"

using engine::TouchControls;

namespace {

// How close the player walks before looking down: inside the view ray's reach.
constexpr float STOP_DISTANCE = 1.2f;
// Frame limits for walking, looking and using, which apply even when the caller sets no limit of
// its own.
constexpr int MAX_WALK_FRAMES = 600;
constexpr int MAX_LOOK_FRAMES = 240;
constexpr int MAX_USE_FRAMES = 240;

const char* TimeOfDayName(TimeOfDay time) {
    switch (time) {
        case TimeOfDay::Morning:
            return "morning";
        case TimeOfDay::Afternoon:
            return "afternoon";
        case TimeOfDay::Evening:
            return "evening";
        // Night is the fallback, so any value not named above also reads as night.
        default:
            return "night";
    }
}

void ReportClock(SampleReport& report) {
    const ITimeManager& clock = World::Time();
    report.Line("camp: the clock reads day {}, {:02}:{:02} ({})", clock.Day(), clock.Hour(), clock.Minute(),
                TimeOfDayName(clock.TimeOfDay()));
}

}  // namespace

// A negative maxFrames means no overall limit, and a null script selects the built-in walk. The
// two starting frames are not counted.
bool PlayCamp(engine::Runtime& runtime, SampleReport& report, int maxFrames,
              const engine::InputScript* script) {
    if (!OpenSceneForAct(runtime, report, "camp", CAMP_SCENE)) return false;
    // Everything starts on its first frame: the clock, the inventory, the pickups' items.
    for (int f = 0; f < 2; ++f) runtime.Tick(HEADLESS_FRAME_TIME);
    Player* player = Player::LocalPlayer();
    IInteractionHandlerCC* hands = player ? player->GetCC<IInteractionHandlerCC>() : nullptr;
    IInventory* inventory = player ? player->Inventory() : nullptr;
    if (!hands || !inventory) {
        report.Line("camp: there is no player with an interaction handler and an inventory");
        return false;
    }
    // The nearest thing to pick up.
    engine::Transform& body = player->GetTransform();
    // A plain search for the smallest distance: the first candidate is taken whatever its
    // distance, and on a tie the earlier one stays.
    IHoverableInteractable* target = nullptr;
    float nearest = 0.0f;
    for (IHoverableInteractable* candidate : runtime.FindObjectsOfType<IHoverableInteractable>()) {
        const float d = glm::distance(candidate->GetTransform().Position(), body.Position());
        if (!target || d < nearest) target = candidate, nearest = d;
    }
    if (!target) {
        report.Line("camp: there is nothing to pick up");
        return false;
    }
    // From here on the target is reached through this reference, which turns empty when the object
    // goes. The title is copied now because the last report needs it even then.
    engine::Ref<engine::SceneObject> targetObject(&target->GetSceneObject());
    const std::string title = target->Title();
    ReportClock(report);
    ReportInventory(*inventory, report, "camp");

    const NoticeBoard board(report, "camp");
    const engine::EventToken viewToken = hands->HoverableInViewChanged.Add([&report](IHoverable* hoverable) {
        if (hoverable)
            report.Line("camp: in view: '{}' ({})", hoverable->Title(), hoverable->Description());
        else
            report.Line("camp: nothing in view");
    });

    int frames = 0;
    auto tick = [&] {
        runtime.Tick(HEADLESS_FRAME_TIME);
        ++frames;
    };
    auto more = [&] { return maxFrames < 0 || frames < maxFrames; };

    if (script) {
        frames += PlayScript(runtime, report, "camp", *script, maxFrames);
    } else {
        // Turn to face it, then walk up to it, then look down until it is in view.
        report.Line("camp: walking to '{}', {:.2f} m away", title, nearest);
        // Caps a step by what is left of the overall limit: with maxFrames 500 and 450 used, a
        // walk of up to 600 frames gets 50.
        const auto left = [&](int longest) {
            return maxFrames < 0 ? longest : std::min(longest, maxFrames - frames);
        };
        frames += WalkUpTo(runtime, body, targetObject, STOP_DISTANCE, left(MAX_WALK_FRAMES));
        frames += LookUntilInView(runtime, *hands, -0.5f, left(MAX_LOOK_FRAMES));
        // Use it: hold the use key until it is gone or has had long enough.
        if (hands->Hoverable()) {
            report.Line("camp: using '{}'", title);
            TouchControls::SetKey("E", true);
            // The key stays down until the target is gone, the use limit is reached or the overall
            // limit runs out.
            for (int f = 0; f < MAX_USE_FRAMES && more() && targetObject; ++f) tick();
            TouchControls::ReleaseAll();
            for (int f = 0; f < 5 && more(); ++f) tick();
        }
    }
    report.Line("camp: '{}' {}", title, targetObject ? "is still there" : "was taken whole and is gone");

    // The listener holds a reference to the report, so it is removed before the function hands
    // control back.
    hands->HoverableInViewChanged.Remove(viewToken);
    ReportInventory(*inventory, report, "camp");
    ReportClock(report);
    return true;
}
