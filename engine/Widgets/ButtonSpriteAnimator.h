#pragma once

#include "engine/Content/FieldMacros.h"
#include "engine/Core/Behaviour.h"
#include "engine/Core/Ref.h"
#include "engine/Widgets/Sprite.h"
#include "engine/Widgets/UiImage.h"

namespace engine {

// The look of an on-screen touch button: the image beside it shows the normal sprite, and the pressed
// one while a finger or the emulated key holds the button.
class ButtonSpriteAnimator final : public Behaviour {
    CAMPER_FIELDS(ButtonSpriteAnimator, Behaviour, _image, _normalSprite, _pressedSprite)

public:
    Sprite* NormalSprite() const { return _normalSprite.Get(); }
    Sprite* PressedSprite() const { return _pressedSprite.Get(); }
    // One sprite for every state, shown at once.
    void SetSpriteForAllStates(Sprite* sprite);
    void SetPressed(bool pressed);
    bool Pressed() const { return _pressed; }
    UiImage* Image() const { return _image.Get(); }

protected:
    void OnCreate() override;

private:
    void Apply();

    // Taken from the same object when left empty.
    Ref<UiImage> _image;
    Ref<Sprite> _normalSprite;
    Ref<Sprite> _pressedSprite;
    bool _pressed = false;
};

}  // namespace engine
