/*
 * Turns pointer presses into one hold on a named key. The pointer list decides when: the first
 * pointer down takes the hold, and the last one up, or disabling, releases it through Hold.
 */
#include "engine/Widgets/OnScreenButton.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Log.h"
#include "engine/Core/SceneObject.h"
#include "engine/Input/TouchControls.h"
#include "engine/Widgets/ButtonSpriteAnimator.h"

namespace engine {

CAMPER_DEFINE_FIELDS(OnScreenButton)
CAMPER_REGISTER_TYPE(OnScreenButton)

void OnScreenButton::SetKeyName(std::string key) {
    // Hold acts on the current `_key`, so the old key must be released before the name changes, or
    // it would stay held.
    if (Held()) Hold(false);
    _key = std::move(key);
    _warned = false;
    if (Held()) Hold(true);
}

void OnScreenButton::OnPointerDown(PointerEventData& eventData) {
    // A pointer is listed once, so a single release is enough to remove it.
    if (std::find(_pointers.begin(), _pointers.end(), eventData.pointerId) != _pointers.end()) return;
    _pointers.push_back(eventData.pointerId);
    if (_pointers.size() == 1) Hold(true);
}

void OnScreenButton::OnPointerUp(PointerEventData& eventData) {
    const auto it = std::find(_pointers.begin(), _pointers.end(), eventData.pointerId);
    if (it == _pointers.end()) return;
    _pointers.erase(it);
    if (_pointers.empty()) Hold(false);
}

void OnScreenButton::OnDisable() {
    // Holds are counted, so releasing without a press would unbalance the key's count.
    if (_pointers.empty()) return;
    _pointers.clear();
    Hold(false);
}

void OnScreenButton::Hold(bool held) {
    if (!TouchControls::IsEmulatedKey(_key)) {
        if (held && !_warned) {
            Log::Warning(fmt::format("'{}' is no key an on-screen button can hold; it does nothing.", _key),
                         this);
            _warned = true;
        }
    } else {
        TouchControls::HoldKey(_key, held);
    }
    // The animator follows the press even when the key cannot be held.
    if (auto* animator = GetSceneObject().GetComponent<ButtonSpriteAnimator>()) animator->SetPressed(held);
}

}  // namespace engine
