#pragma once

#include <string>
#include <string_view>

#include "engine/Core/Ref.h"
#include "foundation/Definitions/DataDefinition.h"

// A definition that belongs to a group of kind G (an item and its category). In content the group is
// a resource path: "_parentGroup": "ItemCategories/Food".
template <class T, class G>
class GroupMemberDefinition : public DataDefinition<T> {
    CAMPER_FIELDS(GroupMemberDefinition, DataDefinition<T>, _parentGroup)

public:
    static constexpr std::string_view UNASSIGNED_GROUP = "No Group";

    G* ParentGroup() const { return _parentGroup.Get(); }
    void SetParentGroup(G* group) { _parentGroup = group; }
    bool HasParentGroup() const { return static_cast<bool>(_parentGroup); }

    // "( Food ) / Apple", or "( No Group ) / Apple" without a group.
    std::string FullName() const override {
        const G* group = ParentGroup();
        const std::string_view groupName = group ? std::string_view(group->Name()) : UNASSIGNED_GROUP;
        return "( " + std::string(groupName) + " ) / " + this->Name();
    }

protected:
    GroupMemberDefinition() = default;

private:
    // The group the definition is listed under; none leaves it in "No Group".
    engine::Ref<G> _parentGroup;
};
