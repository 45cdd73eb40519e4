#pragma once

#include <memory>
#include <vector>

#include "engine/Content/FieldMacros.h"
#include "engine/Core/Behaviour.h"
#include "engine/Core/Ref.h"
#include "engine/Math/Types.h"
#include "engine/Widgets/EventData.h"
#include "engine/Widgets/EventSystem.h"
#include "engine/Widgets/GraphicRaycaster.h"

// Raycasts the interface at a screen point and reports where the pointer is and which way it moves.
// One pointer event and one result list serve every query.
class RaycastManagerUI final : public engine::Behaviour {
    CAMPER_FIELDS(RaycastManagerUI, engine::Behaviour, _eventSystem)

public:
    ~RaycastManagerUI() override;

    // The first one that woke; null when there is none.
    static RaycastManagerUI* Instance();

    // Screen pixels from the bottom-left.
    engine::Vector2 GetCursorPosition() const;
    // This frame's pointer motion as a unit vector; (0, 0) when it did not move.
    engine::Vector2 GetCursorDelta() const;
    engine::SceneObject* RaycastAtCursorPosition();
    // The interface object hit first at the point; null over empty screen.
    engine::SceneObject* Raycast(engine::Vector2 position);

    void SetEventSystem(engine::EventSystem* system) { _eventSystem = system; }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::EventSystem> _eventSystem;
    engine::Ref<engine::GraphicRaycaster> _raycaster;
    std::vector<engine::RaycastResult> _raycastResults;
    std::unique_ptr<engine::PointerEventData> _pointerEventData;
};
