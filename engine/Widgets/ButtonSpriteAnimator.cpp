/*
 * Picks one of two sprites from the pressed flag and puts it on an image; each change of state
 * goes through Apply.
 */
#include "engine/Widgets/ButtonSpriteAnimator.h"

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"

namespace engine {

CAMPER_DEFINE_FIELDS(ButtonSpriteAnimator)
CAMPER_REGISTER_TYPE(ButtonSpriteAnimator)

void ButtonSpriteAnimator::OnCreate() {
    if (!_image) _image = GetSceneObject().GetComponent<UiImage>();
    Apply();
}

void ButtonSpriteAnimator::SetSpriteForAllStates(Sprite* sprite) {
    _normalSprite = sprite;
    _pressedSprite = sprite;
    Apply();
}

void ButtonSpriteAnimator::SetPressed(bool pressed) {
    _pressed = pressed;
    Apply();
}

void ButtonSpriteAnimator::Apply() {
    UiImage* image = _image.Get();
    // A press without a pressed sprite shows the normal one; with neither, the image keeps what it
    // had.
    Sprite* sprite = _pressed && _pressedSprite ? _pressedSprite.Get() : _normalSprite.Get();
    if (image && sprite) image->SetSprite(sprite);
}

}  // namespace engine
