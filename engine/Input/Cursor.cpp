#include "engine/Input/Cursor.h"

#include "engine/Core/Runtime.h"

namespace engine {
namespace {
// The pointer as the current runtime wants it. When the runtime goes, the pointer is given back free
// and visible, so a window never keeps it caught after the game that caught it.
struct CursorState {
    bool visible = true;
    CursorLockMode lockMode = CursorLockMode::None;
    // The window front end's, which outlives the runtime.
    ICursorBackend* backend = nullptr;

    CursorState() = default;
    CursorState(const CursorState&) = delete;
    CursorState& operator=(const CursorState&) = delete;
    ~CursorState() {
        if (backend) backend->Apply(true, CursorLockMode::None);
    }
    void Apply() const {
        if (backend) backend->Apply(visible, lockMode);
    }
};

// Null with no runtime: the pointer is then free and visible, and setting it changes nothing.
CursorState* State() { return Runtime::TryCurrent() ? &Service<CursorState>() : nullptr; }
}  // namespace

bool Cursor::Visible() {
    const CursorState* state = State();
    return !state || state->visible;
}

void Cursor::SetVisible(bool visible) {
    if (CursorState* state = State()) {
        state->visible = visible;
        state->Apply();
    }
}

CursorLockMode Cursor::LockState() {
    const CursorState* state = State();
    return state ? state->lockMode : CursorLockMode::None;
}

void Cursor::SetLockState(CursorLockMode mode) {
    if (CursorState* state = State()) {
        state->lockMode = mode;
        state->Apply();
    }
}

void Cursor::SetBackend(ICursorBackend* backend) {
    if (CursorState* state = State()) {
        state->backend = backend;
        state->Apply();
    }
}

}  // namespace engine
