#pragma once

#include <algorithm>
#include <vector>

#include "character/Character/ISceneBehaviour.h"
#include "ui/Character/ICharacterUI.h"

// A character interface root that binds as the player's interface will: parts registered in order, told
// of every character change, let go when the root is destroyed.
class TestCharacterUI : public SceneBehaviour, public ICharacterUI {
public:
    ICharacter* Character() const override { return _character; }
    void AddBehaviour(ICharacterUIBehaviour& behaviour) override {
        behaviours.push_back(&behaviour);
        if (_character) behaviour.OnCharacterChanged(_character);
    }
    void RemoveBehaviour(ICharacterUIBehaviour& behaviour) override {
        if (!_destroyed) {
            const auto it = std::find(behaviours.begin(), behaviours.end(), &behaviour);
            if (it != behaviours.end()) behaviours.erase(it);
        }
        behaviour.OnCharacterChanged(nullptr);
    }
    void AttachToCharacter(ICharacter* character) {
        _character = character;
        for (ICharacterUIBehaviour* b : behaviours) b->OnCharacterChanged(character);
    }

    std::vector<ICharacterUIBehaviour*> behaviours;

protected:
    void OnDestroy() override {
        _destroyed = true;
        behaviours.clear();
    }

private:
    ICharacter* _character = nullptr;
    bool _destroyed = false;
};
