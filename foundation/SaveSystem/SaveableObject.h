#pragma once

#include <vector>

#include "engine/Physics/Rigidbody.h"
#include "foundation/SaveSystem/GuidComponent.h"
#include "foundation/SaveSystem/SaveRecords.h"

// A scene object whose placement, saveable components and physics state go into a save slot.
class SaveableObject : public GuidComponent {
    CAMPER_FIELDS(SaveableObject, GuidComponent, _moldpieceGuid, _rootSaveFlags, _childrenToSave, _rigidbodiesToSave,
                  _isSaveable)

public:
    const engine::Guid& MoldpieceGuid() const { return _moldpieceGuid; }
    void SetMoldpieceGuid(const engine::Guid& guid) { _moldpieceGuid = guid; }
    bool IsSaveable() const { return _isSaveable; }
    void SetIsSaveable(bool saveable);

    ObjectSaveData GetSaveData();
    void LoadData(const ObjectSaveData& data);

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    void Register();
    void Unregister();

    // The template this object is a copy of, so a slot can make it again.
    engine::Guid _moldpieceGuid;
    // Which parts of its own placement are saved: position and rotation; scale rarely changes.
    uint8_t _rootSaveFlags = SerializedTransformData::SaveFlags::Position | SerializedTransformData::SaveFlags::Rotation;
    // Children whose whole local placement is saved too (a door's hinge).
    std::vector<engine::Ref<engine::Transform>> _childrenToSave;
    // Bodies whose physics state is saved.
    std::vector<engine::Ref<engine::Rigidbody>> _rigidbodiesToSave;
    // Whether it joins save slots at all.
    bool _isSaveable = true;
    bool _isRegistered = false;
};

// Behaves exactly as SaveableObject; kept as its own type for content that names it.
class SaveableObjectWithPriority final : public SaveableObject {};
