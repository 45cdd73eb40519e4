/*
 * Keeps identities unique through a map from identity to component, held by the runtime's
 * GuidManager service. Add refuses an identity that another live component holds, and Register
 * then draws new ones until one is accepted. Find and Remove let a component give up its entry
 * when its identity changes or it is destroyed.
 */
#include "foundation/SaveSystem/GuidComponent.h"

#include "engine/Content/Serialization.h"
#include "engine/Core/Runtime.h"

GuidManager& GuidManager::Instance() { return engine::Service<GuidManager>(); }

bool GuidManager::Add(GuidComponent& component) {
    auto& map = Instance()._guidToObjectMap;
    auto [it, inserted] = map.try_emplace(component.InstanceGuid(), &component);
    if (inserted) return true;
    GuidComponent* holder = it->second.Get();
    if (holder == &component) return true;
    // The reference reads null once its component is gone, so the stale entry is taken over.
    if (!holder) {
        it->second = &component;
        return true;
    }
    return false;
}

void GuidManager::Remove(const engine::Guid& guid) { Instance()._guidToObjectMap.erase(guid); }

GuidComponent* GuidManager::Find(const engine::Guid& guid) {
    auto& map = Instance()._guidToObjectMap;
    auto it = map.find(guid);
    return it == map.end() ? nullptr : it->second.Get();
}

void GuidComponent::Register() {
    if (_instanceGuid.IsEmpty()) {
        _instanceGuid = engine::Guid::NewGuid();
        return;
    }
    while (!GuidManager::Add(*this)) _instanceGuid = engine::Guid::NewGuid();
}

void GuidComponent::OnCreate() { Register(); }

void GuidComponent::SetInstanceGuid(const engine::Guid& guid) {
    if (guid == _instanceGuid) return;
    // Checks the holder first, so a component that does not own the entry cannot evict the one
    // that does.
    if (GuidManager::Find(_instanceGuid) == this) GuidManager::Remove(_instanceGuid);
    _instanceGuid = guid;
    // If another live component holds the new identity, Register replaces it here, so InstanceGuid
    // may differ from what was passed in.
    Register();
}

void GuidComponent::OnDestroy() {
    if (!_instanceGuid.IsEmpty() && GuidManager::Find(_instanceGuid) == this) GuidManager::Remove(_instanceGuid);
}

void engine::Serializer<engine::Guid>::Read(const nlohmann::json& j, engine::Guid& g, engine::ReadContext&) {
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
        g = engine::Guid::Empty();
        return;
    }
    if (!j.is_string() || !engine::Guid::TryParse(j.get<std::string>(), g))
        throw std::invalid_argument("an identity is \"xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx\"");
}

nlohmann::json engine::Serializer<engine::Guid>::Write(const engine::Guid& g, engine::WriteContext&) {
    return g.ToString();
}

CAMPER_DEFINE_FIELDS(GuidComponent)
