#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Core/DateTime.h"
#include "engine/Core/Guid.h"
#include "engine/Media/Image.h"
#include "engine/Serialization/Archive.h"

namespace engine {
class Transform;
class Rigidbody;
class SceneObject;
}  // namespace engine

enum class GameDifficulty : int32_t { Easy = 0, Standard = 1, Difficult = 2, Expert = 3 };

// A placement, local to the parent.
struct SerializedTransformData {
    // Which parts of a placement are saved and applied; combinable.
    struct SaveFlags {
        enum : uint8_t { Position = 1, Rotation = 2, Scale = 4, All = 7 };
    };

    glm::vec3 Position{0};
    glm::quat Rotation{1, 0, 0, 0};
    glm::vec3 Scale{1};

    SerializedTransformData() = default;
    explicit SerializedTransformData(const engine::Transform& t);
    static void ApplyToTransform(engine::Transform& target, const SerializedTransformData& data,
                                 uint8_t flags = SaveFlags::All);
    static std::vector<SerializedTransformData> ExtractFromTransforms(const std::vector<engine::Transform*>& list);
    // Pairwise, up to the shorter list.
    static void ApplyToTransforms(const std::vector<engine::Transform*>& list,
                                  const std::vector<SerializedTransformData>& data, uint8_t flags = SaveFlags::All);
    // "Position: {0} | Rotation: {1} | Scale: {2}", the rotation as Euler angles in degrees.
    std::string ToString() const;

    void Write(engine::ArchiveWriter& w) const;
    static SerializedTransformData Read(engine::ArchiveReader& r);
};

// A body's physics state, in world space.
struct SerializedRigidbodyData {
    glm::vec3 Position{0};
    glm::quat Rotation{1, 0, 0, 0};
    glm::vec3 Velocity{0};
    glm::vec3 AngularVelocity{0};

    SerializedRigidbodyData() = default;
    explicit SerializedRigidbodyData(const engine::Rigidbody& body);
    void ApplyToRigidbody(engine::Rigidbody& body) const;
    static std::vector<SerializedRigidbodyData> ExtractFromRigidbodies(const std::vector<engine::Rigidbody*>& list);
    static void ApplyToRigidbodies(const std::vector<engine::Rigidbody*>& list,
                                   const std::vector<SerializedRigidbodyData>& data);

    void Write(engine::ArchiveWriter& w) const;
    static SerializedRigidbodyData Read(engine::ArchiveReader& r);
};

// One saveable component's state: where it sits below the saveable's root, its type and its record.
struct SerializedComponentData {
    std::string WorldObjectPath;
    std::string ComponentType;
    std::shared_ptr<engine::SaveRecord> Data;

    // Every active saveable component on and below the root, in hierarchy order.
    static std::vector<SerializedComponentData> ExtractFromObject(engine::SceneObject& root);
    // Each record goes to the component of its type at its path, added when missing.
    static void ApplyToObject(engine::SceneObject& root, const std::vector<SerializedComponentData>& data);
    // "" for the root itself, else the names below the root joined by "/".
    static std::string CalculateTransformPath(const engine::SceneObject& root, const engine::SceneObject& target);

    void Write(engine::ArchiveWriter& w) const;
    static SerializedComponentData Read(engine::ArchiveReader& r);
};

struct ObjectSaveData {
    engine::Guid MoldpieceGuid;
    engine::Guid InstanceGuid;
    SerializedTransformData Transform;
    std::vector<SerializedTransformData> Transforms;
    std::vector<SerializedComponentData> Components;
    std::vector<SerializedRigidbodyData> Rigidbodies;

    void Write(engine::ArchiveWriter& w) const;
    static ObjectSaveData Read(engine::ArchiveReader& r);
};

struct SceneSaveData {
    std::string _scene;
    std::vector<ObjectSaveData> _objectData;

    void Write(engine::ArchiveWriter& w) const;
    static SceneSaveData Read(engine::ArchiveReader& r);
};

// A picture kept as JPEG bytes; the picture is decoded again after reading.
struct SerializedImage {
    std::vector<uint8_t> _imageData;
    int _imageWidth = 0;
    int _imageHeight = 0;
    std::optional<engine::Image> _image;

    SerializedImage() = default;
    explicit SerializedImage(const engine::Image& image);

    void Write(engine::ArchiveWriter& w) const;
    static SerializedImage Read(engine::ArchiveReader& r);
};

// The slot header: the whole ".meta" file.
struct GameSaveInfo {
    int32_t _saveId = 0;
    std::string _scene;
    SerializedImage _screenshot;
    engine::DateTime _dateTime;
    GameDifficulty _difficulty = GameDifficulty::Standard;

    void Write(engine::ArchiveWriter& w) const;
    static GameSaveInfo Read(engine::ArchiveReader& r);
};

// A header with its scene records, in memory only.
struct GameSaveData {
    std::optional<GameSaveInfo> Info;
    std::optional<std::vector<SceneSaveData>> Data;
};
