#pragma once

#include <functional>

#include "engine/Core/Ref.h"
#include "engine/Rendering/Camera.h"

// Run-mode flags, the cached main camera and the pointer lock.
class DravonUtils {
public:
    // Looked up again whenever the cache is empty or its camera was destroyed.
    static engine::Camera* CachedMainCamera();

    // Hides the pointer and locks it to the window.
    static void LockCursor();
    // Shows the pointer and frees it.
    static void UnlockCursor();

    // Both true in a fresh runtime.
    static bool IsPlayMode();
    static void SetIsPlayMode(bool value);
    static bool IsFirstPlayMode();
    static void SetIsFirstPlayMode(bool value);

    // Belongs to editing time; while the game runs it only warns.
    static void SafeOnValidate(const engine::Object* object, const std::function<void()>& action);
};
