#include "app/InterfaceRun.h"

#include <optional>
#include <string>

#include <fmt/format.h>

#include "app/HeadlessAct.h"
#include "app/SampleInterface.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Transform.h"
#include "engine/Input/InputScript.h"
#include "engine/Widgets/Canvas.h"
#include "engine/Widgets/CanvasGroup.h"
#include "engine/Widgets/RectTransform.h"
#include "engine/Widgets/UiImage.h"
#include "survival/CustomActions/CustomActionManagerUI.h"

using namespace engine;

namespace {

constexpr const char* ACT = "interface";
constexpr const char* BUTTON = "Sample Canvas/Panel/Start";
constexpr const char* FADED_PANEL = "Sample Canvas/Panel";
constexpr const char* OVERLAY = "PlayerInterface/CustomAction";
constexpr const char* OVERLAY_BAR = "PlayerInterface/CustomAction/Bar";
// Frames between two lines about the overlay or the panel.
constexpr int REPORT_EVERY = 6;

Transform* Find(Runtime& runtime, std::string_view path) {
    const size_t slash = path.find('/');
    SceneObject* root = runtime.FindObject(std::string(path.substr(0, slash)));
    if (!root) return nullptr;
    return slash == std::string_view::npos ? &root->GetTransform() : root->GetTransform().Find(path.substr(slash + 1));
}

template <class T>
T* FindComponent(Runtime& runtime, std::string_view path) {
    Transform* t = Find(runtime, path);
    return t ? t->GetComponent<T>() : nullptr;
}

}  // namespace

std::string InterfaceScript(Runtime& runtime, SampleReport& report) {
    // Where things are once the canvases have laid out on this screen.
    Canvas::ForceUpdateCanvases();
    const auto* button = FindComponent<RectTransform>(runtime, BUTTON);
    if (!button || !button->GetCanvas()) {
        report.Line("{}: the scene has no button '{}' on a canvas", ACT, BUTTON);
        return {};
    }
    Vector3 corners[4];
    button->GetWorldCorners(corners);
    const Vector2 at = Vector2(corners[0] + corners[2]) * 0.5f;
    const std::string p = fmt::format("Pointer={:.0f},{:.0f}", at.x, at.y);
    return fmt::format(
        "10   {0}         : point at the sample button at ({1:.0f}, {2:.0f})\n"
        "2    {0} Mouse0! : click it\n"
        "1.4s {0}         : watch the action run to its end\n"
        "2    {0} Mouse0! : click the button again\n"
        "0.4s {0}         : let it run a little\n"
        "2    {0} Escape! : press Escape\n"
        "1s   {0}         : watch the panel fade\n",
        p, at.x, at.y);
}

bool PlayInterface(Runtime& runtime, SampleReport& report) {
    if (!OpenSceneForAct(runtime, report, ACT, INTERFACE_SCENE)) return false;
    auto* overlay = CustomActionManagerUI::Instance();
    auto* overlayGroup = FindComponent<CanvasGroup>(runtime, OVERLAY);
    auto* bar = FindComponent<UiImage>(runtime, OVERLAY_BAR);
    auto* panel = FindComponent<CanvasGroup>(runtime, FADED_PANEL);
    auto* sample = runtime.FindFirstObjectOfType<sample::SampleInterface>();
    if (!overlay || !overlayGroup || !bar || !panel || !sample) {
        report.Line("{}: the scene lacks its overlay, its panel's group or its sample component", ACT);
        return false;
    }
    const std::string text = InterfaceScript(runtime, report);
    std::string error;
    const std::optional<InputScript> script = text.empty() ? std::nullopt : InputScript::Parse(text, error);
    if (!script) {
        if (!error.empty()) report.Line("{}: the pointer script is broken: {}", ACT, error);
        return false;
    }

    InputScriptPlayer player(*script);
    bool wasRunning = false;
    float lastPanel = panel->Alpha();
    for (int frame = 0;; ++frame) {
        if (const InputScriptStep* step = player.NextFrame(HEADLESS_FRAME_TIME)) report.Line("{}: {}", ACT, step->label);
        if (player.Finished()) break;
        runtime.Tick(HEADLESS_FRAME_TIME);
        const bool running = overlay->IsActiveAndEnabled();
        if (running && (!wasRunning || frame % REPORT_EVERY == 0))
            report.Line("{}: overlay alpha {:.2f}, fill {:.2f}", ACT, overlayGroup->Alpha(), bar->FillAmount());
        wasRunning = running;
        if (panel->Alpha() != lastPanel && frame % REPORT_EVERY == 0) {
            report.Line("{}: the panel's group alpha {:.2f}", ACT, panel->Alpha());
            lastPanel = panel->Alpha();
        }
    }
    report.Line("{}: {} action(s) started, {} completed, {} cancelled; the panel's group alpha {:.2f}; {} canvases", ACT,
                sample->Started(), sample->Completed(), sample->Cancelled(), panel->Alpha(),
                Canvas::AllRoots().size());
    return sample->Started() == 2 && sample->Completed() == 1 && sample->Cancelled() == 1;
}
