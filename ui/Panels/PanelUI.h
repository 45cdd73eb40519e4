#pragma once

#include "engine/Content/FieldMacros.h"
#include "ui/Panels/IPanel.h"

// The base of every panel: it asks the panel manager to show or hide it and leaves the presentation to
// its subclass. Destroyed, it leaves its stack and the Escape stack without presenting anything.
class PanelUI : public SceneBehaviour, public virtual IPanel {
    CAMPER_FIELDS(PanelUI, engine::Behaviour, _showOnStart, _canEscape, _panelLayer)

public:
    bool IsActive() const { return _isActive; }
    bool IsVisible() const override { return _isVisible; }
    int PanelLayer() const override { return _panelLayer; }
    bool CanEscape() const override { return _canEscape; }
    engine::Event<bool>& PanelToggled() override { return _panelToggled; }

    void Show() override { Toggle(true); }
    void Hide() override { Toggle(false); }
    void Toggle(bool show);
    void ChangeVisibility(bool visible) override;

    void SetShowOnStart(bool show) { _showOnStart = show; }
    void SetCanEscape(bool canEscape) { _canEscape = canEscape; }
    void SetPanelLayer(int layer) { _panelLayer = layer; }

protected:
    // The presentation; subclasses call their base first.
    virtual void OnShowPanel(bool show) = 0;
    void OnStart() override;
    void OnDestroy() override;

private:
    bool _showOnStart = false;
    // Closed by Escape while open.
    bool _canEscape = false;
    // -1 the free overlay, 0..7 the stacked layers, above 7 outside the stacks.
    int _panelLayer = 0;

    bool _isDestroyed = false;
    bool _isVisible = false;
    bool _isActive = false;
    engine::Event<bool> _panelToggled;
};
