/*
 * Sends each request through the panel manager, which calls back ChangeVisibility; that reaches
 * the subclass's OnShowPanel only when visibility really changes. Toggle raises its event last,
 * after the new active state is stored.
 */
#include "ui/Panels/PanelUI.h"

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "ui/Panels/PanelManagerUI.h"

CAMPER_DEFINE_FIELDS(PanelUI)

void PanelUI::Toggle(bool show) {
    // A covered panel is active but invisible, so the _isActive test lets a hide through to take
    // it off its stack.
    if (!_isActive && _isVisible == show) return;
    if (show)
        PanelManagerUI::ShowPanel(this);
    else
        PanelManagerUI::HidePanel(this);
    const bool changed = _isActive != show;
    _isActive = show;
    if (changed) _panelToggled.Raise(show);
}

void PanelUI::ChangeVisibility(bool visible) {
    if (_isVisible == visible || _isDestroyed) return;
    OnShowPanel(visible);
    _isVisible = visible;
}

void PanelUI::OnStart() {
    if (_showOnStart) Toggle(true);
}

void PanelUI::OnDestroy() {
    // Set before Toggle, so the manager's call to ChangeVisibility returns without reaching
    // OnShowPanel during teardown.
    _isDestroyed = true;
    Toggle(false);
}
