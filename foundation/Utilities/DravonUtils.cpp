/*
 * Keeps the run-mode flags and a main camera reference in one shared RunFlags service, and
 * switches the cursor. The flag accessors and CachedMainCamera reach that state through Flags(),
 * while the cursor calls store nothing here.
 */
#include "foundation/Utilities/DravonUtils.h"

#include "engine/Core/Log.h"
#include "engine/Core/Ref.h"
#include "engine/Core/Runtime.h"
#include "engine/Input/Cursor.h"

namespace {

struct RunFlags {
    bool isPlayMode = true;
    bool isFirstPlayMode = true;
    engine::Ref<engine::Camera> cachedMainCamera;
};

RunFlags& Flags() { return engine::Service<RunFlags>(); }

}  // namespace

engine::Camera* DravonUtils::CachedMainCamera() {
    engine::Ref<engine::Camera>& cached = Flags().cachedMainCamera;
    // The Ref tests false once its camera is destroyed, which forces a new lookup. While the
    // cached camera lives it is kept, even if Camera::Main() would now give another.
    if (!cached) cached = engine::Camera::Main();
    return cached.Get();
}

bool DravonUtils::IsPlayMode() { return Flags().isPlayMode; }
void DravonUtils::SetIsPlayMode(bool value) { Flags().isPlayMode = value; }
bool DravonUtils::IsFirstPlayMode() { return Flags().isFirstPlayMode; }
void DravonUtils::SetIsFirstPlayMode(bool value) { Flags().isFirstPlayMode = value; }

void DravonUtils::LockCursor() {
    engine::Cursor::SetVisible(false);
    engine::Cursor::SetLockState(engine::CursorLockMode::Locked);
}

void DravonUtils::UnlockCursor() {
    engine::Cursor::SetVisible(true);
    engine::Cursor::SetLockState(engine::CursorLockMode::None);
}

// The action is left unnamed because it is not run here; the caller gets just the warning.
void DravonUtils::SafeOnValidate(const engine::Object* object, const std::function<void()>&) {
    engine::Log::Warning("SafeOnValidate may only be called from the editor's validation step.", object);
}
