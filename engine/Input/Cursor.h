#pragma once

namespace engine {

enum class CursorLockMode { None, Locked, Confined };

// Where the pointer's visibility and lock go. The window front end applies them to the real
// pointer; headless only the state is kept.
class ICursorBackend {
public:
    virtual ~ICursorBackend() = default;
    virtual void Apply(bool visible, CursorLockMode lockMode) = 0;
};

// The state belongs to the current runtime; when it goes the pointer is given back free and visible.
// With no runtime the pointer reads free and visible and setters change nothing.
class Cursor {
public:
    static bool Visible();
    static void SetVisible(bool visible);
    static CursorLockMode LockState();
    static void SetLockState(CursorLockMode mode);
    // Null for none; the state is applied to the new back end at once.
    static void SetBackend(ICursorBackend* backend);
};

}  // namespace engine
