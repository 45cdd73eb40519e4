/*
 * Checks what the GL back end draws by reading single pixels of a 64 x 48 frame, from layers and
 * light to fog, post-processing and capture. A test changes the scene or a setting, calls Draw to
 * render it again, and uses Pixel for further points of that same frame. Where exact colours are
 * compared, the meshes are unlit, so lighting plays no part in the numbers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "engine/Content/ImageAsset.h"
#include "engine/Content/Resources.h"
#include "engine/Core/Transform.h"
#include "engine/Platform/Window.h"
#include "engine/Rendering/Camera.h"
#include "engine/Rendering/GL/GLRenderBackend.h"
#include "engine/Rendering/Light.h"
#include "engine/Rendering/Material.h"
#include "engine/Rendering/MeshRenderer.h"
#include "engine/Rendering/PostProcessing/PostProcessVolume.h"
#include "engine/Rendering/RenderSettings.h"
#include "engine/Rendering/ScreenCapture.h"
#include "engine/Rendering/TextOverlay.h"
#include "tests/support/ContentFolder.h"
#include "tests/support/Display.h"
#include "tests/engine/Rendering/GL/RenderGLTest.h"

using namespace engine;

namespace {

using render_gl_test::HEIGHT;
using render_gl_test::Rgb;
using render_gl_test::WIDTH;
using RenderGLTest = render_gl_test::RenderGLTest;

TEST_F(RenderGLTest, TheCameraClearsToItsSkyAndDrawsOnlyTheLayersItSees) {
    const Rgb sky = Bytes(camera->BackgroundColor());
    ExpectNear(Draw(WIDTH / 2, HEIGHT / 2), sky);

    MeshRenderer* box = Place("Cube", {0, 0, 4}, NewMaterial("Unlit", Color(1, 1, 0)).get());
    ExpectNear(Draw(WIDTH / 2, HEIGHT / 2), Rgb{255, 255, 0});
    ExpectNear(Pixel(1, 1), sky);  // a 1 m box 4 m away leaves the corners empty

    box->GetSceneObject().SetLayer(7);
    // All bits but the seventh, so the box is still in the scene and only this camera passes it
    // over.
    camera->SetCullingMask(~(1u << 7));
    ExpectNear(Draw(WIDTH / 2, HEIGHT / 2), sky);

    // A wider field of view shrinks the box: a pixel it covered at 20 degrees shows sky at 90.
    camera->SetCullingMask(~0u);
    // The box's front face is 3.5 m away and reaches 0.5 m to each side. At 20 degrees the view
    // reaches about 0.62 m from its middle to its edge, so the face covers at least 19 pixels each
    // way. At 90 degrees it reaches 3.5 m, and the face covers fewer than 5, well short of the 12
    // tested.
    camera->SetFieldOfView(20.0f);
    ExpectNear(Draw(WIDTH / 2 + 12, HEIGHT / 2), Rgb{255, 255, 0});
    camera->SetFieldOfView(90.0f);
    ExpectNear(Draw(WIDTH / 2 + 12, HEIGHT / 2), sky);
}

TEST_F(RenderGLTest, ALitBoxIsBrighterOnTheSideFacingTheSunAndKeepsItsHue) {
    RenderSettings::SetAmbientIntensity(0.2f);
    Light* sun = SceneObject::Create("Sun")->AddComponent<Light>();
    sun->SetType(LightType::Directional);
    // Shining along +X: onto the box's left face.
    sun->GetTransform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    MeshRenderer* box = Place("Cube", {0, 0, 3}, NewMaterial("Standard", Color(0.8f, 0.25f, 0.2f)).get());
    // Turned a quarter so two faces show, one each side of the middle.
    box->GetTransform().SetRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0)));

    const Rgb lit = Draw(WIDTH / 2 - 6, HEIGHT / 2);
    const Rgb away = Pixel(WIDTH / 2 + 6, HEIGHT / 2);
    EXPECT_GT(lit.Sum(), away.Sum() + 60);
    for (Rgb side : {lit, away}) {
        // Red stays the strongest channel in direct light and in ambient light alone.
        EXPECT_GT(side.r, side.g);
        EXPECT_GT(side.r, side.b);
    }
    EXPECT_GT(away.Sum(), 0);  // ambient light still shows the dark side

    // Emission brightens both sides alike.
    materials.back()->SetColor("_EmissionColor", Color(0.0f, 0.3f, 0.0f));
    // Measured on the dark side against its green in the earlier frame: 0.3 of full scale is about
    // 76, above the 60 asked for.
    EXPECT_GT(Draw(WIDTH / 2 + 6, HEIGHT / 2).g, away.g + 60);
}

TEST_F(RenderGLTest, ATexturedQuadShowsTheTexelsOfItsImage) {
    // 2 x 2: red, blue on top; blue, red below.
    const Image checker{2, 2, 4, {255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255, 255, 0, 0, 255}};
    auto& material = NewMaterial("Unlit", Color::White);
    material->SetTexture(Material::MAIN_TEXTURE, LoadImage("Checker", checker));
    Place("Quad", {0, 0, 2}, material.get(), {4, 4, 1});

    // One point in each texel. A picture flipped along one axis would swap red and blue at all
    // four.
    ExpectNear(Draw(WIDTH / 4, HEIGHT / 4), Rgb{255, 0, 0});
    ExpectNear(Pixel(3 * WIDTH / 4, HEIGHT / 4), Rgb{0, 0, 255});
    ExpectNear(Pixel(WIDTH / 4, 3 * HEIGHT / 4), Rgb{0, 0, 255});
    ExpectNear(Pixel(3 * WIDTH / 4, 3 * HEIGHT / 4), Rgb{255, 0, 0});
}

TEST_F(RenderGLTest, AnImageThatCannotBeDecodedDrawsWhite) {
    std::filesystem::create_directories(Root() / "Resources/Textures");
    // Written by hand, since LoadImage would encode a valid PNG.
    std::ofstream(Root() / "Resources/Textures/Broken.png") << "not a picture";
    // Yellow times a white texture is yellow, so the colour shows that white stood in for the
    // picture.
    auto& material = NewMaterial("Unlit", Color(1, 1, 0));
    material->SetTexture(Material::MAIN_TEXTURE, Resources::Load<ImageAsset>("Textures/Broken"));
    Place("Quad", {0, 0, 2}, material.get(), {4, 4, 1});

    ExpectNear(Draw(WIDTH / 2, HEIGHT / 2), Rgb{255, 255, 0});
    EXPECT_TRUE(log.Contains("cannot be decoded"));
    // A second frame, after the failure has been logged, must look the same.
    ExpectNear(Draw(WIDTH / 2, HEIGHT / 2), Rgb{255, 255, 0});
}

TEST_F(RenderGLTest, FarObjectsFadeIntoTheFog) {
    RenderSettings::SetFog(true);
    RenderSettings::SetFogColor(Color(0.0f, 1.0f, 0.0f));
    RenderSettings::SetFogMode(FogMode::Linear);
    RenderSettings::SetFogStartDistance(0.0f);
    RenderSettings::SetFogEndDistance(100.0f);
    // Both cubes share one material, so only the fog can make them differ.
    Material* white = NewMaterial("Unlit", Color::White).get();
    Place("Cube", {-1.5f, 0, 4}, white);
    // The front face lies at z = 70, so the linear ramp turns at least 0.7 of it to fog and leaves
    // at most 76 of its red.
    Place("Cube", {25.0f, 0, 80}, white, glm::vec3(20));

    const Rgb near = Draw(WIDTH / 2 - 16, HEIGHT / 2);
    const Rgb far = Pixel(WIDTH / 2 + 16, HEIGHT / 2);
    EXPECT_GT(near.r, 230);  // 4 m into 100 m of fog: nearly white
    EXPECT_LT(far.r, 80);    // about 85 m: mostly fog
    // White and the fog colour both have full green, so this holds at any amount of fog, while the
    // bare sky has only 102.
    EXPECT_GT(far.g, 240);

    RenderSettings::SetFogMode(FogMode::Exponential);
    RenderSettings::SetFogDensity(0.0f);
    ExpectNear(Draw(WIDTH / 2 + 16, HEIGHT / 2), Rgb{255, 255, 255});  // no density, no fog
}

TEST_F(RenderGLTest, GlobalVolumesBrightenTintAndDarkenTheCorners) {
    // With no meshes the whole frame is this one colour, 64 in bytes, and each effect can be
    // worked out from it.
    camera->SetBackgroundColor(Color(0.25f, 0.25f, 0.25f, 1.0f));
    auto profile = DataAsset::CreateInstance<PostProcessProfile>();
    PostProcessVolume* volume = SceneObject::Create("Volume")->AddComponent<PostProcessVolume>();
    volume->profile = profile.get();
    volume->isGlobal = true;

    ColorGrading* grading = profile->Add<ColorGrading>();
    // Exposure counts in powers of two: 0.25 * 2 = 0.5, or 128.
    grading->postExposure.Override(1.0f);
    ExpectNear(Draw(WIDTH / 2, HEIGHT / 2), Rgb{128, 128, 128});
    volume->weight = 0.5f;
    // The weight scales the exposure before the power is taken: 0.25 * 2^0.5 is about 0.354, or
    // 90. Mixing the two finished colours half and half would give 96, outside the tolerance.
    const int half = static_cast<int>(std::lround(0.25f * std::exp2(0.5f) * 255));
    ExpectNear(Draw(WIDTH / 2, HEIGHT / 2), Rgb{half, half, half});
    volume->isGlobal = false;  // a local volume is not applied everywhere
    ExpectNear(Draw(WIDTH / 2, HEIGHT / 2), Rgb{64, 64, 64});

    volume->isGlobal = true;
    volume->weight = 1.0f;
    // Clears the override on exposure alone, so the filter acts on the plain 64: times 1, 0.5 and
    // 0 that is 64, 32, 0.
    grading->postExposure.overrideState = false;
    grading->colorFilter.Override(Color(1.0f, 0.5f, 0.0f));
    ExpectNear(Draw(WIDTH / 2, HEIGHT / 2), Rgb{64, 32, 0});

    // Switches the whole grading off, leaving the vignette to act alone.
    grading->active = false;
    profile->Add<Vignette>()->intensity.Override(1.0f);
    const Rgb middle = Draw(WIDTH / 2, HEIGHT / 2);
    ExpectNear(middle, Rgb{64, 64, 64});
    EXPECT_LT(Pixel(0, 0).Sum(), middle.Sum() / 4);
    EXPECT_LT(Pixel(WIDTH - 1, HEIGHT - 1).Sum(), middle.Sum() / 4);
}

TEST_F(RenderGLTest, ScreenCaptureGivesTheFrameLastDrawnWithItsOverlay) {
    Place("Cube", {0, 0, 4}, NewMaterial("Unlit", Color(1, 0, 0)).get());
    camera->SetBackgroundColor(Color::Black);
    TextOverlay::Add("HHHH", {2, 2}, 14, Color::White);
    backend->Render(*runtime);
    window->SwapBuffers();
    // Taken after the swap, it must still match the back end's own capture byte for byte.
    const Image shot = ScreenCapture::CaptureFrame();
    ASSERT_TRUE(shot.Valid());
    EXPECT_EQ(shot.width, WIDTH);
    EXPECT_EQ(shot.height, HEIGHT);
    EXPECT_EQ(shot.pixels, backend->CaptureFrame().pixels);
    // Rendering uses up the queued lines, so text has to be added again for each frame.
    EXPECT_TRUE(TextOverlay::Lines().empty());

    // Counts by the green byte (the + 1): the box is red and the background black, so only the
    // white text can pass 128.
    auto brightInTextCorner = [](const Image& image) {
        int bright = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 40; ++x)
                bright += image.pixels[(static_cast<size_t>(y) * image.width + x) * 3 + 1] > 128;
        return bright;
    };
    EXPECT_GT(brightInTextCorner(shot), 10);
    ExpectNear(Pixel(WIDTH / 2, HEIGHT / 2), Rgb{255, 0, 0});

    // The next frame, with nothing queued, has no text.
    backend->Render(*runtime);
    EXPECT_EQ(brightInTextCorner(ScreenCapture::CaptureFrame()), 0);
}

}  // namespace
