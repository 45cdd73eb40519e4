#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Content/DataAsset.h"
#include "engine/Input/InputActionMap.h"

namespace engine {

// One action as content describes it.
struct InputActionDefinition {
    CAMPER_RECORD(InputActionDefinition, name, type, bindings)
    // Unique within its set; binding overrides and references name the action "Set/Action" by it.
    std::string name;
    // 0 button, 1 value, 2 pass-through (InputActionType); most inputs are buttons.
    InputActionType type = InputActionType::Button;
    // Control paths ("Keyboard/Space", "Axis2D/Horizontal/Vertical"); the binding index is the position.
    std::vector<std::string> bindings;
};

struct InputActionMapDefinition {
    CAMPER_RECORD(InputActionMapDefinition, name, actions)
    // The set's name, unique within the asset.
    std::string name;
    // The set's actions in the order they are evaluated; an empty set is allowed.
    std::vector<InputActionDefinition> actions;
};

// The game's actions and their default bindings, as content:
//
//     {"$type": "InputActionAsset", "_maps": [{"name": "UI", "actions": [
//         {"name": "Escape", "type": 0, "bindings": ["Keyboard/Escape"]}]}]}
//
// The live sets are made from the definitions on first use, so settings stay apart from the state.
class InputActionAsset final : public DataAsset {
    CAMPER_FIELDS(InputActionAsset, DataAsset, _maps)

public:
    InputActionMap* FindMap(std::string_view name);
    // "Set/Action"; null (and nothing logged) when there is none.
    InputAction* FindAction(std::string_view path);
    size_t MapCount();
    InputActionMap& MapAt(size_t index);
    void Enable();
    void Disable();

private:
    void Build();

    // The action sets; an empty list is an asset with no actions.
    std::vector<InputActionMapDefinition> _maps;
    std::vector<std::unique_ptr<InputActionMap>> _live;
    bool _built = false;
};

}  // namespace engine
