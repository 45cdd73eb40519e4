/*
 * Fetches the shared ground asset by its resource name and can complete its particle templates.
 * The asset may be absent, so callers must check the pointer they get.
 */
#include "vehicle/Settings/Veltrum_GroundMaterials.h"

#include "engine/Content/Resources.h"
#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/SceneObject.h"
#include "vehicle/Utilities/Veltrum_WheelSlipParticles.h"

CAMPER_REGISTER_TYPE(Veltrum_GroundMaterials)
CAMPER_DEFINE_FIELDS(Veltrum_GroundMaterials)

Veltrum_GroundMaterials* Veltrum_GroundMaterials::Instance() {
    // The typed load is tried only once something is found under the name.
    if (!engine::Resources::LoadObject(RESOURCE)) return nullptr;
    return engine::Resources::Load<Veltrum_GroundMaterials>(RESOURCE);
}

void Veltrum_GroundMaterials::CheckWheelMoldpiecesForMissingScript() {
    for (GroundMaterialFrictions& entry : frictions) {
        engine::Template* particles = entry.groundParticles.Get();
        engine::SceneObject* root = particles ? particles->Root() : nullptr;
        // Only the root is looked at. Since an existing component is kept, running this again, or
        // sharing a template between entries, adds no second one.
        if (root && !root->GetComponent<Veltrum_WheelSlipParticles>())
            root->AddComponent<Veltrum_WheelSlipParticles>();
    }
}
