/*
 * Sets the tint of one graphic, marking the canvas for a new batch only when a value really
 * differs, so a repeated value costs no rebuild.
 */
#include "engine/Widgets/CanvasRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Widgets/Canvas.h"
#include "engine/Widgets/RectTransform.h"

namespace engine {

CAMPER_DEFINE_FIELDS(CanvasRenderer)
CAMPER_REGISTER_TYPE(CanvasRenderer)

void CanvasRenderer::SetAlpha(float alpha) {
    // NaN is caught first: it differs even from itself, so the test below would never stop it.
    alpha = std::isnan(alpha) ? 0.0f : std::clamp(alpha, 0.0f, 1.0f);
    if (alpha == _alpha) return;
    _alpha = alpha;
    Changed();
}

void CanvasRenderer::SetColor(const Color& color) {
    if (color == _color) return;
    _color = color;
    Changed();
}

void CanvasRenderer::Changed() {
    if (const RectTransform* rect = GetSceneObject().GetComponent<RectTransform>()) rect->SetCanvasDirty();
}

}  // namespace engine
