#pragma once

#include "character/Character/ISceneBehaviour.h"
#include "engine/Core/Event.h"

// A piece of interface that can be shown and hidden. Active is what its owner asked for; visible is
// what its layer's stack decided: an active panel is invisible while another of its layer covers it.
class IPanel : public virtual ISceneBehaviour {
public:
    virtual bool IsVisible() const = 0;
    virtual int PanelLayer() const = 0;
    virtual bool CanEscape() const = 0;
    // Raised with the new active state whenever it changes.
    virtual engine::Event<bool>& PanelToggled() = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // For the panel manager only: present or withdraw the panel.
    virtual void ChangeVisibility(bool visible) = 0;
};
