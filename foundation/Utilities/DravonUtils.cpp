#include "foundation/Utilities/DravonUtils.h"

#include "engine/Core/Log.h"
#include "engine/Input/Cursor.h"

engine::Camera* DravonUtils::CachedMainCamera() {
    if (!s_CachedMainCamera) s_CachedMainCamera = engine::Camera::Main();
    return s_CachedMainCamera.Get();
}

void DravonUtils::LockCursor() {
    engine::Cursor::SetVisible(false);
    engine::Cursor::SetLockState(engine::CursorLockMode::Locked);
}

void DravonUtils::UnlockCursor() {
    engine::Cursor::SetVisible(true);
    engine::Cursor::SetLockState(engine::CursorLockMode::None);
}

void DravonUtils::SafeOnValidate(const engine::Object* object, const std::function<void()>&) {
    engine::Log::Warning("SafeOnValidate may only be called from the editor's validation step.", object);
}
