/*
 * Holds the one scene object that managers hang their runtime parts under, made on first request.
 * Its handle sits in a runtime service, not in a static.
 */
#include "foundation/Managers/Manager.h"

namespace {

struct ManagersRootState {
    engine::Ref<engine::SceneObject> root;
};

engine::Ref<engine::SceneObject>& Root() { return engine::Service<ManagersRootState>().root; }

}  // namespace

engine::SceneObject* Manager<>::GetManagersRoot() {
    engine::Ref<engine::SceneObject>& held = Root();
    if (!held) {
        engine::SceneObject* root = engine::SceneObject::Create("Managers");
        root->SetTag("GameController");
        engine::Runtime::Current().KeepAcrossScenes(*root);
        held = root;
    }
    return held.Get();
}

void Manager<>::Reload() {
    engine::Ref<engine::SceneObject>& held = Root();
    // The check covers a root never made or already destroyed.
    if (held) engine::Object::DestroyImmediate(held.Get());
    held = nullptr;
}
