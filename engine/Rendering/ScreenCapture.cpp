#include "engine/Rendering/ScreenCapture.h"

#include "engine/Core/Runtime.h"
#include "engine/Rendering/RenderBackend.h"

namespace engine {

Image ScreenCapture::CaptureFrame() {
    Runtime* runtime = Runtime::TryCurrent();
    // The runtime draws through any frame renderer; only a render back end keeps pixels.
    auto* backend = runtime ? dynamic_cast<IRenderBackend*>(runtime->RenderBackend()) : nullptr;
    return backend ? backend->CaptureFrame() : Image{};
}

}  // namespace engine
