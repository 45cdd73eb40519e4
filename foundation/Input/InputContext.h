#pragma once

#include <string>
#include <typeindex>
#include <vector>

#include "engine/Content/DataAsset.h"
#include "engine/Core/ComponentType.h"
#include "foundation/Input/IInputBehaviour.h"

// A situation the player is in (walking, building, a menu) as the list of input-behaviour types live in it:
//
//     {"$type": "InputContext", "_behaviourTypes": ["FPSMovementInput", "PauseUIInput"]}
class InputContext final : public engine::DataAsset {
    CAMPER_FIELDS(InputContext, engine::DataAsset, _behaviourTypes)

public:
    // The listed types, resolved through the registered type names; a name no registered type has is left
    // out and reported once.
    std::vector<std::type_index> BehaviourTypes() const;
    // True when the list holds the behaviour's own type; a listed base type does not count.
    bool Allows(const IInputBehaviour& behaviour) const;

    // For contexts made in code; the type need not be registered.
    template <class T>
    void AddBehaviourType() {
        _codeTypes.emplace_back(typeid(T));
    }

private:
    void Resolve() const;

    // Registered type names of the input behaviours live in the context; empty means none is.
    std::vector<std::string> _behaviourTypes;

    std::vector<std::type_index> _codeTypes;
    mutable std::vector<std::type_index> _resolved;
    // The names _resolved was made from, so a list read again is resolved again.
    mutable std::vector<std::string> _resolvedFrom;
    mutable bool _everResolved = false;
};
