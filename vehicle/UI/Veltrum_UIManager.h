#pragma once

#include "engine/Content/EventChannel.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Core/Ref.h"
#include "engine/Core/SceneObject.h"
#include "engine/Widgets/Button.h"
#include "foundation/Singletons/Singleton.h"

// The vehicle's HUD canvas, shown while the player drives. Its repair button asks for a repair, which
// the ads service answers with a rewarded video; a video watched to the end repairs the player's car.
class Veltrum_UIManager final : public Singleton<Veltrum_UIManager> {
    CAMPER_FIELDS(Veltrum_UIManager, Singleton<Veltrum_UIManager>, carRepairButton,
                  _onRepairRequestScriptableEvent, _onRepairSuccesscriptableEvent, customization)

public:
    void CarRepairButtonClick();
    // Repairs the player's car; nothing when none is active or it has no damage part.
    void OnRepairSuccess();

    engine::Ref<engine::Button> carRepairButton;
    // The customization panel, shown by the customization stations.
    engine::Ref<engine::SceneObject> customization;

protected:
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::EventChannel> _onRepairRequestScriptableEvent;
    engine::Ref<engine::EventChannel> _onRepairSuccesscriptableEvent;
    engine::Ref<engine::Button> _listenedButton;
    engine::EventToken _clickToken = 0;
    engine::Ref<engine::EventChannel> _subscribedSuccess;
    engine::EventToken _successToken = 0;
};
