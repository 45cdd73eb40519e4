/*
 * Builds live action sets from the definitions loaded as content and looks them up by name. The
 * lookups and the switches for the whole asset go through Build, which does its work once, so
 * later changes to the definitions do not reach the live sets. Bad entries are logged and left out
 * while the rest of the asset stays usable.
 */
#include "engine/Input/InputActionAsset.h"

#include <fmt/format.h>

#include "engine/Content/Serialization.h"
#include "engine/Core/Log.h"

namespace engine {

CAMPER_REGISTER_TYPE(InputActionAsset)

void InputActionAsset::Build() {
    if (_built) return;
    // Set before the loop because FindMap below calls Build again, which would otherwise recurse
    // without end. That lookup sees the sets made so far, so of two with the same name the first
    // is kept.
    _built = true;
    const std::string shown = ResourcePath().empty() ? Name() : ResourcePath();
    for (const InputActionMapDefinition& definition : _maps) {
        if (definition.name.empty() || FindMap(definition.name)) {
            Log::Error(fmt::format(
                "{}: an input action set without a name, or with a name taken, is left out.", shown));
            continue;
        }
        auto map = std::make_unique<InputActionMap>(definition.name);
        for (const InputActionDefinition& action : definition.actions) {
            // The type is a number in content and may lie outside the enum: 3 is refused here,
            // before an action is made with it.
            if (action.type > InputActionType::PassThrough) {
                Log::Error(fmt::format("{}: the action '{}/{}' has no type {}; it is left out.", shown,
                                       definition.name, action.name, static_cast<int>(action.type)));
                continue;
            }
            if (action.name.empty() || map->FindAction(action.name)) {
                Log::Error(
                    fmt::format("{}: an action of the set '{}' without a name, or with a name taken, is "
                                "left out.",
                                shown, definition.name));
                continue;
            }
            map->AddAction(action.name, action.type, action.bindings);
        }
        _live.push_back(std::move(map));
    }
}

InputActionMap* InputActionAsset::FindMap(std::string_view name) {
    Build();
    for (const auto& map : _live)
        if (map->Name() == name) return map.get();
    return nullptr;
}

InputAction* InputActionAsset::FindAction(std::string_view path) {
    // Splits at the first slash, so "UI/Menu/Open" looks for the action "Menu/Open" in the set
    // "UI". A path without a slash finds nothing.
    const size_t slash = path.find('/');
    if (slash == std::string_view::npos) return nullptr;
    InputActionMap* map = FindMap(path.substr(0, slash));
    return map ? map->FindAction(path.substr(slash + 1)) : nullptr;
}

size_t InputActionAsset::MapCount() {
    Build();
    return _live.size();
}

InputActionMap& InputActionAsset::MapAt(size_t index) {
    Build();
    // An index past the live sets throws std::out_of_range. Definitions left out by Build do not
    // count, so positions can differ from those in _maps.
    return *_live.at(index);
}

void InputActionAsset::Enable() {
    Build();
    for (const auto& map : _live) map->Enable();
}

void InputActionAsset::Disable() {
    Build();
    for (const auto& map : _live) map->Disable();
}

}  // namespace engine

CAMPER_DEFINE_FIELDS(engine::InputActionAsset)
