#include "engine/Input/Cursor.h"

namespace engine {
namespace {
bool s_Visible = true;
CursorLockMode s_LockMode = CursorLockMode::None;
ICursorBackend* s_Backend = nullptr;

void Apply() {
    if (s_Backend) s_Backend->Apply(s_Visible, s_LockMode);
}
}  // namespace

bool Cursor::Visible() { return s_Visible; }

void Cursor::SetVisible(bool visible) {
    s_Visible = visible;
    Apply();
}

CursorLockMode Cursor::LockState() { return s_LockMode; }

void Cursor::SetLockState(CursorLockMode mode) {
    s_LockMode = mode;
    Apply();
}

void Cursor::SetBackend(ICursorBackend* backend) {
    s_Backend = backend;
    Apply();
}

}  // namespace engine
