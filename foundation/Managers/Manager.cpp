#include "foundation/Managers/Manager.h"

#include "engine/Core/Runtime.h"

engine::Ref<engine::SceneObject> Manager<>::s_ManagersRoot;

engine::SceneObject* Manager<>::GetManagersRoot() {
    if (!s_ManagersRoot) {
        engine::SceneObject* root = engine::SceneObject::Create("Managers");
        root->SetTag("GameController");
        engine::Runtime::Current().KeepAcrossScenes(*root);
        s_ManagersRoot = root;
    }
    return s_ManagersRoot.Get();
}

void Manager<>::Reload() {
    if (s_ManagersRoot) engine::Object::DestroyImmediate(s_ManagersRoot.Get());
    s_ManagersRoot = nullptr;
}
