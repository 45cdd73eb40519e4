/*
 * Answers which behaviour types a context lets through, from two sources: names read from content
 * and types added in code. BehaviourTypes and Allows both call Resolve first, which turns the
 * names into types. That result is cached until the names differ.
 */
#include "foundation/Input/InputContext.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Log.h"

CAMPER_REGISTER_TYPE(InputContext)

void InputContext::Resolve() const {
    if (_everResolved && _resolvedFrom == _behaviourTypes) return;
    _everResolved = true;
    _resolvedFrom = _behaviourTypes;
    _resolved.clear();
    for (const std::string& name : _behaviourTypes) {
        const engine::TypeInfo* info = engine::TypeRegistry::Find(name);
        // A registered type of another kind is left out just like an unknown name.
        if (!info || info->kind != engine::TypeKind::Component) {
            engine::Log::Warning(
                fmt::format("The input context '{}' lists '{}', which is no registered component "
                            "type; it is left out.",
                            ResourcePath().empty() ? Name() : ResourcePath(), name),
                this);
            continue;
        }
        _resolved.push_back(info->type);
    }
}

std::vector<std::type_index> InputContext::BehaviourTypes() const {
    Resolve();
    // Works on a copy, so the code types never enter the cache; a type in both lists appears
    // twice.
    std::vector<std::type_index> all = _resolved;
    all.insert(all.end(), _codeTypes.begin(), _codeTypes.end());
    return all;
}

bool InputContext::Allows(const IInputBehaviour& behaviour) const {
    Resolve();
    // The reference is polymorphic, so typeid gives the object's concrete class.
    const std::type_index own(typeid(behaviour));
    return std::find(_resolved.begin(), _resolved.end(), own) != _resolved.end() ||
           std::find(_codeTypes.begin(), _codeTypes.end(), own) != _codeTypes.end();
}

CAMPER_DEFINE_FIELDS(InputContext)
