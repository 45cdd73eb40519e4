/*
 * Plays a scripted pointer and an Escape key against a sample interface and reports how an
 * action's overlay and a panel's fade change over the frames. It first resolves the needed
 * elements by path and stops if one is absent. It then clicks the button twice, following the
 * overlay each time through the sample component's running counts of completed and cancelled
 * actions. The order matters: the first action must end before the second click, as the waits and
 * the result rest on those totals.
 */
#include "app/InterfaceRun.h"

#include <optional>
#include <string>

#include <fmt/format.h>

#include "app/HeadlessAct.h"
#include "app/SampleInterface.h"
#include "character/Tweens/TweenExtensions.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Transform.h"
#include "engine/Input/Input.h"
#include "engine/Input/InputScript.h"
#include "engine/Widgets/Canvas.h"
#include "engine/Widgets/CanvasGroup.h"
#include "engine/Widgets/RectTransform.h"
#include "engine/Widgets/UiImage.h"
#include "survival/CustomActions/CustomActionManagerUI.h"

using namespace engine;

namespace {

constexpr const char* ACT = "interface";
// These paths begin with the name of a scene object and go on through its children, so a renamed
// element ends the act before any input plays.
constexpr const char* BUTTON = "Sample Canvas/Panel/Start";
constexpr const char* FADED_PANEL = "Sample Canvas/Panel";
constexpr const char* OVERLAY = "PlayerInterface/CustomAction";
constexpr const char* OVERLAY_BAR = "PlayerInterface/CustomAction/Bar";
// The overlay is followed for at most this many frames a step.
constexpr int WATCH_FRAMES = 180;

// Only the first part is looked up in the runtime; the rest is searched for under that object. A
// path without a slash gives the root's own transform.
Transform* Find(Runtime& runtime, std::string_view path) {
    const size_t slash = path.find('/');
    SceneObject* root = runtime.FindObject(std::string(path.substr(0, slash)));
    if (!root) return nullptr;
    return slash == std::string_view::npos ? &root->GetTransform() : root->GetTransform().Find(path.substr(slash + 1));
}

// The middle of an element of a screen-space canvas, in screen pixels.
Vector2 ScreenCentre(const RectTransform& rect) {
    Vector3 corners[4];
    rect.GetWorldCorners(corners);
    // Corners 0 and 2 lie diagonally opposite, so half their sum is the middle: (100, 40) and
    // (300, 100) give (200, 70).
    return Vector2(corners[0] + corners[2]) * 0.5f;
}

// Plays a few lines of pointer script: what a player's mouse would do.
void PlayPointer(Runtime& runtime, SampleReport& report, const std::string& text) {
    std::string error;
    const std::optional<InputScript> script = InputScript::Parse(text, error);
    if (!script) {
        report.Line("{}: the pointer script is broken: {}", ACT, error);
        return;
    }
    PlayScript(runtime, report, ACT, *script, -1);
}

}  // namespace

bool PlayInterface(Runtime& runtime, SampleReport& report) {
    if (!OpenSceneForAct(runtime, report, ACT, INTERFACE_SCENE)) return false;
    // A frame for the canvases to lay out and the event system to wake.
    runtime.Tick(HEADLESS_FRAME_TIME);
    Transform* buttonObject = Find(runtime, BUTTON);
    Transform* overlayObject = Find(runtime, OVERLAY);
    Transform* barObject = Find(runtime, OVERLAY_BAR);
    Transform* panelObject = Find(runtime, FADED_PANEL);
    auto* button = buttonObject ? buttonObject->GetComponent<RectTransform>() : nullptr;
    auto* overlayGroup = overlayObject ? overlayObject->GetComponent<CanvasGroup>() : nullptr;
    auto* bar = barObject ? barObject->GetComponent<UiImage>() : nullptr;
    auto* panelGroup = panelObject ? panelObject->GetComponent<CanvasGroup>() : nullptr;
    auto* sample = runtime.FindFirstObjectOfType<sample::SampleInterface>();
    if (!button || !overlayGroup || !bar || !panelGroup || !sample || !CustomActionManagerUI::Instance()) {
        report.Line("{}: the scene lacks its button, overlay, panel group or sample component", ACT);
        return false;
    }

    const Vector2 at = ScreenCentre(*button);
    const std::string pointAt = fmt::format("Pointer={:.0f},{:.0f}", at.x, at.y);
    // `until` is a total over the whole act, not a count for this call: 1 waits for the first
    // action to end, 2 for the second. An action that never ends costs 180 frames, 3 seconds of
    // game time, and then the act goes on.
    auto watchOverlay = [&](const char* what, int until) {
        for (int frame = 0; frame < WATCH_FRAMES; ++frame) {
            if (frame % 6 == 0)
                report.Line("{}: {} overlay alpha {:.2f}, fill {:.2f}", ACT, what, overlayGroup->Alpha(),
                            bar->FillAmount());
            if (sample->Completed() + sample->Cancelled() >= until) return;
            runtime.Tick(HEADLESS_FRAME_TIME);
        }
    };

    report.Line("{}: the sample button is at ({:.0f}, {:.0f}) on a {}-wide canvas", ACT, at.x, at.y,
                static_cast<int>(button->GetCanvas()->GetRectTransform().Size().x));
    PlayPointer(runtime, report, fmt::format("10 {0} : point at the sample button\n2 {0} Mouse0! : click it\n", pointAt));
    // A missed click is only told here; the counts at the end make the act fail.
    if (sample->Started() != 1) report.Line("{}: the click did not start the sample action", ACT);
    watchOverlay("first action:", 1);

    PlayPointer(runtime, report, fmt::format("2 {0} Mouse0! : click the sample button again\n20 {0} : wait\n", pointAt));
    report.Line("{}: Escape pressed with the overlay at alpha {:.2f}, fill {:.2f}", ACT, overlayGroup->Alpha(),
                bar->FillAmount());
    // The key is held for one tick and released before the next, so that it does not stay down for
    // the rest of the run.
    Input::InjectKey(Key::Escape, true);
    runtime.Tick(HEADLESS_FRAME_TIME);
    Input::InjectKey(Key::Escape, false);
    runtime.Tick(HEADLESS_FRAME_TIME);
    watchOverlay("after Escape:", 2);

    TweenExtensions::TweenCanvasGroupAlpha(*panelGroup, 0.25f, 0.5f)->PlayAndRelease(panelGroup);
    // Both ends are included, so alpha is told seven times, at frames 0, 6 and on to 36.
    for (int frame = 0; frame <= 36; ++frame) {
        if (frame % 6 == 0) report.Line("{}: the sample panel's group alpha {:.2f}", ACT, panelGroup->Alpha());
        runtime.Tick(HEADLESS_FRAME_TIME);
    }
    report.Line("{}: {} action(s) started, {} completed, {} cancelled; {} canvas(es) drawn", ACT, sample->Started(),
                sample->Completed(), sample->Cancelled(), Canvas::AllRoots().size());
    // Exactly one of each is required: if Escape came to nothing and the second action completed,
    // the counts would be 2 and 0, which ends the wait but fails the act.
    return sample->Completed() == 1 && sample->Cancelled() == 1;
}
