#pragma once

#include <functional>
#include <string>
#include <typeindex>
#include <variant>
#include <vector>

#include "engine/Content/FieldMacros.h"
#include "engine/Core/Ref.h"
#include "engine/Core/SceneObject.h"

namespace engine {

using ActionArgument = std::variant<std::monostate, float, int, bool, std::string>;

// One entry of a designer event: call `action` on the `component` of the object at `target`.
struct DesignerCall {
    Ref<SceneObject> target;
    std::string component;
    std::string action;
    ActionArgument argument;
};

// A list of calls a designer sets up in content, raised in order. In JSON it is a list of
// {"target": "Path/To/Object", "component": "TypeName", "action": "Name", "argument": value}
// ("argument" is optional). An entry whose target or component is gone when raised is skipped.
class DesignerEvent {
public:
    void Invoke() const { Run(nullptr); }
    // Calls that carry no argument of their own get `value` when their action takes its kind; an
    // action that takes a float also gets a whole number or a flag (1 or 0) as a float, and 0 when the
    // event is raised with nothing. A call whose action takes another kind is skipped with a warning.
    void Invoke(const ActionArgument& value) const { Run(&value); }
    // Actions that take a float get `value`, unless the entry carries its own argument.
    void Invoke(float value) const { Invoke(ActionArgument(value)); }

    const std::vector<DesignerCall>& Calls() const { return _calls; }
    // False (logged) when the component type or action is unknown or the argument does not fit.
    bool AddCall(DesignerCall call);
    size_t Count() const { return _calls.size(); }

private:
    friend struct Serializer<DesignerEvent>;
    void Run(const ActionArgument* value) const;
    std::vector<DesignerCall> _calls;
};

enum class ActionTakes { Nothing, Float, Int, Bool, Text };

// Actions that designer events may call, registered in code per component type.
class DesignerActions {
public:
    struct Action {
        ActionTakes takes;
        std::function<void(Component&, const ActionArgument&)> run;
    };

    template <class T>
    static void Register(const std::string& name, std::function<void(T&)> action) {
        Add(typeid(T), name, {ActionTakes::Nothing, [action](Component& c, const ActionArgument&) {
                                  action(static_cast<T&>(c));
                              }});
    }
    template <class T, class A>
    static void Register(const std::string& name, std::function<void(T&, A)> action) {
        Add(typeid(T), name, {TakesOf<A>(), [action](Component& c, const ActionArgument& a) {
                                  action(static_cast<T&>(c), std::get<std::decay_t<A>>(a));
                              }});
    }
    static const Action* Find(std::type_index type, const std::string& name);

private:
    template <class A>
    static constexpr ActionTakes TakesOf() {
        using D = std::decay_t<A>;
        if constexpr (std::is_same_v<D, float>) return ActionTakes::Float;
        else if constexpr (std::is_same_v<D, int>) return ActionTakes::Int;
        else if constexpr (std::is_same_v<D, bool>) return ActionTakes::Bool;
        else {
            static_assert(std::is_same_v<D, std::string>, "actions take a float, int, bool or std::string");
            return ActionTakes::Text;
        }
    }
    static void Add(std::type_index type, const std::string& name, Action action);
};

template <>
struct Serializer<DesignerEvent> {
    static void Read(const nlohmann::json& j, DesignerEvent& e, ReadContext& c);
    static nlohmann::json Write(const DesignerEvent& e, WriteContext& c);
    static void Copy(DesignerEvent& to, const DesignerEvent& from, CopyContext& c);
};

}  // namespace engine

// In a .cpp: CAMPER_DESIGNER_ACTION(Light, "TurnOn", [](Light& l) { l.TurnOn(); })
#define CAMPER_DESIGNER_ACTION(T, Name, ...)                                                       \
    namespace {                                                                                    \
    [[maybe_unused]] const bool CAMPER_CONCAT(s_designerAction_, __LINE__) =                       \
        (::engine::DesignerActions::Register<T>(Name, std::function(__VA_ARGS__)), true);          \
    }
