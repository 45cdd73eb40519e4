/*
 * Turns live transforms, bodies and saveable components into plain records and back, and moves
 * those records through the archive in a fixed field order. Each Read takes the fields in the
 * order its Write put them, so the two must change together. Records nest: a scene holds objects,
 * and an object holds placements, component states and body states; the slot header stands apart
 * with its picture, date and difficulty. Transforms and bodies are matched to their records by
 * list position, components by path and type. Unusable values throw while reading, so a bad file
 * fails before anything is applied to a scene.
 */
#include "foundation/SaveSystem/SaveRecords.h"

#include <typeindex>
#include <unordered_map>

#include <fmt/format.h>

#include "engine/Content/TypeRegistry.h"
#include "engine/Core/SceneObject.h"
#include "engine/Math/Quat.h"
#include "engine/Media/Jpeg.h"
#include "engine/Physics/Rigidbody.h"
#include "foundation/SaveSystem/ISaveableComponent.h"

using engine::ArchiveReader;
using engine::ArchiveWriter;

namespace {

// The smallest size each element takes in the archive, so corrupt counts are caught early.
constexpr size_t MIN_TRANSFORM_BYTES = 40;
// Position 3, rotation 4, velocity 3 and angular velocity 3 make 13 floats, 52 bytes. A placement
// has 3 + 4 + 3 floats, hence the 40 above.
constexpr size_t MIN_BODY_BYTES = 52;
// A loose lower bound for records of varying size. An object is far larger, with two 16-byte guids
// and a 40-byte placement before its lists. A bound may be too low but never too high, or valid
// files would be refused.
constexpr size_t MIN_ELEMENT_BYTES = 8;

void WriteVec3(ArchiveWriter& w, const glm::vec3& v) {
    for (int i = 0; i < 3; ++i) w.Write(v[i]);
}
glm::vec3 ReadVec3(ArchiveReader& r) {
    glm::vec3 v;
    for (int i = 0; i < 3; ++i) v[i] = r.Read<float>();
    return v;
}
// Stored as x, y, z, w, whatever order the quaternion type uses in memory.
void WriteQuat(ArchiveWriter& w, const glm::quat& q) {
    w.Write(q.x);
    w.Write(q.y);
    w.Write(q.z);
    w.Write(q.w);
}
glm::quat ReadQuat(ArchiveReader& r) {
    // Separate declarators are initialised left to right, which fixes the order of the reads.
    // Passed straight as constructor arguments, the four reads could run in any order. The
    // constructor takes w first, although it is read last.
    const float x = r.Read<float>(), y = r.Read<float>(), z = r.Read<float>(), w = r.Read<float>();
    glm::quat q(w, x, y, z);
    // The test below is written as a negation so that NaN fails it too: every comparison with NaN
    // is false. Infinity is caught by the isfinite part.
    const float length = glm::length(q);
    // A corrupt rotation must not make every later computation NaN.
    if (!(length > 1e-6f) || !std::isfinite(length))
        throw engine::ArchiveError("a rotation in the data is not one");
    // Brings the rotation back to unit length: (0, 0, 0, 2) has length 2 and becomes (0, 0, 0, 1).
    return q / length;
}
void WriteGuid(ArchiveWriter& w, const engine::Guid& g) {
    w.WriteBytes(g.bytes);
}
engine::Guid ReadGuid(ArchiveReader& r) {
    std::vector<uint8_t> bytes = r.ReadBytes();
    // Tested before the copy, which writes as many bytes as were read into the guid's fixed
    // storage.
    if (bytes.size() != 16) throw engine::ArchiveError("an identity in the data is not 16 bytes");
    engine::Guid g;
    std::copy(bytes.begin(), bytes.end(), g.bytes.begin());
    return g;
}

// Writes the count, then leaves each item to `each`, which must write it to the same archive.
// ReadList is the counterpart.
template <class T, class F>
void WriteList(ArchiveWriter& w, const std::vector<T>& list, F each) {
    w.WriteSize(list.size());
    for (const T& item : list) each(item);
}

template <class T, class F>
std::vector<T> ReadList(ArchiveReader& r, size_t minElementBytes, F each) {
    // The count is checked against the smallest element size before the reserve, since a corrupt
    // count could otherwise ask for a huge block of memory.
    const size_t count = r.ReadSize(minElementBytes);
    std::vector<T> out;
    out.reserve(count);
    for (size_t i = 0; i < count; ++i) out.push_back(each());
    return out;
}

// The registered component type of that name when it keeps state in a slot, else null: a slot may
// name nothing else, so a file cannot make a collider, a body or a light appear. Saveable or not is a
// fact of the type, so one instance made and dropped outside every scene answers for the whole run.
const engine::TypeInfo* SaveableComponentType(const std::string& name) {
    const engine::TypeInfo* info = engine::TypeRegistry::Find(name);
    if (!info || info->kind != engine::TypeKind::Component) return nullptr;
    // Main thread only, as every reading and applying of a slot.
    static std::unordered_map<std::type_index, bool> saveable;
    // Inserted as false first; `added` is true only the first time a type is asked about, so the
    // probe below is made once per type.
    auto [it, added] = saveable.try_emplace(info->type, false);
    if (added) {
        const std::unique_ptr<engine::Object> probe = info->create();
        // The interface is not a base of Object, so only a dynamic_cast on a real instance can
        // tell whether the type implements it. The probe is destroyed at the end of this block.
        it->second = dynamic_cast<ISaveableComponent*>(probe.get()) != nullptr;
    }
    return it->second ? info : nullptr;
}

// One record per entry, a default one for an entry that is gone.
template <class Data, class T>
std::vector<Data> ExtractEach(const std::vector<T*>& list) {
    // Default records keep the positions aligned, which ApplyEach relies on: from {a, null, c}
    // come three records, and that of c stays at index 2.
    std::vector<Data> out;
    out.reserve(list.size());
    for (T* item : list) out.push_back(item ? Data(*item) : Data());
    return out;
}

// Pairwise, up to the shorter list, skipping entries that are gone.
template <class T, class Data, class F>
void ApplyEach(const std::vector<T*>& list, const std::vector<Data>& data, F apply) {
    for (size_t i = 0; i < list.size() && i < data.size(); ++i)
        if (list[i]) apply(*list[i], data[i]);
}

}  // namespace

// ---- transforms ----

SerializedTransformData::SerializedTransformData(const engine::Transform& t)
    : Position(t.LocalPosition()), Rotation(t.LocalRotation()), Scale(t.LocalScale()) {}

// Works in local space and touches only the parts whose bit is set. Position with Scale is 1 | 4 =
// 5, which leaves the target's rotation as it is.
void SerializedTransformData::ApplyToTransform(engine::Transform& target, const SerializedTransformData& data,
                                               uint8_t flags) {
    if (flags & SaveFlags::Position) target.SetLocalPosition(data.Position);
    if (flags & SaveFlags::Rotation) target.SetLocalRotation(data.Rotation);
    if (flags & SaveFlags::Scale) target.SetLocalScale(data.Scale);
}

std::vector<SerializedTransformData> SerializedTransformData::ExtractFromTransforms(
    const std::vector<engine::Transform*>& list) {
    return ExtractEach<SerializedTransformData>(list);
}

void SerializedTransformData::ApplyToTransforms(const std::vector<engine::Transform*>& list,
                                                const std::vector<SerializedTransformData>& data,
                                                uint8_t flags) {
    // The flags are the same for the whole list; there are none per entry.
    ApplyEach(list, data, [flags](engine::Transform& t, const SerializedTransformData& d) {
        ApplyToTransform(t, d, flags);
    });
}

std::string SerializedTransformData::ToString() const {
    // The angles are for the text only; the record itself keeps the quaternion.
    const glm::vec3 e = engine::Quat::EulerAngles(Rotation);
    return fmt::format(
        "Position: ({:.2f}, {:.2f}, {:.2f}) | Rotation: ({:.2f}, {:.2f}, {:.2f}) | Scale: ({:.2f}, "
        "{:.2f}, {:.2f})",
        Position.x, Position.y, Position.z, e.x, e.y, e.z, Scale.x, Scale.y, Scale.z);
}

// These ten floats are what MIN_TRANSFORM_BYTES counts. Dropping a field here without lowering
// that bound would make ReadList refuse good files.
void SerializedTransformData::Write(ArchiveWriter& w) const {
    WriteVec3(w, Position);
    WriteQuat(w, Rotation);
    WriteVec3(w, Scale);
}

SerializedTransformData SerializedTransformData::Read(ArchiveReader& r) {
    SerializedTransformData d;
    d.Position = ReadVec3(r);
    d.Rotation = ReadQuat(r);
    d.Scale = ReadVec3(r);
    return d;
}

// ---- bodies ----

SerializedRigidbodyData::SerializedRigidbodyData(const engine::Rigidbody& body)
    : Position(body.Position()),
      Rotation(body.Rotation()),
      Velocity(body.Velocity()),
      AngularVelocity(body.AngularVelocity()) {}

// Sets all four values; unlike transforms, bodies have no flags to leave a part out.
void SerializedRigidbodyData::ApplyToRigidbody(engine::Rigidbody& body) const {
    body.SetPosition(Position);
    body.SetRotation(Rotation);
    body.SetVelocity(Velocity);
    body.SetAngularVelocity(AngularVelocity);
}

std::vector<SerializedRigidbodyData> SerializedRigidbodyData::ExtractFromRigidbodies(
    const std::vector<engine::Rigidbody*>& list) {
    return ExtractEach<SerializedRigidbodyData>(list);
}

void SerializedRigidbodyData::ApplyToRigidbodies(const std::vector<engine::Rigidbody*>& list,
                                                 const std::vector<SerializedRigidbodyData>& data) {
    ApplyEach(list, data,
              [](engine::Rigidbody& b, const SerializedRigidbodyData& d) { d.ApplyToRigidbody(b); });
}

// The velocities follow the pose, 13 floats in all, and MIN_BODY_BYTES depends on that number.
void SerializedRigidbodyData::Write(ArchiveWriter& w) const {
    WriteVec3(w, Position);
    WriteQuat(w, Rotation);
    WriteVec3(w, Velocity);
    WriteVec3(w, AngularVelocity);
}

SerializedRigidbodyData SerializedRigidbodyData::Read(ArchiveReader& r) {
    SerializedRigidbodyData d;
    d.Position = ReadVec3(r);
    d.Rotation = ReadQuat(r);
    d.Velocity = ReadVec3(r);
    d.AngularVelocity = ReadVec3(r);
    return d;
}

// ---- components ----

std::string SerializedComponentData::CalculateTransformPath(const engine::SceneObject& root,
                                                            const engine::SceneObject& target) {
    std::string path;
    // Climbs from the target to the root, putting each parent's name in front. For Door in Tent
    // under the root, the path is "Door", then "Tent/Door". The root's own name is left out, so
    // the path still fits when the root is renamed or made again from a template.
    for (const engine::SceneObject* o = &target; o && o != &root; o = o->Parent())
        path = path.empty() ? o->Name() : o->Name() + "/" + path;
    return path;
}

std::vector<SerializedComponentData> SerializedComponentData::ExtractFromObject(engine::SceneObject& root) {
    std::vector<SerializedComponentData> out;
    // False leaves out inactive objects, so their components get no record.
    for (ISaveableComponent* saveable : root.GetComponentsInChildren<ISaveableComponent>(false)) {
        // The interface gives no access to the scene object or the registered name, so the
        // component is reached by a cast across to its other base.
        auto* component = dynamic_cast<engine::Component*>(saveable);
        const std::string type = component ? engine::TypeRegistry::NameOf(*component) : std::string();
        if (type.empty()) continue;  // only registered types can be made again on load
        SerializedComponentData d;
        d.WorldObjectPath = CalculateTransformPath(root, component->GetSceneObject());
        d.ComponentType = type;
        d.Data = saveable->SaveMembers();
        out.push_back(std::move(d));
    }
    return out;
}

// Works through the records one at a time: find the object by path, find or add the component,
// then load its state. A record whose object, type or data is missing is skipped and the rest
// still apply. Components that have no record are left alone.
void SerializedComponentData::ApplyToObject(engine::SceneObject& root,
                                            const std::vector<SerializedComponentData>& data) {
    for (const SerializedComponentData& d : data) {
        engine::SceneObject* target = nullptr;
        if (d.WorldObjectPath.empty() || d.WorldObjectPath == root.Name()) {
            target = &root;
        } else if (engine::Transform* t = root.GetTransform().Find(d.WorldObjectPath)) {
            target = &t->GetSceneObject();
        }
        // Records built in memory never passed through Read, so the type is checked here as well.
        // The result also serves to match and to create the component.
        const engine::TypeInfo* info = SaveableComponentType(d.ComponentType);
        if (!target || !info || !d.Data) continue;
        engine::Component* component = nullptr;
        // Compares the exact dynamic type, so a component of a derived class does not count as a
        // match. The first match ends the loop.
        for (size_t i = 0; i < target->ComponentCount() && !component; ++i)
            if (std::type_index(typeid(*target->ComponentAt(i))) == info->type)
                component = target->ComponentAt(i);
        if (!component) {
            // SaveableComponentType only returns types of the Component kind, which is what makes
            // the static_cast below valid. The release hands ownership over to the new pointer,
            // and AddComponent takes it from there.
            std::unique_ptr<engine::Object> made = info->create();
            component = target->AddComponent(
                std::unique_ptr<engine::Component>(static_cast<engine::Component*>(made.release())));
        }
        // Loading comes after the component is attached, so LoadMembers runs on one that already
        // belongs to its object.
        if (auto* saveable = dynamic_cast<ISaveableComponent*>(component)) saveable->LoadMembers(*d.Data);
    }
}

void SerializedComponentData::Write(ArchiveWriter& w) const {
    w.WriteString(WorldObjectPath);
    w.WriteString(ComponentType);
    w.WriteRecord(Data.get());
}

SerializedComponentData SerializedComponentData::Read(ArchiveReader& r) {
    SerializedComponentData d;
    d.WorldObjectPath = r.ReadString();
    d.ComponentType = r.ReadString();
    // Tested before the record is read. Throwing here gives up the whole file, not just this
    // component, so renaming or unregistering a saveable type makes older slots that name it
    // unreadable.
    if (!SaveableComponentType(d.ComponentType))
        throw engine::ArchiveError(fmt::format(
            "the data names the component type '{}', which is not a saveable component type", d.ComponentType));
    d.Data = r.ReadRecord();
    return d;
}

// ---- objects and scenes ----

void ObjectSaveData::Write(ArchiveWriter& w) const {
    // The moldpiece guid is the key GetMoldpieceWithGuid looks up.
    WriteGuid(w, MoldpieceGuid);
    WriteGuid(w, InstanceGuid);
    Transform.Write(w);
    WriteList(w, Transforms, [&](const SerializedTransformData& t) { t.Write(w); });
    WriteList(w, Components, [&](const SerializedComponentData& c) { c.Write(w); });
    WriteList(w, Rigidbodies, [&](const SerializedRigidbodyData& b) { b.Write(w); });
}

// Two guids and the object's own placement come first, then three lists, each with its own count.
// An empty list is just a count of zero.
ObjectSaveData ObjectSaveData::Read(ArchiveReader& r) {
    ObjectSaveData d;
    d.MoldpieceGuid = ReadGuid(r);
    d.InstanceGuid = ReadGuid(r);
    d.Transform = SerializedTransformData::Read(r);
    // The lambdas read from the same archive, so each element starts where the one before ended.
    d.Transforms = ReadList<SerializedTransformData>(r, MIN_TRANSFORM_BYTES,
                                                     [&] { return SerializedTransformData::Read(r); });
    d.Components = ReadList<SerializedComponentData>(r, MIN_ELEMENT_BYTES,
                                                     [&] { return SerializedComponentData::Read(r); });
    d.Rigidbodies = ReadList<SerializedRigidbodyData>(r, MIN_BODY_BYTES,
                                                      [&] { return SerializedRigidbodyData::Read(r); });
    return d;
}

void SceneSaveData::Write(ArchiveWriter& w) const {
    w.WriteString(_scene);
    WriteList(w, _objectData, [&](const ObjectSaveData& o) { o.Write(w); });
}

// Reads one scene and stops there; whether bytes may follow is for the caller to decide, since
// several scenes share a file.
SceneSaveData SceneSaveData::Read(ArchiveReader& r) {
    SceneSaveData d;
    d._scene = r.ReadString();
    d._objectData = ReadList<ObjectSaveData>(r, MIN_ELEMENT_BYTES, [&] { return ObjectSaveData::Read(r); });
    return d;
}

// ---- header ----

SerializedImage::SerializedImage(const engine::Image& image)
    : _imageData(engine::Jpeg::Encode(image)), _imageWidth(image.width), _imageHeight(image.height) {}

// Only the JPEG bytes and the size go to the file; the decoded picture in `_image` is not written.
void SerializedImage::Write(ArchiveWriter& w) const {
    w.WriteBytes(_imageData);
    w.Write<int32_t>(_imageWidth);
    w.Write<int32_t>(_imageHeight);
}

SerializedImage SerializedImage::Read(ArchiveReader& r) {
    SerializedImage s;
    s._imageData = r.ReadBytes();
    s._imageWidth = r.Read<int32_t>();
    s._imageHeight = r.Read<int32_t>();
    // No bytes means no picture, which is valid: `_image` then stays empty.
    if (!s._imageData.empty()) {
        s._image = engine::Jpeg::Decode(s._imageData, r.Source());
        // Once decoded, the picture lives in `_image` alone. Clearing keeps the capacity, so
        // shrink_to_fit asks for the memory back.
        s._imageData.clear();
        s._imageData.shrink_to_fit();
    }
    return s;
}

void GameSaveInfo::Write(ArchiveWriter& w) const {
    w.Write<int32_t>(_saveId);
    w.WriteString(_scene);
    _screenshot.Write(w);
    w.Write<uint64_t>(_dateTime.Raw());
    // Written as a plain 32-bit number, so the values of GameDifficulty are part of the file
    // format and must not be renumbered.
    w.Write<int32_t>(static_cast<int32_t>(_difficulty));
}

GameSaveInfo GameSaveInfo::Read(ArchiveReader& r) {
    GameSaveInfo info;
    info._saveId = r.Read<int32_t>();
    info._scene = r.ReadString();
    info._screenshot = SerializedImage::Read(r);
    const uint64_t dateTime = r.Read<uint64_t>();
    // The top two bits of the raw date hold its kind, so the shift gives 0 to 3. A value above
    // Local names no kind and is refused before FromRaw sees it.
    if ((dateTime >> 62) > static_cast<uint64_t>(engine::DateTime::Kind::Local))
        throw engine::ArchiveError("the date in the data is not one");
    info._dateTime = engine::DateTime::FromRaw(dateTime);
    const int32_t difficulty = r.Read<int32_t>();
    // 0 to 3 are Easy to Expert. Without this test the cast would accept a 4, which matches no
    // enumerator. A new difficulty has to raise this limit too.
    if (difficulty < 0 || difficulty > 3) throw engine::ArchiveError("the difficulty in the data is not one");
    info._difficulty = static_cast<GameDifficulty>(difficulty);
    return info;
}
