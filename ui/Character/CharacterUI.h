#pragma once

#include <cstdint>
#include <vector>

#include "character/Character/ISceneBehaviour.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Core/Event.h"
#include "engine/Core/Ref.h"
#include "ui/Character/ICharacterUI.h"

// The root of one character's interface. It holds the character the interface shows and tells every
// registered part, in registration order, whenever that character changes.
class CharacterUI : public SceneBehaviour, public virtual ICharacterUI {
    CAMPER_FIELDS(CharacterUI, engine::Behaviour, _attachMode)

public:
    // How the root finds its character when it starts.
    enum class AttachMode : int32_t { Manual = 0, ToParentCharacter = 1, ToChildCharacter = 2 };

    ~CharacterUI() override;

    ICharacter* Character() const override { return _character.Get(); }
    void AddBehaviour(ICharacterUIBehaviour& behaviour) override;
    void RemoveBehaviour(ICharacterUIBehaviour& behaviour) override;

    // Null detaches every part. The character already bound again changes nothing in the parts.
    void AttachToCharacter(ICharacter* character);

    AttachMode GetAttachMode() const { return _attachMode; }
    void SetAttachMode(AttachMode mode) { _attachMode = mode; }
    size_t BehaviourCount() const { return _behaviours.size(); }

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    void OnCharacterDestroyed(ICharacter& character);
    void Unwatch();
    void NotifyAll(ICharacter* character);

    // Manual waits for the game to attach it (the player's interface is bound by the game mode).
    AttachMode _attachMode = AttachMode::Manual;

    // Not owned: the parts are scene components that remove themselves when they go.
    std::vector<ICharacterUIBehaviour*> _behaviours;
    bool _isDestroyed = false;
    engine::Ref<ICharacter> _character;
    // The character whose Destroyed we listen to; kept apart from _character so the listener can be
    // removed even while that character is going.
    ICharacter* _watched = nullptr;
    engine::Ref<engine::Object> _watchedLife;
    engine::EventToken _destroyedToken = 0;
};
