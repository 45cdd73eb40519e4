/*
 * Links the repair button to the repair events. A click raises the request event; when the success
 * event comes back, the active player's car is told to repair itself. The button is listened to
 * only while the component is enabled, but the success event from start until destruction, so a
 * repair can finish while the panel is disabled.
 */
#include "vehicle/UI/Veltrum_UIManager.h"

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "vehicle/Controller/Veltrum_CarController.h"
#include "vehicle/Controller/Veltrum_Damage.h"
#include "vehicle/Controller/Veltrum_SceneManager.h"

CAMPER_REGISTER_TYPE(Veltrum_UIManager)
CAMPER_DEFINE_FIELDS(Veltrum_UIManager)

namespace {
// The repair events' names; the game layer's catalogue of names is above this one.
constexpr std::string_view REPAIR_REQUEST_EVENT = "OnRepairRequest";
constexpr std::string_view REPAIR_SUCCESS_EVENT = "OnRepairSuccess";
}  // namespace

void Veltrum_UIManager::OnStart() {
    // The returned channel is not needed here; the click handler reads it from the reference
    // passed in.
    engine::EventChannel::Get(_onRepairRequestScriptableEvent, REPAIR_REQUEST_EVENT);
    if (engine::EventChannel* success =
            engine::EventChannel::Get(_onRepairSuccesscriptableEvent, REPAIR_SUCCESS_EVENT);
        success && !_successToken) {
        // The channel subscribed to is remembered apart from the field, so removal reaches the
        // right one even if the field changes. A token of 0 means not subscribed.
        _subscribedSuccess = success;
        _successToken = success->Raised.Add([this](const engine::EventPayload&) { OnRepairSuccess(); });
    }
}

void Veltrum_UIManager::OnEnable() {
    // The token check keeps a repeated enable from adding a second listener, which would raise the
    // request twice per click.
    if (engine::Button* button = carRepairButton.Get(); button && !_clickToken) {
        _listenedButton = button;
        _clickToken = button->onClick.Add(this, &Veltrum_UIManager::CarRepairButtonClick);
    }
}

void Veltrum_UIManager::OnDisable() {
    // With no remembered button there is nothing to remove, so disabling twice does no harm.
    if (engine::Button* button = _listenedButton.Get()) button->onClick.Remove(_clickToken);
    _clickToken = 0;
    _listenedButton = nullptr;
}

void Veltrum_UIManager::OnDestroy() {
    // The handler captures this object, so it must be taken off before the object goes.
    if (engine::EventChannel* success = _subscribedSuccess.Get()) success->Raised.Remove(_successToken);
    _successToken = 0;
}

void Veltrum_UIManager::CarRepairButtonClick() {
    if (engine::EventChannel* request = _onRepairRequestScriptableEvent.Get()) request->Raise();
}

void Veltrum_UIManager::OnRepairSuccess() {
    const Veltrum_SceneManager* scene = Veltrum_SceneManager::Instance();
    Veltrum_CarController* car = scene ? scene->activePlayerVehicle.Get() : nullptr;
    // A car without a damage part has nothing to repair.
    Veltrum_Damage* damage = car ? car->GetComponentInChildren<Veltrum_Damage>(true) : nullptr;
    if (!damage) return;
    // The flag is raised before the check so that the check finds it set.
    damage->repairNow = true;
    damage->CheckRepair();
}
