#pragma once

#include <string>
#include <vector>

#include "engine/Core/FieldContexts.h"
#include "engine/Core/Ref.h"
#include "foundation/Definitions/DataDefinition.h"

// A definition that gathers member definitions of kind M (an item category and its items). In
// content the members are resource paths: "_members": ["Items/Apple", "Items/Bread"].
template <class T, class M>
class GroupDefinition : public DataDefinition<T> {
public:
    // Written out rather than declared with CAMPER_FIELDS: a member list with anything in it that is
    // not an M is refused whole, so no caller ever walks into a hole in it.
    void ReadFields(const nlohmann::json& json, engine::ReadContext& context) override {
        DataDefinition<T>::ReadFields(json, context);
        engine::ReadFieldList(json, *this, context);
        for (const auto& member : _members) {
            if (member) continue;
            context.Problem(
                "'_members' is not a list of " +
                engine::TypeRegistry::SimpleName(engine::ComponentType::Demangle(typeid(M).name())) +
                "; the group has no members");
            _members.clear();
            break;
        }
    }
    void WriteFields(nlohmann::json& json, engine::WriteContext& context) const override {
        DataDefinition<T>::WriteFields(json, context);
        engine::WriteFieldList(json, *this, context);
    }
    void CopyFieldsFrom(const engine::Object& source, engine::CopyContext& context) override {
        DataDefinition<T>::CopyFieldsFrom(source, context);
        engine::CopyFieldList(*this, static_cast<const GroupDefinition&>(source), context);
    }

    const std::string& Name() const override { return _groupName; }
    void SetName(std::string name) override {
        _groupName = std::move(name);
        this->NameChanged();
    }
    engine::ImageAsset* Icon() const override { return _icon.Get(); }

    const std::vector<engine::Ref<M>>& Members() const { return _members; }
    void SetMembers(std::vector<engine::Ref<M>> members) { _members = std::move(members); }
    bool HasMembers() const { return !_members.empty(); }

protected:
    GroupDefinition() = default;

private:
    CAMPER_FIELD_VISITOR(GroupDefinition, _groupName, _icon, _members)

    // The group's name as players see it; empty until a designer names it.
    std::string _groupName;
    // Shown beside the group's name in lists; none until a designer picks one.
    engine::Ref<engine::ImageAsset> _icon;
    // The definitions that belong to the group, in the designer's order; a new group has none.
    std::vector<engine::Ref<M>> _members;
};
