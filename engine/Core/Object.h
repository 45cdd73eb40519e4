#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class Object;
struct ReadContext;
struct WriteContext;
struct CopyContext;

// Shared by an object and every handle to it. It outlives the object so that a handle can tell
// that its object is gone; only the main thread touches it, so the count is a plain integer.
struct ObjectControl {
    Object* object = nullptr;
    uint32_t handles = 0;
};

// Base of everything that can be destroyed: scene objects, components, data assets.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    virtual const std::string& Name() const { return _name; }
    virtual void SetName(std::string name) { _name = std::move(name); }
    uint64_t InstanceId() const { return _instanceId; }

    // True once Destroy was asked for; the object lives on until the end of the frame.
    bool IsDestroyRequested() const { return _destroyRequested; }
    // True once the object is destroyed; handles to it test false.
    bool IsDead() const { return _dead; }

    // Destruction is deferred to the end of the current frame (or the next one when no frame runs).
    static void Destroy(Object* object);
    // Destroys at once. For tests and tools; never call it from inside the object's own hooks.
    static void DestroyImmediate(Object* object);

    ObjectControl* Control() const;

    // Designer fields, declared once per class with CAMPER_FIELDS: read from content, written back,
    // and copied when an object is cloned. Each override runs its base's first.
    virtual void ReadFields(const nlohmann::json& /*json*/, ReadContext& /*context*/) {}
    virtual void WriteFields(nlohmann::json& /*json*/, WriteContext& /*context*/) const {}
    virtual void CopyFieldsFrom(const Object& /*source*/, CopyContext& /*context*/) {}

protected:
    // Runs the object's own teardown and frees it, or, for objects someone else owns, only marks it dead.
    virtual void DestroyNow();
    // Handles test false from here on, even while the memory still exists.
    void MarkDead();

private:
    friend class Runtime;
    std::string _name;
    uint64_t _instanceId;
    mutable ObjectControl* _control = nullptr;
    bool _destroyRequested = false;
    bool _dead = false;
};

}  // namespace engine
