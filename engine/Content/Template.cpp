/*
 * Keeps a template's object tree in the runtime's holding scene: reading builds the tree and hands
 * it to SetRoot, which destroys the one before it, and the destructor destroys the last.
 */
#include "engine/Content/Template.h"

#include "engine/Content/Serialization.h"
#include "engine/Content/TreeBuilder.h"
#include "engine/Core/Runtime.h"

namespace engine {

CAMPER_REGISTER_TYPE(Template)

Template::~Template() {
    if (SceneObject* root = _root.Get(); root && Runtime::TryCurrent()) Object::DestroyImmediate(root);
}

void Template::SetRoot(SceneObject& root) {
    // Setting the present root again must not destroy it, hence the comparison.
    if (SceneObject* old = _root.Get(); old && old != &root) Object::DestroyImmediate(old);
    Runtime& runtime = Runtime::Current();
    runtime.MoveToScene(root, runtime.HoldingScene());
    _root = &root;
}

void Template::ReadFields(const nlohmann::json& json, ReadContext& context) {
    DataAsset::ReadFields(json, context);
    auto root = json.find("root");
    if (root == json.end() || !root->is_object()) {
        context.Problem("a template needs a \"root\" object");
        return;
    }
    if (!Runtime::TryCurrent()) {
        context.Problem("a template can only be loaded while the runtime runs");
        return;
    }
    // Build takes a list, so the one root is wrapped in an array; FromRoot makes reference paths
    // start at that root.
    std::vector<SceneObject*> roots = TreeBuilder::Build(nlohmann::json::array({*root}), TreeBuilder::Paths::FromRoot,
                                                         context.file);
    if (roots.empty()) return;
    SetRoot(*roots.front());
}

void Template::WriteFields(nlohmann::json& json, WriteContext& context) const {
    DataAsset::WriteFields(json, context);
    if (SceneObject* root = _root.Get()) json["root"] = TreeBuilder::Write(*root);
}

}  // namespace engine
