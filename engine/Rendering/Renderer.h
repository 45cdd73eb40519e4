#pragma once

#include <memory>
#include <vector>

#include "engine/Content/FieldMacros.h"
#include "engine/Core/Behaviour.h"
#include "engine/Core/Ref.h"
#include "engine/Math/Bounds.h"
#include "engine/Rendering/Material.h"
#include "engine/Rendering/ShadowCastingMode.h"

namespace engine {

class Mesh;

// What puts an object on screen: its materials, one per sub-mesh, and how it casts shadows. The shared
// materials are assets many renderers use; changing one changes them all. Materials() gives this
// renderer its own copies instead, made on first access and owned by the renderer, so a highlight or
// tint of one object leaves the others alone.
//
// Enabled renderers on active objects are listed for the drawing back end, in the order they were
// enabled.
class Renderer : public FrameFreeBehaviour {
    CAMPER_FIELDS(Renderer, FrameFreeBehaviour, _sharedMaterials, _shadowCastingMode, _receiveShadows)

public:
    ~Renderer() override;

    const std::vector<Ref<Material>>& SharedMaterials() const { return _sharedMaterials; }
    void SetSharedMaterials(const std::vector<Material*>& materials);
    // The first slot; null when it has none.
    Material* SharedMaterial() const;
    // Sets slot 0, keeping the others; makes slot 0 when there is none.
    void SetSharedMaterial(Material* material);
    size_t MaterialCount() const { return _sharedMaterials.size(); }

    // This renderer's own copies of its materials, made for every slot that still holds a shared one;
    // after this the slots hold the copies. The copies live as long as the renderer, so one put aside
    // (by a material effect) and put back later is still there.
    std::vector<Material*> Materials();
    // Slot 0 of Materials(); null when it has none.
    Material* GetMaterial();
    // Takes the materials as they are, shared or not.
    void SetMaterials(const std::vector<Material*>& materials) { SetSharedMaterials(materials); }
    // True when the slot holds a copy this renderer made.
    bool OwnsMaterial(const Material* material) const;

    ShadowCastingMode ShadowCasting() const { return _shadowCastingMode; }
    void SetShadowCasting(ShadowCastingMode mode) { _shadowCastingMode = mode; }
    bool ReceiveShadows() const { return _receiveShadows; }
    void SetReceiveShadows(bool receive) { _receiveShadows = receive; }

    // Enabled on an active object.
    bool IsVisibleToBackend() const { return IsActiveAndEnabled(); }
    // World-space box around what it draws, for culling.
    Bounds WorldBounds() const { return WorldBounds(LocalBounds()); }
    // A box in its object's space, carried into the world.
    Bounds WorldBounds(const Bounds& local) const;
    // Box around what it draws, in its object's space; a unit cube unless the kind of renderer knows better.
    virtual Bounds LocalBounds() const;
    // The mesh it draws, where the kind of renderer draws one; null otherwise.
    virtual const Mesh* DrawnMesh() const { return nullptr; }

    static const std::vector<Renderer*>& AllEnabled();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // By resource path, one per sub-mesh; empty draws nothing.
    std::vector<Ref<Material>> _sharedMaterials;
    // On: nearly everything in the world should ground itself with a shadow.
    ShadowCastingMode _shadowCastingMode = ShadowCastingMode::On;
    // On, for the same reason.
    bool _receiveShadows = true;

    std::vector<std::unique_ptr<Material>> _instances;
};

}  // namespace engine
