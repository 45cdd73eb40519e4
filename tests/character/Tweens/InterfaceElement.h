#pragma once

#include "engine/Core/SceneObject.h"
#include "engine/Widgets/CanvasGroup.h"
#include "engine/Widgets/CanvasRenderer.h"
#include "engine/Widgets/RectTransform.h"
#include "engine/Widgets/SpriteRenderer.h"
#include "engine/Widgets/UiImage.h"

namespace tween_tests {

constexpr engine::Color TEAL{0.2f, 0.4f, 0.6f, 1.0f};

// An interface element 100 by 100 at (10, 10) with an image, a canvas group and a sprite, both
// tinted teal, so every interface tween has its component on it.
inline engine::SceneObject* MakeElement(const char* name = "element") {
    engine::SceneObject* element = engine::SceneObject::Create(name);
    auto* image = element->AddComponent<engine::UiImage>();
    image->GetRectTransform().SetSizeDelta({100, 100});
    image->GetRectTransform().SetAnchoredPosition({10, 10});
    image->SetColor(TEAL);
    element->AddComponent<engine::CanvasGroup>();
    element->AddComponent<engine::SpriteRenderer>()->SetColor(TEAL);
    return element;
}

}  // namespace tween_tests
