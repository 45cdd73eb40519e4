#pragma once

#include <unordered_map>

#include "engine/Content/FieldMacros.h"
#include "engine/Core/Behaviour.h"
#include "engine/Core/Guid.h"
#include "engine/Core/Ref.h"

// A stable identity for a scene object, kept unique among the live ones by the GuidManager.
class GuidComponent : public engine::Behaviour {
    CAMPER_FIELDS(GuidComponent, engine::Behaviour, _instanceGuid)

public:
    GuidComponent() : _instanceGuid(engine::Guid::NewGuid()) {}
    const engine::Guid& InstanceGuid() const { return _instanceGuid; }
    // Takes a saved identity (a loaded object becomes the one that was saved).
    void SetInstanceGuid(const engine::Guid& guid);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void Register();
    // Stable across loads of the scene, so a save slot finds the object again; a new one when empty.
    engine::Guid _instanceGuid;
};

// An identity in content is its text form; empty or null is the empty identity.
template <>
struct engine::Serializer<engine::Guid> {
    static void Read(const nlohmann::json& j, engine::Guid& g, engine::ReadContext&);
    static nlohmann::json Write(const engine::Guid& g, engine::WriteContext&);
    static void Copy(engine::Guid& to, const engine::Guid& from, engine::CopyContext&) { to = from; }
};

class GuidManager {
public:
    // True when the identity is free, already this component's, or held by one that is gone.
    static bool Add(GuidComponent& component);
    static void Remove(const engine::Guid& guid);
    static GuidComponent* Find(const engine::Guid& guid);

private:
    static GuidManager& Instance();
    std::unordered_map<engine::Guid, engine::Ref<GuidComponent>> _guidToObjectMap;
};
