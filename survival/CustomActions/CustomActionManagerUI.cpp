#include "survival/CustomActions/CustomActionManagerUI.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Log.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Time.h"
#include "foundation/Input/InputManager.h"

CAMPER_REGISTER_TYPE(CustomActionManagerUI)

namespace {
// Kept by the runtime, so a new runtime starts without an overlay.
struct OverlayInstance {
    engine::Ref<CustomActionManagerUI> overlay;
};

EscapeCallback StopOnEscape(CustomActionManagerUI* overlay) {
    return EscapeCallback(overlay, &CustomActionManagerUI::StopAction);
}
}  // namespace

CustomActionManagerUI* CustomActionManagerUI::Instance() {
    const OverlayInstance* held = engine::FindService<OverlayInstance>();
    CustomActionManagerUI* overlay = held ? held->overlay.Get() : nullptr;
    return overlay && !overlay->SceneUnloaded() ? overlay : nullptr;
}

bool CustomActionManagerUI::SceneUnloaded() const {
    // An unloaded scene's objects are freed only at the end of the frame; the next scene's overlay, made
    // meanwhile, is the one in use.
    const engine::Scene* scene = GetSceneObject().GetScene();
    return !scene || !scene->IsLoaded();
}

void CustomActionManagerUI::OnCreate() {
    std::vector<std::string> missing;
    if (!_actionContext) missing.emplace_back("_actionContext");
    if (!_canvasGroup) missing.emplace_back("_canvasGroup");
    if (!_fillImg) missing.emplace_back("_fillImg");
    if (!_loadTxt) missing.emplace_back("_loadTxt");
    if (!missing.empty())
        engine::Log::Warning(fmt::format("The timed-action overlay '{}' has no {}; actions run without them.",
                                         Name(), fmt::join(missing, ", ")),
                             this);

    // Idle: invisible, and letting the pointer through to what lies below.
    if (engine::CanvasGroup* group = _canvasGroup.Get()) {
        group->SetAlpha(0.0f);
        group->SetBlocksRaycasts(false);
    }
    SetEnabled(false);
    if (!Instance()) engine::Service<OverlayInstance>().overlay = this;
}

void CustomActionManagerUI::OnEnable() {
    // Enabled from outside with no action: there is nothing to show.
    if (!_running) SetEnabled(false);
}

void CustomActionManagerUI::OnUpdate() {
    if (engine::CanvasGroup* group = _canvasGroup.Get()) {
        const float alpha = group->Alpha();
        group->SetAlpha(alpha +
                        (1.0f - alpha) * std::clamp(engine::Time::DeltaTime() * _alphaLerpSpeed, 0.0f, 1.0f));
    }
    if (engine::UiImage* fill = _fillImg.Get()) fill->SetFillAmount(_customAction.GetProgress());
    if (engine::Time::GameTime() > _actionEndTime) StopAction();
}

void CustomActionManagerUI::OnDisable() {
    // Deactivated, destroyed or switched off from outside mid-action: the stacks must not stay pushed.
    StopAction();
}

void CustomActionManagerUI::OnDestroy() {
    StopAction();
    GiveUpInstance();
}

void CustomActionManagerUI::GiveUpInstance() {
    if (OverlayInstance* held = engine::FindService<OverlayInstance>(); held && held->overlay == this)
        held->overlay = nullptr;
}

bool CustomActionManagerUI::CanShowActions() const {
    return GetSceneObject().ActiveInHierarchy() && !IsDestroyRequested();
}

void CustomActionManagerUI::StartAction(CustomActionArgs args) {
    while (_running) StopAction();
    if (!CanShowActions()) {
        engine::Log::Warning(
            fmt::format("The timed-action overlay '{}' is inactive or going; the action '{}' is "
                        "cancelled.",
                        Name(), args.Description),
            this);
        Call(args.CancelledCallback);
        return;
    }

    _running = true;
    _pushedContext = _actionContext;
    if (InputManager* input = InputManager::Instance()) {
        input->PushContext(_pushedContext.Get());
        input->PushEscapeCallback(StopOnEscape(this));
    }
    _customAction = std::move(args);
    _actionEndTime = _customAction.EndTime;
    // The alpha goes on from where it is: 0 after a stop.
    if (engine::CanvasGroup* group = _canvasGroup.Get()) group->SetBlocksRaycasts(true);
    if (engine::Text* text = _loadTxt.Get()) text->SetText(_customAction.Description);
    // Not the bar of the action before, for the frame until the first update.
    if (engine::UiImage* fill = _fillImg.Get()) fill->SetFillAmount(_customAction.GetProgress());
    SetEnabled(true);
}

bool CustomActionManagerUI::CancelCurrentAction() {
    if (!_running || !_customAction.CanCancel) return false;
    StopAction();
    return true;
}

void CustomActionManagerUI::StopAction() {
    if (!_running) return;
    const bool completed = engine::Time::GameTime() > _actionEndTime;
    const CustomActionArgs action = std::exchange(_customAction, CustomActionArgs{});

    _running = false;
    if (InputManager* input = InputManager::Instance()) {
        input->PopEscapeCallback(StopOnEscape(this));
        input->PopContext(_pushedContext.Get());
    }
    _pushedContext = nullptr;
    if (engine::CanvasGroup* group = _canvasGroup.Get()) {
        group->SetBlocksRaycasts(false);
        group->SetAlpha(0.0f);
    }
    SetEnabled(false);

    Call(completed ? action.CompletedCallback : action.CancelledCallback);
}

void CustomActionManagerUI::Call(const CustomActionArgs::Callback& callback) {
    if (!callback) return;
    // As with a hook that throws: reported, and the frame goes on. Taken first, as the callback may
    // destroy the overlay.
    const std::string name = Name();
    try {
        callback();
    } catch (const std::exception& e) {
        engine::Log::Error(fmt::format("A timed action's callback on '{}' failed: {}", name, e.what()));
    } catch (...) {
        engine::Log::Error(fmt::format("A timed action's callback on '{}' failed.", name));
    }
}

CAMPER_DEFINE_FIELDS(CustomActionManagerUI)
