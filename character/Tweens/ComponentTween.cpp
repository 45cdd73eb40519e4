/*
 * Reads, writes and copies the tween entries of a sequence without knowing their types in advance.
 * The type registry turns a type name or a runtime type into a new object, a cast checks that it
 * is a component tween, and the object's own virtual methods then handle its fields.
 */
#include "character/Tweens/ComponentTween.h"

#include <fmt/format.h>

#include <typeindex>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Log.h"
#include "engine/Core/Runtime.h"

namespace {

// The curves EaseType names: Linear, and three of each family from 10 to 100.
bool NamesACurve(EaseType ease) {
    // The remainder by ten picks the curve within a family: 42 passes with remainder 2, 43 fails,
    // and 5 fails for lying between Linear and the first family.
    const int value = static_cast<int>(ease);
    return value == 0 || (value >= 10 && value <= 102 && value % 10 <= 2);
}

}  // namespace

std::string ComponentTween<>::Kind() const {
    std::string name = engine::TypeRegistry::NameOf(*this);
    return name.empty() ? "ComponentTween" : name;
}

void ComponentTween<>::ReportMissingComponent(const engine::Object* host) const {
    if (host)
        engine::Log::Warning(
            fmt::format("{} of '{}' has no component to animate; it is skipped.", Kind(), host->Name()), host);
    else
        engine::Log::Warning(fmt::format("{} has no component to animate; it is skipped.", Kind()));
}

// The read has already overwritten ease, so the caller passes in the value it held before.
void ComponentTween<>::CheckEase(EaseType& ease, EaseType before, const engine::ReadContext& context) {
    if (NamesACurve(ease)) return;
    context.Problem(fmt::format("field '_easeType' keeps its value: {} names no easing curve", static_cast<int>(ease)));
    ease = before;
}

bool ComponentTween<>::PoolsExist() { return engine::FindService<TweenPool>() != nullptr; }

void engine::Serializer<std::shared_ptr<ComponentTween<>>>::Read(const nlohmann::json& j,
                                                                std::shared_ptr<ComponentTween<>>& tween,
                                                                ReadContext& context) {
    tween = nullptr;
    if (j.is_null()) return;
    // Anything but an object yields end() here, so the test below covers it together with a
    // missing key.
    const auto type = j.is_object() ? j.find("$type") : j.end();
    if (type == j.end() || !type->is_string()) {
        context.Problem("a tween has no \"$type\"; its entry is left empty");
        return;
    }
    const std::string& name = type->get_ref<const std::string&>();
    const TypeInfo* info = TypeRegistry::Find(name);
    // Only record types are created; for any other name made stays null and the cast below fails.
    std::unique_ptr<Object> made = info && info->kind == TypeKind::Record ? info->create() : nullptr;
    auto* typed = dynamic_cast<ComponentTween<>*>(made.get());
    if (!typed) {
        context.Problem(fmt::format("'{}' is not a component tween; its entry is left empty", name));
        return;
    }
    // Ownership moves to tween only once the cast has succeeded; until then made destroys a
    // rejected object.
    made.release();
    tween.reset(typed);
    tween->ReadFields(j, context);
}

nlohmann::json engine::Serializer<std::shared_ptr<ComponentTween<>>>::Write(
    const std::shared_ptr<ComponentTween<>>& tween, WriteContext& context) {
    // An empty entry is written as null, which Read accepts without reporting a problem.
    if (!tween) return nullptr;
    nlohmann::json j = nlohmann::json::object();
    j["$type"] = TypeRegistry::NameOf(*tween);
    tween->WriteFields(j, context);
    return j;
}

void engine::Serializer<std::shared_ptr<ComponentTween<>>>::Copy(std::shared_ptr<ComponentTween<>>& to,
                                                                const std::shared_ptr<ComponentTween<>>& from,
                                                                CopyContext& context) {
    to = nullptr;
    if (!from) return;
    // typeid gives the dynamic type, so the copy has the same class as its source, as the cast in
    // the typed CopyFieldsFrom needs.
    const TypeInfo* info = TypeRegistry::Find(std::type_index(typeid(*from)));
    std::unique_ptr<Object> made = info ? info->create() : nullptr;
    auto* typed = dynamic_cast<ComponentTween<>*>(made.get());
    if (!typed) {
        Log::Error(fmt::format("a tween of the unregistered type {} cannot be copied; its entry is left empty",
                               typeid(*from).name()));
        return;
    }
    made.release();
    to.reset(typed);
    to->CopyFieldsFrom(*from, context);
}
