#include "engine/Rendering/ScreenCapture.h"

#include "engine/Core/Runtime.h"
#include "engine/Rendering/RenderBackend.h"

namespace engine {

Image ScreenCapture::CaptureFrame() {
    Runtime* runtime = Runtime::TryCurrent();
    IRenderBackend* backend = runtime ? runtime->RenderBackend() : nullptr;
    return backend ? backend->CaptureFrame() : Image{};
}

}  // namespace engine
