/*
 * Turns a scene object into one save record and back, and keeps it listed with the current
 * saveable registry while it takes part in saving. Joining happens at start or when saving is
 * switched on, leaving at destruction or when it is switched off. _isRegistered keeps these calls
 * paired, so repeating one does nothing.
 */
#include "foundation/SaveSystem/SaveableObject.h"

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "foundation/SaveSystem/ISaveableRegistry.h"

CAMPER_REGISTER_TYPE(SaveableObject)
CAMPER_REGISTER_TYPE(SaveableObjectWithPriority)

namespace {
template <class T>
std::vector<T*> Live(const std::vector<engine::Ref<T>>& refs) {
    // Keeps one entry per reference in the same order, without dropping any.
    std::vector<T*> out;
    for (const auto& r : refs) out.push_back(r.Get());
    return out;
}
}  // namespace

void SaveableObject::SetIsSaveable(bool saveable) {
    if (saveable == _isSaveable) return;
    // Must be set before Register, which refuses an object that is not saveable.
    _isSaveable = saveable;
    if (saveable)
        Register();
    else
        Unregister();
}

void SaveableObject::Register() {
    if (_isRegistered || !_isSaveable) return;
    ISaveableRegistry* registry = ISaveableRegistry::Current();
    // Without a registry the flag stays false, so a later call can still register.
    if (!registry) return;
    _isRegistered = true;
    registry->RegisterSaveable(*this);
}

void SaveableObject::Unregister() {
    if (!_isRegistered) return;
    _isRegistered = false;
    if (ISaveableRegistry* registry = ISaveableRegistry::Current()) registry->UnregisterSaveable(*this);
}

void SaveableObject::OnStart() { Register(); }

void SaveableObject::OnDestroy() {
    GuidComponent::OnDestroy();
    Unregister();
}

ObjectSaveData SaveableObject::GetSaveData() {
    ObjectSaveData d;
    d.MoldpieceGuid = _moldpieceGuid;
    d.InstanceGuid = InstanceGuid();
    d.Transform = SerializedTransformData(GetTransform());
    d.Components = SerializedComponentData::ExtractFromObject(GetSceneObject());
    d.Transforms = SerializedTransformData::ExtractFromTransforms(Live(_childrenToSave));
    d.Rigidbodies = SerializedRigidbodyData::ExtractFromRigidbodies(Live(_rigidbodiesToSave));
    return d;
}

void SaveableObject::LoadData(const ObjectSaveData& data) {
    SetInstanceGuid(data.InstanceGuid);
    // The whole root transform was recorded; the flags choose here which parts are put back.
    SerializedTransformData::ApplyToTransform(GetTransform(), data.Transform, _rootSaveFlags);
    SerializedTransformData::ApplyToTransforms(Live(_childrenToSave), data.Transforms);
    SerializedComponentData::ApplyToObject(GetSceneObject(), data.Components);
    SerializedRigidbodyData::ApplyToRigidbodies(Live(_rigidbodiesToSave), data.Rigidbodies);
}

CAMPER_DEFINE_FIELDS(SaveableObject)
