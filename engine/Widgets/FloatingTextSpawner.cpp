/*
 * Builds each floating text as its own world-space canvas, then moves, fades and finally destroys
 * it from the frame update. Spawning records the start position and an age of zero, and updating
 * works out height and opacity from that record, so only the age accumulates. Popups destroyed
 * elsewhere are noticed through their handles and dropped from the list.
 */
#include "engine/Widgets/FloatingTextSpawner.h"

#include <algorithm>
#include <cmath>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Time.h"
#include "engine/Core/Transform.h"
#include "engine/Rendering/Camera.h"
#include "engine/Widgets/Canvas.h"
#include "engine/Widgets/RectTransform.h"
#include "engine/Widgets/Text.h"

namespace engine {

CAMPER_REGISTER_TYPE(FloatingTextSpawner)

namespace {
// Canvas units of a popup's rectangle: room for a short line.
constexpr float POPUP_WIDTH = 400.0f;
constexpr float POPUP_HEIGHT = 60.0f;
}  // namespace

void FloatingTextSpawner::SetLifetime(float seconds) {
    // NaN and infinity also become 0.1; the floor stays above zero because the fade divides by the
    // lifetime.
    _lifetime = std::isfinite(seconds) ? std::max(seconds, 0.1f) : 0.1f;
}

void FloatingTextSpawner::Spawn(const std::string& text) {
    // The lifetime is also a content field, which can be filled without the setter, so its limits
    // are applied again here.
    SetLifetime(_lifetime);
    Scene* scene = GetSceneObject().GetScene();
    SceneObject* object = scene ? SceneObject::Create("FloatingText", *scene) : SceneObject::Create("FloatingText");
    auto* canvas = object->AddComponent<Canvas>();
    canvas->SetRenderMode(CanvasRenderMode::WorldSpace);
    canvas->GetRectTransform().SetSizeDelta({POPUP_WIDTH, POPUP_HEIGHT});
    // At 0.01 the 400 by 60 unit rectangle measures 4 by 0.6 metres; a zero, negative or
    // non-finite value falls back to that scale.
    const float scale = std::isfinite(_metresPerUnit) && _metresPerUnit > 0 ? _metresPerUnit : 0.01f;
    object->GetTransform().SetLocalScale(Vector3(scale));
    SceneObject* label = SceneObject::Create("Text", &object->GetTransform());
    auto* shown = label->AddComponent<Text>();
    shown->GetRectTransform().SetSizeDelta({POPUP_WIDTH, POPUP_HEIGHT});
    shown->SetAlignment(TextAnchor::MiddleCenter);
    shown->SetFontSize(std::clamp(_fontSize, 1, 300));
    shown->SetColor(_color);
    shown->SetText(text);
    // The offset is added along world axes, so turning the spawner's object does not turn it.
    const Vector3 start = GetTransform().Position() + _offset;
    object->GetTransform().SetPosition(start);
    _live.push_back(Popup{Ref<SceneObject>(object), Ref<Text>(shown), start, 0.0f});
    ++_spawned;
    _lastText = text;
}

void FloatingTextSpawner::OnUpdate() {
    const float dt = Time::DeltaTime();
    const Camera* camera = Camera::Main();
    for (Popup& popup : _live) {
        if (!popup.object || !popup.text) continue;
        popup.age += dt;
        if (popup.age >= _lifetime) {
            Object::Destroy(popup.object.Get());
            popup.object = nullptr;
            continue;
        }
        Transform& t = popup.object->GetTransform();
        // One second at 0.6 m/s puts the text 0.6 m above its start, wherever the spawner has
        // moved since.
        t.SetPosition(popup.start + Vector3(0.0f, _riseSpeed * popup.age, 0.0f));
        // Turned with the camera, so the text reads the right way round from where it is seen.
        if (camera) t.SetRotation(camera->GetTransform().Rotation());
        Color faded = _color;
        // At 0.75 of 1.5 seconds, half of the colour's alpha is left.
        faded.a *= 1.0f - popup.age / _lifetime;
        popup.text->SetColor(faded);
    }
    // Done after the loop, since erasing inside it would invalidate the iteration.
    std::erase_if(_live, [](const Popup& popup) { return !popup.object || !popup.text; });
}

void FloatingTextSpawner::OnDisable() {
    for (Popup& popup : _live)
        if (popup.object) Object::Destroy(popup.object.Get());
    _live.clear();
}

}  // namespace engine

CAMPER_DEFINE_FIELDS(engine::FloatingTextSpawner)
