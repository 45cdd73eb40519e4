#pragma once

#include <string>
#include <vector>

#include "engine/Core/Ref.h"
#include "foundation/Definitions/DataDefinition.h"

// A definition that gathers member definitions of kind M (an item category and its items). In
// content the members are resource paths: "_members": ["Items/Apple", "Items/Bread"].
template <class T, class M>
class GroupDefinition : public DataDefinition<T> {
    CAMPER_FIELDS(GroupDefinition, DataDefinition<T>, _groupName, _icon, _members)

public:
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
    // The group's name as players see it; empty until a designer names it.
    std::string _groupName;
    // Shown beside the group's name in lists; none until a designer picks one.
    engine::Ref<engine::ImageAsset> _icon;
    // The definitions that belong to the group, in the designer's order; a new group has none.
    std::vector<engine::Ref<M>> _members;
};
