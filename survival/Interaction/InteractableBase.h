#pragma once

#include <string>

#include "engine/Content/FieldMacros.h"
#include "engine/Core/Ref.h"
#include "foundation/Utilities/MaterialEffect.h"
#include "survival/Interaction/IHoverableInteractable.h"

// What the interactable components share: their designer fields, the texts, the use event, and the
// standard hover (the events first, then the highlight).
class InteractableBase : public SceneBehaviour, public virtual IHoverableInteractable {
    CAMPER_FIELDS(InteractableBase, SceneBehaviour, _holdDuration, _interactTitle, _interactDescription,
                  _materialEffect)

public:
    // The enabled flag: a disabled interactable is not taken up as hovered, and its use is refused.
    bool InteractionEnabled() const override { return Enabled(); }
    float HoldDuration() const override { return _holdDuration; }
    void SetHoldDuration(float seconds) { _holdDuration = seconds; }

    const std::string& Title() const override { return _interactTitle; }
    // Raises DescriptionChanged on every write, the same text included.
    void SetTitle(const std::string& title) override;
    const std::string& Description() const override { return _interactDescription; }
    void SetDescription(const std::string& description) override;
    bool TranslateDescription() const override { return _translateDescription; }
    void SetTranslateDescription(bool translate) override { _translateDescription = translate; }

    MaterialEffect* GetMaterialEffect() const { return _materialEffect.Get(); }
    void SetMaterialEffect(MaterialEffect* effect) { _materialEffect = effect; }

    // HoverStarted, then the default highlight on.
    void OnHoverStart(ICharacter& character) override;
    // HoverEnded, then the highlight off.
    void OnHoverEnd(ICharacter& character) override;
    // Raises Interacted.
    void OnInteract(ICharacter& character) override;

protected:
    InteractableBase() = default;

    void Highlight(bool on);

private:
    // Seconds the use key is held; 0, most things are used on the press.
    float _holdDuration = 0.0f;
    // The prompt's title, a term or a text; empty until a designer or the owning feature names it.
    std::string _interactTitle;
    // The prompt's second line; empty shows none.
    std::string _interactDescription;
    // Optional: the hover highlight, usually on the same object; without one the object hovers unlit.
    engine::Ref<MaterialEffect> _materialEffect;

    bool _translateDescription = false;
};
