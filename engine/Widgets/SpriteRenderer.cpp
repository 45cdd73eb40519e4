/*
 * Offers one textured quad to the UI draw queue while the component is enabled. The setters only
 * mark the batch dirty; Batch does the building when it is read, and reuses the result until a
 * setter or a moved transform calls for another. That is why the cached members are mutable.
 */
#include "engine/Widgets/SpriteRenderer.h"

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Transform.h"

namespace engine {

CAMPER_DEFINE_FIELDS(SpriteRenderer)
CAMPER_REGISTER_TYPE(SpriteRenderer)

SpriteRenderer::~SpriteRenderer() {
    // Covers destruction while still enabled, so the queue isn't left referring to a dead object.
    // OnDisable clears the flag, which avoids a second removal.
    if (_listed) UiDrawQueue::Remove(*this);
}

void SpriteRenderer::OnEnable() {
    _listed = true;
    _dirty = true;
    UiDrawQueue::Add(*this);
}

void SpriteRenderer::OnDisable() {
    _listed = false;
    UiDrawQueue::Remove(*this);
}

void SpriteRenderer::SetSprite(Sprite* sprite) {
    _sprite = sprite;
    _dirty = true;
}

void SpriteRenderer::SetColor(const Color& color) {
    if (color == _color) return;
    _color = color;
    _dirty = true;
}

const UiBatch& SpriteRenderer::Batch() const {
    const glm::mat4& toWorld = GetTransform().LocalToWorldMatrix();
    if (!_dirty && toWorld == _builtFor) return _batch;
    _dirty = false;
    _builtFor = toWorld;
    _batch.Clear();
    _batch.screenSpace = false;
    _batch.layer = static_cast<uint32_t>(GetSceneObject().Layer());
    const Sprite* sprite = _sprite.Get();
    if (!sprite || _color.a <= 0.0f) return _batch;
    const Vector4 rect = sprite->Rect();
    const Vector2 size = Vector2(rect.z, rect.w) / sprite->PixelsPerUnit();
    // Puts the pivot at the local origin. A 200x100 region at 100 pixels per unit is 2x1 units; a
    // pivot of 0.5, 0.5 then gives corners (-1, -0.5) and (1, 0.5).
    const Vector2 min = -sprite->Pivot() * size;
    const Vector2 max = min + size;
    const Vector4 uv = sprite->Uv();
    const Vector2 corners[4] = {{min.x, min.y}, {max.x, min.y}, {max.x, max.y}, {min.x, max.y}};
    const Vector2 uvs[4] = {{uv.x, uv.y}, {uv.z, uv.y}, {uv.z, uv.w}, {uv.x, uv.w}};
    // Corners and uvs share an index and run counter-clockwise from the bottom-left; the two
    // triangles share the diagonal 0-2.
    for (int i = 0; i < 4; ++i)
        _batch.vertices.push_back({Vector3(toWorld * glm::vec4(corners[i], 0.0f, 1.0f)), uvs[i], _color});
    _batch.indices = {0, 1, 2, 0, 2, 3};
    _batch.commands.push_back({UiTexture::Of(sprite->Image()), 0, 6, false, Vector4(0.0f)});
    return _batch;
}

}  // namespace engine
