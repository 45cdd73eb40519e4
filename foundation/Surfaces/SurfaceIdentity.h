#pragma once

#include "engine/Core/Behaviour.h"
#include "engine/Physics/Collider.h"
#include "engine/Physics/Collision.h"
#include "engine/Physics/RaycastHit.h"

class SurfaceDefinition;

// Tells the surface of a collider whose material says nothing, part by part (a mesh whose sub-meshes
// are different materials). Sits on the collider's object; asked only when the material has no surface.
class SurfaceIdentity : public engine::FrameFreeBehaviour {
public:
    // Null when the part that was hit has no surface.
    virtual SurfaceDefinition* GetSurfaceFromHit(const engine::RaycastHit& hit) const = 0;
    virtual SurfaceDefinition* GetSurfaceFromCollision(const engine::Collision& collision) const = 0;
};

// An identity for one kind of collider T: anything that is not a T has no surface here.
template <class T>
class SurfaceIdentityOf : public SurfaceIdentity {
public:
    SurfaceDefinition* GetSurfaceFromHit(const engine::RaycastHit& hit) const final {
        const T* collider = dynamic_cast<const T*>(hit.collider);
        return collider ? GetSurfaceFromHit(*collider, hit) : nullptr;
    }
    SurfaceDefinition* GetSurfaceFromCollision(const engine::Collision& collision) const final {
        const T* collider = dynamic_cast<const T*>(collision.collider);
        return collider ? GetSurfaceFromCollision(*collider, collision) : nullptr;
    }

protected:
    virtual SurfaceDefinition* GetSurfaceFromHit(const T& collider, const engine::RaycastHit& hit) const = 0;
    virtual SurfaceDefinition* GetSurfaceFromCollision(const T& collider,
                                                       const engine::Collision& collision) const = 0;
};
