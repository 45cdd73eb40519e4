#pragma once

#include <vector>

#include "engine/Content/DataAsset.h"
#include "engine/Core/Ref.h"
#include "engine/Core/SceneObject.h"

namespace engine {

// An object tree to instantiate. Loaded from content as {"$type": "Template", "root": {object}}; its
// tree lives in the runtime's holding scene, where nothing runs.
class Template final : public DataAsset {
public:
    SceneObject* Root() const { return _root.Get(); }
    // Takes an object tree built in code (for tests and tools) as the template's tree; the tree is
    // moved into the holding scene.
    void SetRoot(SceneObject& root);

    void ReadFields(const nlohmann::json& json, ReadContext& context) override;
    void WriteFields(nlohmann::json& json, WriteContext& context) const override;
    ~Template() override;

private:
    Ref<SceneObject> _root;
};

}  // namespace engine
