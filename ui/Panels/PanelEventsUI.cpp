/*
 * Relays the panel's toggle event to two designer lists. OnStart subscribes to the panel on the
 * same object and keeps the token, which OnDestroy needs to unsubscribe.
 */
#include "ui/Panels/PanelEventsUI.h"

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"

CAMPER_REGISTER_TYPE(PanelEventsUI)

CAMPER_DEFINE_FIELDS(PanelEventsUI)

void PanelEventsUI::OnStart() {
    IPanel* panel = GetSceneObject().GetComponent<IPanel>();
    _panel = panel;
    if (panel) _token = panel->PanelToggled().Add(this, &PanelEventsUI::OnPanelToggled);
}

void PanelEventsUI::OnDestroy() {
    // The reference is empty when OnStart found no panel, and then there is no subscription to
    // remove.
    if (IPanel* panel = _panel.Get()) panel->PanelToggled().Remove(_token);
}

void PanelEventsUI::OnPanelToggled(bool show) {
    if (show)
        _showEvent.Invoke();
    else
        _hideEvent.Invoke();
}
