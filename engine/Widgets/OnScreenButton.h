#pragma once

#include <string>
#include <vector>

#include "engine/Content/FieldMacros.h"
#include "engine/Core/Behaviour.h"
#include "engine/Widgets/EventHandlers.h"

namespace engine {

// An on-screen button that holds a touch-control key ("Left Shift", "Space", "C", "G", "E", ...) while
// any pointer presses it: two fingers on it hold the key until both lift. Its hold is one of the touch
// layer's counted holds (`TouchControls::HoldKey`): buttons naming the same key share it, and a hold by
// the keyboard or a script is apart and stays when the button lets go. The button going (deactivated,
// disabled, destroyed) lets go of what it held. A button sprite animator on the same object shows the pressed
// look while it is held.
class OnScreenButton final : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
    CAMPER_FIELDS(OnScreenButton, Behaviour, _key)

public:
    const std::string& KeyName() const { return _key; }
    // Held, it lets go of the old key and holds the new one.
    void SetKeyName(std::string key);
    bool Held() const { return !_pointers.empty(); }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

protected:
    void OnDisable() override;

private:
    void Hold(bool held);

    std::string _key;

    // The pointers pressing it now.
    std::vector<int> _pointers;
    // A key it cannot hold is told of once.
    bool _warned = false;
};

}  // namespace engine
