#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>

#include "engine/Rendering/FontAtlas.h"
#include "engine/Rendering/PostProcessing/PostProcessVolume.h"
#include "engine/Rendering/RenderTexture.h"
#include "engine/Rendering/TextOverlay.h"
#include "tests/engine/Rendering/GL/RenderGLTest.h"
#include "tests/engine/Rendering/HandMadeUiBatch.h"

using namespace engine;
using render_gl_test::HEIGHT;
using render_gl_test::Rgb;
using render_gl_test::WIDTH;

namespace {

constexpr const char* BOLD_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Interface batches drawn by the GL back end, read back in the interface's own pixels: x from the
// left, y up from the bottom.
class UiGLTest : public render_gl_test::RenderGLTest {
protected:
    Rgb Up(int x, int y) { return Pixel(x, HEIGHT - 1 - y); }
    Rgb DrawUp(int x, int y) { return Draw(x, HEIGHT - 1 - y); }
    Rgb Sky() const { return Bytes(camera->BackgroundColor()); }

    // A texel of the atlas in the atlas's own uvs (v = 0 at its top row, as glyph quads have them), for a
    // quad that reads only that texel.
    static Vector2 TexelUv(const FontAtlas& atlas, int x, int y) {
        return {(x + 0.5f) / atlas.Width(), (y + 0.5f) / atlas.Height()};
    }
    static uint8_t Coverage(const FontAtlas& atlas, int x, int y) {
        return atlas.Coverage()[static_cast<size_t>(y) * atlas.Width() + x];
    }
    // The first texel for which `wanted` holds; fails the test when there is none.
    template <class Wanted>
    static glm::ivec2 FindTexel(const FontAtlas& atlas, Wanted wanted) {
        for (int y = 0; y < atlas.Height(); ++y)
            for (int x = 0; x < atlas.Width(); ++x)
                if (wanted(x, y)) return {x, y};
        ADD_FAILURE() << "no such texel in the atlas";
        return {0, 0};
    }
};

TEST_F(UiGLTest, AScreenQuadBlendsOverThePostProcessedFrameAndUnderTheOverlay) {
    auto profile = DataAsset::CreateInstance<PostProcessProfile>();
    PostProcessVolume* volume = SceneObject::Create("Volume")->AddComponent<PostProcessVolume>();
    volume->profile = profile.get();
    volume->isGlobal = true;
    profile->Add<ColorGrading>()->postExposure.Override(1.0f);  // doubles the scene, not the interface

    HandMadeUiBatch hud;
    hud.AddQuad({0, 0, 0}, {32, 32}, Color(1, 0, 0, 0.5f));
    hud.AddQuad({0, 32, 0}, {64, 48}, Color::Black);
    TextOverlay::Add("HHHH", {2, 2}, 14, Color::White);

    const Rgb brightSky{102, 204, 255};
    ExpectNear(DrawUp(48, 8), brightSky);
    ExpectNear(Up(8, 8), Rgb{179, 102, 128});  // half red, half the brightened sky
    int bright = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 40; ++x) bright += Pixel(x, y).g > 128;
    EXPECT_GT(bright, 10);                   // the text over the black strip
    ExpectNear(Pixel(60, 2), Rgb{0, 0, 0});  // the strip itself, beyond the text
}

TEST_F(UiGLTest, AnImageQuadShowsItsPictureTheRightWayUp) {
    // Top row first: red, green; then blue, white.
    const Image picture{2, 2, 4, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255}};
    ImageAsset* image = LoadImage("Picture", picture);
    ASSERT_NE(image, nullptr);
    HandMadeUiBatch hud;
    hud.AddQuad({0, 0, 0}, {64, 48}, Color::White, UiTexture::Of(image));

    ExpectNear(DrawUp(1, HEIGHT - 2), Rgb{255, 0, 0});
    ExpectNear(Up(WIDTH - 2, HEIGHT - 2), Rgb{0, 255, 0});
    ExpectNear(Up(1, 1), Rgb{0, 0, 255});
    ExpectNear(Up(WIDTH - 2, 1), Rgb{255, 255, 255});

    // The vertex colour tints it; the same picture on a mesh keeps its own sampling.
    hud.batch.vertices[0].color = hud.batch.vertices[1].color = hud.batch.vertices[2].color =
        hud.batch.vertices[3].color = Color(0.5f, 0.5f, 0.5f, 1.0f);
    ExpectNear(DrawUp(WIDTH - 2, 1), Rgb{128, 128, 128});
}

TEST_F(UiGLTest, GlyphCoverageIsTheAlphaReadInTheAtlasOwnUvs) {
    FontAtlas atlas;
    std::string error;
    ASSERT_TRUE(atlas.Load(FontAtlas::DEFAULT_FONT, error)) << error;
    const int bottom = atlas.Height() - 1;
    // Covered texels whose mirror across the rows is empty, and the other way round, so a picture drawn
    // upside down shows the opposite.
    const glm::ivec2 full = FindTexel(atlas, [&](int x, int y) {
        return Coverage(atlas, x, y) == 255 && Coverage(atlas, x, bottom - y) == 0;
    });
    const glm::ivec2 empty = FindTexel(atlas, [&](int x, int y) {
        return Coverage(atlas, x, y) == 0 && Coverage(atlas, x, bottom - y) == 255;
    });
    HandMadeUiBatch hud;
    const Vector2 on = TexelUv(atlas, full.x, full.y), off = TexelUv(atlas, empty.x, empty.y);
    hud.AddQuad({0, 0, 0}, {32, 48}, Color(1, 1, 0), UiTexture::Of(&atlas), on, on);
    hud.AddQuad({32, 0, 0}, {64, 48}, Color(1, 1, 0), UiTexture::Of(&atlas), off, off);

    ExpectNear(DrawUp(16, 24), Rgb{255, 255, 0});
    ExpectNear(Up(48, 24), Sky());
}

TEST_F(UiGLTest, ANewAtlasAtAFreedOnesAddressShowsItsOwnCoverage) {
    std::string error;
    FontAtlas bold;
    ASSERT_TRUE(bold.Load(BOLD_FONT, error)) << error;
    std::optional<FontAtlas> slot;
    slot.emplace();
    ASSERT_TRUE(slot->Load(FontAtlas::DEFAULT_FONT, error)) << error;
    const glm::ivec2 texel = FindTexel(
        *slot, [&](int x, int y) { return Coverage(*slot, x, y) == 255 && Coverage(bold, x, y) == 0; });
    const Vector2 uv = TexelUv(*slot, texel.x, texel.y);
    HandMadeUiBatch hud;
    hud.AddQuad({0, 0, 0}, {64, 48}, Color::White, UiTexture::Of(&*slot), uv, uv);
    ExpectNear(DrawUp(32, 24), Rgb{255, 255, 255});

    const FontAtlas* freed = &*slot;
    slot.reset();
    slot.emplace();
    ASSERT_EQ(&*slot, freed);
    ASSERT_TRUE(slot->Load(BOLD_FONT, error)) << error;
    ExpectNear(DrawUp(32, 24), Sky());
}

TEST_F(UiGLTest, AClippedCommandDrawsOnlyInsideItsRectangle) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        Vector4 clip;
        std::vector<glm::ivec2> inside, outside;
    };
    for (const Case& c : {
             Case{"a box", {10, 8, 30, 20}, {{10, 8}, {29, 19}}, {{9, 10}, {30, 10}, {12, 7}, {12, 20}}},
             Case{"pixels whose centres are inside", {9.6f, 0, 20.4f, 48}, {{10, 5}, {19, 5}}, {{9, 5}, {20, 5}}},
             Case{"past the screen", {40, -1e30f, inf, inf}, {{40, 0}, {63, 47}}, {{39, 24}}},
             Case{"not a number", {0, 0, nan, 48}, {}, {{32, 24}, {1, 1}}},
             Case{"empty", {20, 20, 20, 30}, {}, {{20, 25}, {19, 25}}},
         }) {
        SCOPED_TRACE(c.what);
        HandMadeUiBatch hud;
        UiDrawCommand& command = hud.AddQuad({0, 0, 0}, {64, 48}, Color::Green);
        command.clipped = true;
        command.clipRect = c.clip;
        backend->Render(*runtime);
        for (glm::ivec2 p : c.inside) ExpectNear(Up(p.x, p.y), Rgb{0, 255, 0});
        for (glm::ivec2 p : c.outside) ExpectNear(Up(p.x, p.y), Sky());
    }
}

TEST_F(UiGLTest, BatchesDrawBySortingOrderThenByTheOrderTheyCame) {
    HandMadeUiBatch front(true, 1), back(true, 0);
    front.AddQuad({0, 0, 0}, {64, 48}, Color::Red);
    back.AddQuad({0, 0, 0}, {64, 48}, Color::Green);
    ExpectNear(DrawUp(32, 24), Rgb{255, 0, 0});
    front.batch.sortingOrder = -1;
    ExpectNear(DrawUp(32, 24), Rgb{0, 255, 0});
    front.batch.sortingOrder = 0;  // a tie: the later one on top
    ExpectNear(DrawUp(32, 24), Rgb{0, 255, 0});
}

TEST_F(UiGLTest, AWorldBatchIsDrawnByTheCamerasThatSeeItsLayerBehindNearerSolids) {
    HandMadeUiBatch sign(false);
    sign.batch.layer = 4;
    sign.AddQuad({-1, -1, 3}, {0, 1}, Color(1, 0, 1));
    sign.AddQuad({1, -1, 3}, {0, 1}, Color(1, 0, 1));  // wound the other way: both faces draw
    Place("Cube", {0, 0, 12}, NewMaterial("Unlit", Color(1, 1, 0)).get(), glm::vec3(12));

    ExpectNear(DrawUp(WIDTH / 2 - 4, HEIGHT / 2), Rgb{255, 0, 255});
    ExpectNear(Up(WIDTH / 2 + 4, HEIGHT / 2), Rgb{255, 0, 255});
    ExpectNear(Up(2, HEIGHT / 2), Rgb{255, 255, 0});  // the solid behind it

    camera->SetCullingMask(~(1u << 4));
    ExpectNear(DrawUp(WIDTH / 2 - 4, HEIGHT / 2), Rgb{255, 255, 0});

    camera->SetCullingMask(~0u);
    Place("Cube", {0, 0, 2}, NewMaterial("Unlit", Color(0, 1, 1)).get(), glm::vec3(0.5f));
    ExpectNear(DrawUp(WIDTH / 2, HEIGHT / 2), Rgb{0, 255, 255});  // nearer: it hides the sign
    ExpectNear(Up(WIDTH / 2 - 8, HEIGHT / 2), Rgb{255, 0, 255});
}

TEST_F(UiGLTest, ACameraDrawsIntoItsTextureAtItsAspectAndABatchShowsIt) {
    auto texture = RenderTexture::Create(64, 16);
    ASSERT_NE(texture, nullptr);
    Camera* mirror = SceneObject::Create("Mirror")->AddComponent<Camera>();
    mirror->SetBackgroundColor(Color(1, 0, 1));
    mirror->SetTargetTexture(texture.get());
    // Above the middle, on a layer only the mirror sees.
    MeshRenderer* box = Place("Cube", {0, 1.2f, 4}, NewMaterial("Unlit", Color(1, 1, 0)).get());
    box->GetSceneObject().SetLayer(5);
    // Below the middle, half see-through: the texture stays opaque, so the screen's sky never shows in it.
    auto& glass = NewMaterial("Unlit", Color(0, 0, 1, 0.5f));
    glass->SetRenderQueue(3000);
    Place("Cube", {0, -1.2f, 4}, glass.get())->GetSceneObject().SetLayer(5);
    camera->SetCullingMask(~(1u << 5));

    HandMadeUiBatch hud;
    hud.AddQuad({0, 0, 0}, {64, 48}, Color::White, UiTexture::Of(texture.get()));
    const Rgb top = DrawUp(32, 38);
    EXPECT_GT(top.g, 200);  // the box, up where the mirror saw it
    EXPECT_GT(top.r, 200);
    ExpectNear(Up(4, 38), Rgb{255, 0, 255});  // the mirror's own background
    ExpectNear(Up(32, 10), Rgb{64, 0, 255}, 3);  // its near and far faces over the background
    // Seen at the texture's 4:1 the box is narrow; at the screen's shape it would reach this far.
    EXPECT_LT(Up(36, 38).g, 50);

    // A texture that goes takes the camera back to the screen, after the one that was there.
    hud.batch.Clear();
    texture.reset();
    const Rgb onScreen = DrawUp(32, 38);
    EXPECT_GT(onScreen.r, 200);
    EXPECT_GT(onScreen.g, 200);
    ExpectNear(Up(2, 2), Sky());
}

}  // namespace
