#pragma once

#include "engine/Content/FieldMacros.h"
#include "engine/Core/Behaviour.h"
#include "engine/Core/Ref.h"
#include "engine/Math/Color.h"
#include "engine/Rendering/UiDrawQueue.h"
#include "engine/Widgets/Sprite.h"

namespace engine {

// A sprite standing in the world: a quad of the sprite's size in world units (its pixels over its
// pixels per unit) around its pivot, facing the object's -Z, tinted by a colour, drawn by the cameras
// that see the object's layer.
class SpriteRenderer final : public FrameFreeBehaviour, public IUiBatchSource {
    CAMPER_FIELDS(SpriteRenderer, FrameFreeBehaviour, _sprite, _color)

public:
    ~SpriteRenderer() override;

    Sprite* GetSprite() const { return _sprite.Get(); }
    void SetSprite(Sprite* sprite);
    const Color& GetColor() const { return _color; }
    void SetColor(const Color& color);

    // Brought up to date with the object's pose when read.
    const UiBatch& Batch() const override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<Sprite> _sprite;
    Color _color{1.0f, 1.0f, 1.0f, 1.0f};

    mutable UiBatch _batch;
    mutable glm::mat4 _builtFor{0.0f};
    mutable bool _dirty = true;
    bool _listed = false;
};

}  // namespace engine
