#pragma once

#include "engine/Content/DesignerEvent.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Core/Ref.h"
#include "ui/Panels/IPanel.h"

// Raises the scene's show list when the panel on its object opens and the hide list when it closes.
class PanelEventsUI final : public engine::Behaviour {
    CAMPER_FIELDS(PanelEventsUI, engine::Behaviour, _showEvent, _hideEvent)

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    void OnPanelToggled(bool show);

    engine::DesignerEvent _showEvent;
    engine::DesignerEvent _hideEvent;
    engine::Ref<IPanel> _panel;
    engine::EventToken _token = 0;
};
