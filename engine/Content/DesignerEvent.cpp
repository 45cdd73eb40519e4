/*
 * Turns designer-made lists of calls into calls on live components. Registered actions sit in one
 * table keyed by component type and action name; AddCall and Read check each entry against it and
 * fit its argument before storing it, so a stored argument either matches the action's kind or is
 * absent. Run looks the action up again at each raise, finds the component on the target and fills
 * an absent argument from the raised value. Actions must therefore be registered before content
 * that names them is read.
 */
#include "engine/Content/DesignerEvent.h"

#include <map>
#include <optional>

#include <fmt/format.h>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Component.h"
#include "engine/Core/Log.h"
#include "engine/Files/JsonText.h"

namespace engine {
namespace {

// A function-local static exists from its first use, so registrations made by static initialisers
// in other source files find it whatever order they run in.
std::map<std::pair<std::type_index, std::string>, DesignerActions::Action>& Table() {
    static std::map<std::pair<std::type_index, std::string>, DesignerActions::Action> table;
    return table;
}

// A constant of another number kind is converted where that loses nothing a designer would mind.
bool Fit(ActionArgument& argument, ActionTakes takes) {
    switch (takes) {
        case ActionTakes::Nothing: argument = std::monostate{}; return true;
        case ActionTakes::Float:
            // A whole 3 becomes 3.0f. The other direction is refused: 2.5 does not fit an Int
            // action.
            if (auto* i = std::get_if<int>(&argument)) argument = static_cast<float>(*i);
            return std::holds_alternative<float>(argument) || std::holds_alternative<std::monostate>(argument);
        // Without an argument of its own, a call takes the value the event is raised with.
        case ActionTakes::Int: return std::holds_alternative<int>(argument) || std::holds_alternative<std::monostate>(argument);
        case ActionTakes::Bool: return std::holds_alternative<bool>(argument) || std::holds_alternative<std::monostate>(argument);
        case ActionTakes::Text:
            return std::holds_alternative<std::string>(argument) || std::holds_alternative<std::monostate>(argument);
    }
    return false;
}

// Leaves `problem` untouched on success, so callers test for an empty text. `type` is optional and
// is filled even when only the action is unknown.
const DesignerActions::Action* Resolve(const DesignerCall& call, std::type_index* type, std::string& problem) {
    const TypeInfo* info = TypeRegistry::Find(call.component);
    if (!info || info->kind != TypeKind::Component) {
        problem = fmt::format("an event names the unknown component type '{}'", call.component);
        return nullptr;
    }
    const DesignerActions::Action* action = DesignerActions::Find(info->type, call.action);
    if (!action) problem = fmt::format("an event names the unknown action '{}' of {}", call.action, call.component);
    if (type) *type = info->type;
    return action;
}

}  // namespace

void DesignerActions::Add(std::type_index type, const std::string& name, Action action) {
    // Registering the same type and name again replaces the earlier action.
    Table()[{type, name}] = std::move(action);
}

const DesignerActions::Action* DesignerActions::Find(std::type_index type, const std::string& name) {
    // The type must match exactly: an action registered for a base class is not found for a
    // derived one.
    auto it = Table().find({type, name});
    return it == Table().end() ? nullptr : &it->second;
}

bool DesignerEvent::AddCall(DesignerCall call) {
    std::string problem;
    const DesignerActions::Action* action = Resolve(call, nullptr, problem);
    if (action && !Fit(call.argument, action->takes))
        problem = fmt::format("the action '{}' of {} does not take that argument", call.action, call.component);
    if (!problem.empty()) {
        Log::Error(problem);
        return false;
    }
    _calls.push_back(std::move(call));
    return true;
}

namespace {
// What a call without an argument of its own passes to an action taking `takes`, from the raised value;
// nothing when the value is of another kind (a float action alone takes 0 for want of one).
std::optional<ActionArgument> Passed(ActionTakes takes, const ActionArgument* value) {
    // A null `value` means the event was raised with nothing. For a float action, raising 3 gives
    // 3.0f and raising true gives 1.0f, while a text matches no case and ends as nullopt.
    if (value) {
        if (takes == ActionTakes::Float && std::holds_alternative<int>(*value))
            return static_cast<float>(std::get<int>(*value));
        if (takes == ActionTakes::Float && std::holds_alternative<bool>(*value))
            return std::get<bool>(*value) ? 1.0f : 0.0f;
        const bool fits = (takes == ActionTakes::Float && std::holds_alternative<float>(*value)) ||
                          (takes == ActionTakes::Int && std::holds_alternative<int>(*value)) ||
                          (takes == ActionTakes::Bool && std::holds_alternative<bool>(*value)) ||
                          (takes == ActionTakes::Text && std::holds_alternative<std::string>(*value));
        if (fits) return *value;
    }
    if (takes == ActionTakes::Nothing) return ActionArgument{};
    // Int, Bool and Text actions have no such default: raised with nothing, they end in nullopt
    // and Run skips them with a warning.
    if (takes == ActionTakes::Float && !value) return 0.0f;
    return std::nullopt;
}
}  // namespace

void DesignerEvent::Run(const ActionArgument* value) const {
    // Copied: a call may change the list it came from.
    const auto calls = _calls;
    for (const DesignerCall& call : calls) {
        SceneObject* target = call.target.Get();
        if (!target) continue;
        // type_index has no default constructor; Resolve overwrites this placeholder before it is
        // compared.
        std::type_index type = typeid(void);
        std::string problem;
        const DesignerActions::Action* action = Resolve(call, &type, problem);
        if (!action) continue;
        Component* component = nullptr;
        // Compares the exact dynamic type, so a component derived from the named type is passed
        // over. With two components of that type, only the first is called.
        for (size_t i = 0; i < target->ComponentCount() && !component; ++i)
            if (std::type_index(typeid(*target->ComponentAt(i))) == type) component = target->ComponentAt(i);
        if (!component) continue;
        ActionArgument argument = call.argument;
        if (std::holds_alternative<std::monostate>(argument)) {
            std::optional<ActionArgument> passed = Passed(action->takes, value);
            if (!passed) {
                Log::Warning(fmt::format("The action '{}' of {} takes no value of the kind this event was raised "
                                         "with; the call is skipped.",
                                         call.action, call.component),
                             target);
                continue;
            }
            argument = std::move(*passed);
        }
        // The wrappers made by Register read the argument with std::get, which throws on another
        // alternative; fitting on storing and Passed above make the kinds agree.
        action->run(*component, argument);
    }
}

void Serializer<DesignerEvent>::Read(const nlohmann::json& j, DesignerEvent& e, ReadContext& c) {
    if (!j.is_array()) throw std::invalid_argument("an event is a list of calls");
    // Cleared only after the shape check, so a value that is not a list leaves the old calls in
    // place.
    e._calls.clear();
    for (const auto& entry : j) {
        auto text = [&entry](const char* key) -> const std::string* {
            auto it = entry.is_object() ? entry.find(key) : entry.end();
            return it != entry.end() && it->is_string() ? it->get_ptr<const std::string*>() : nullptr;
        };
        const std::string* component = text("component");
        const std::string* actionName = text("action");
        const std::string* targetPath = text("target");
        if (!component || !actionName || !targetPath) {
            c.Problem("an event call needs a text \"target\", \"component\" and \"action\"");
            continue;
        }
        DesignerCall call;
        call.component = *component;
        call.action = *actionName;
        const std::string& path = *targetPath;
        SceneObject* target = c.findObject ? c.findObject(path) : nullptr;
        if (!target) {
            c.Problem(fmt::format("an event call targets the missing object '{}'", path));
            continue;
        }
        call.target = target;
        // A null argument counts as none, so the call takes the raised value.
        if (auto a = entry.find("argument"); a != entry.end()) {
            if (a->is_boolean()) {
                call.argument = a->get<bool>();
            } else if (a->is_number()) {
                std::optional<ActionArgument> number;
                // The way the number is written decides its kind: 2 is read as an int, which Fit
                // turns into 2.0f for a float action, while 2.0 is read as a float, which an Int
                // action refuses.
                if (a->is_number_integer()) {
                    if (auto whole = JsonWhole<int>(*a)) number = *whole;
                } else if (auto real = JsonReal<float>(*a)) {
                    number = *real;
                }
                if (!number) {
                    c.Problem(fmt::format("an event argument is out of range: {}", JsonPreview(*a)));
                    continue;
                }
                call.argument = std::move(*number);
            } else if (a->is_string()) {
                call.argument = a->get<std::string>();
            } else if (!a->is_null()) {
                c.Problem(fmt::format("an event argument is a number, true or false, or a text, not {}", JsonPreview(*a)));
            }
        }
        std::string problem;
        const DesignerActions::Action* action = Resolve(call, nullptr, problem);
        if (action && !Fit(call.argument, action->takes))
            problem = fmt::format("the action '{}' of {} does not take that argument", call.action, call.component);
        if (!problem.empty()) {
            c.Problem(problem);
            continue;
        }
        e._calls.push_back(std::move(call));
    }
}

nlohmann::json Serializer<DesignerEvent>::Write(const DesignerEvent& e, WriteContext& c) {
    nlohmann::json j = nlohmann::json::array();
    for (const DesignerCall& call : e._calls) {
        SceneObject* target = call.target.Get();
        // Targets are written as paths from the root, so a call whose target is gone or lies
        // outside it is left out.
        if (!target || !c.root || !target->GetTransform().IsChildOf(c.root->GetTransform())) continue;
        nlohmann::json entry = {{"target", c.PathOf(*target)}, {"component", call.component}, {"action", call.action}};
        std::visit(
            [&entry](const auto& v) {
                if constexpr (!std::is_same_v<std::decay_t<decltype(v)>, std::monostate>) entry["argument"] = v;
            },
            call.argument);
        j.push_back(std::move(entry));
    }
    return j;
}

void Serializer<DesignerEvent>::Copy(DesignerEvent& to, const DesignerEvent& from, CopyContext& c) {
    // The whole list is copied first so that both lists line up by index; each target is then
    // copied again through the Ref serializer, which gets the copy context.
    to._calls = from._calls;
    for (size_t i = 0; i < to._calls.size(); ++i)
        Serializer<Ref<SceneObject>>::Copy(to._calls[i].target, from._calls[i].target, c);
}

}  // namespace engine
