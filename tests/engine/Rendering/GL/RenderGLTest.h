/*
 * Gives rendering tests a hidden window, a GL back end tied to the runtime and a camera, and reads
 * drawn pixels back as byte colours. A test fills the scene with Place, NewMaterial and LoadImage,
 * calls Draw to render and read one pixel, then Pixel for more points of the same frame.
 * ExpectNear compares the results with a small tolerance for rounding.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/Content/ImageAsset.h"
#include "engine/Content/Resources.h"

#include "engine/Core/SceneObject.h"
#include "engine/Core/Transform.h"
#include "engine/Media/Image.h"
#include "engine/Media/Png.h"
#include "engine/Platform/Window.h"
#include "engine/Rendering/Camera.h"
#include "engine/Rendering/GL/GLRenderBackend.h"
#include "engine/Rendering/Material.h"
#include "engine/Rendering/MeshRenderer.h"
#include "tests/support/ContentFolder.h"
#include "tests/support/Display.h"

namespace render_gl_test {

using namespace engine;

inline constexpr int WIDTH = 64;
inline constexpr int HEIGHT = 48;

struct Rgb {
    int r, g, b;
    int Sum() const { return r + g + b; }
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// A small hidden window (WIDTH x HEIGHT unless a derived fixture sets another size before SetUp), a GL
// back end and a camera at the origin looking down +Z.
class RenderGLTest : public ContentFolderTest {
protected:
    void SetUp() override {
        CAMPER_REQUIRE_DISPLAY_OR_SKIP();
        std::string error;
        window = Window::Open(
            {.title = "render test", .width = windowWidth, .height = windowHeight, .hidden = true}, error);
        ASSERT_TRUE(window) << error;
        backend = std::make_unique<GLRenderBackend>(*window);
        runtime->SetRenderBackend(backend.get());
        camera = SceneObject::Create("Eye")->AddComponent<Camera>();
        camera->SetBackgroundColor(Color(0.2f, 0.4f, 0.6f, 1.0f));
    }
    void TearDown() override {
        // Taken down in the reverse of the order of use: the runtime lets go of the back end and
        // goes first, then the back end, then the window it was built on. A test may have reset
        // the runtime already, hence the check.
        if (runtime) runtime->SetRenderBackend(nullptr);
        runtime.reset();
        backend.reset();
        window.reset();
    }

    // The reference points into the vector, so another call may invalidate it; the pointer from
    // get() stays good.
    std::unique_ptr<Material>& NewMaterial(const char* shader, Color color) {
        materials.push_back(Material::Create("M", shader));
        materials.back()->SetMainColor(color);
        return materials.back();
    }
    MeshRenderer* Place(const char* mesh, glm::vec3 position, Material* material,
                        glm::vec3 scale = glm::vec3(1)) {
        MeshRenderer* renderer = SceneObject::Create(mesh)->AddComponent<MeshRenderer>();
        renderer->SetMesh(mesh);
        renderer->GetTransform().SetPosition(position);
        renderer->GetTransform().SetLocalScale(scale);
        renderer->SetSharedMaterial(material);
        return renderer;
    }
    // Written as a PNG resource ("Textures/<name>") and loaded.
    ImageAsset* LoadImage(const std::string& name, const Image& image) {
        const std::vector<uint8_t> png = Png::Encode(image);
        EXPECT_FALSE(png.empty());
        std::filesystem::create_directories(Root() / "Resources/Textures");
        // The stream is a temporary, closed at the end of this statement, so the whole file is on
        // disk before Load reads it.
        std::ofstream(Root() / "Resources/Textures" / (name + ".png"), std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        return Resources::Load<ImageAsset>("Textures/" + name);
    }
    // x, y from the top-left, as images are.
    Rgb Pixel(int x, int y) {
        // Captures anew but renders nothing, so it shows the last frame drawn. Pixels are three
        // bytes each: in a frame 64 wide, (1, 2) starts at byte (2 * 64 + 1) * 3 = 387.
        frame = backend->CaptureFrame();
        const uint8_t* p = &frame.pixels[(static_cast<size_t>(y) * frame.width + x) * 3];
        return {p[0], p[1], p[2]};
    }
    Rgb Draw(int x, int y) {
        backend->Render(*runtime);
        return Pixel(x, y);
    }
    static Rgb Bytes(const Color& c) {
        // Rounded, not cut off: 0.25 gives 64, not 63.
        return {static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
                static_cast<int>(std::lround(c.b * 255))};
    }
    static void ExpectNear(Rgb actual, Rgb expected, int tolerance = 2) {
        EXPECT_NEAR(actual.r, expected.r, tolerance);
        EXPECT_NEAR(actual.g, expected.g, tolerance);
        EXPECT_NEAR(actual.b, expected.b, tolerance);
    }

    int windowWidth = WIDTH;
    int windowHeight = HEIGHT;
    std::unique_ptr<Window> window;
    std::unique_ptr<GLRenderBackend> backend;
    Camera* camera = nullptr;
    // Owns what the renderers hold as plain pointers; it goes with the fixture, after TearDown has
    // dropped the runtime.
    std::vector<std::unique_ptr<Material>> materials;
    Image frame;
};

}  // namespace render_gl_test
