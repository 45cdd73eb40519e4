#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/Rendering/DisplaySettings.h"
#include "engine/Widgets/Canvas.h"
#include "engine/Widgets/RectTransform.h"
#include "engine/Widgets/Sprite.h"
#include "engine/Widgets/Text.h"
#include "engine/Widgets/UiImage.h"
#include "tests/engine/Rendering/GL/RenderGLTest.h"

using namespace engine;
using render_gl_test::Rgb;

namespace {

constexpr int SCREEN_WIDTH = 200;
constexpr int SCREEN_HEIGHT = 150;

// A screen-space canvas one interface unit to the pixel, drawn by the GL back end and read back with
// y up from the bottom, as the canvas places things.
class CanvasGLTest : public render_gl_test::RenderGLTest {
protected:
    CanvasGLTest() {
        windowWidth = SCREEN_WIDTH;
        windowHeight = SCREEN_HEIGHT;
    }
    void SetUp() override {
        RenderGLTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        DisplaySettings::SetResolution(SCREEN_WIDTH, SCREEN_HEIGHT, FullScreenMode::Windowed);
        camera->SetBackgroundColor(Color::Black);
        canvas = SceneObject::Create("Canvas")->AddComponent<Canvas>();
        canvas->SetScaleWithScreenSize(false);
    }

    template <class T>
    T* Add(const char* name, Vector2 centre, Vector2 size) {
        SceneObject* o = SceneObject::Create(name, &canvas->GetTransform());
        T* widget = o->AddComponent<T>();
        RectTransform& rect = *o->GetComponent<RectTransform>();
        rect.SetSizeDelta(size);
        // From the canvas's centre.
        rect.SetAnchoredPosition(centre - Vector2(SCREEN_WIDTH, SCREEN_HEIGHT) * 0.5f);
        return widget;
    }
    void DrawFrame() {
        backend->Render(*runtime);
        shot = backend->CaptureFrame();
    }
    Rgb Up(int x, int y) const {
        const uint8_t* p = &shot.pixels[(static_cast<size_t>(SCREEN_HEIGHT - 1 - y) * shot.width + x) * 3];
        return {p[0], p[1], p[2]};
    }

    Canvas* canvas = nullptr;
    Image shot;
};

TEST_F(CanvasGLTest, ASlicedPanelARadialFillAndATextShowWhereTheCanvasPutsThem) {
    // 32 x 32, 8-pixel borders: green along the top, red along the other sides, a blue middle. Rows
    // top first, as images are stored.
    Image picture{32, 32, 4, std::vector<uint8_t>(32 * 32 * 4)};
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            uint8_t* p = &picture.pixels[(static_cast<size_t>(y) * 32 + x) * 4];
            const bool middle = x >= 8 && x < 24 && y >= 8 && y < 24;
            p[0] = middle || y < 8 ? 0 : 255;
            p[1] = y < 8 ? 255 : 0;
            p[2] = middle ? 255 : 0;
            p[3] = 255;
        }
    ImageAsset* image = LoadImage("Panel", picture);
    ASSERT_NE(image, nullptr);
    const auto sprite = Sprite::Create(image, Vector4{0.0f}, {8, 8, 8, 8});

    // x 10..110, y 80..140.
    auto* panel = Add<UiImage>("Panel", {60, 110}, {100, 60});
    panel->SetSprite(sprite.get());
    panel->SetType(ImageType::Sliced);
    // x 140..180, y 90..130: five eighths of a turn clockwise from the bottom edge, so the whole left
    // half and the top right's half next to the top edge.
    auto* dial = Add<UiImage>("Dial", {160, 110}, {40, 40});
    dial->SetColor(Color(1, 1, 0));
    dial->SetType(ImageType::Filled);
    dial->SetFillMethod(FillMethod::Radial360);
    dial->SetFillOrigin(0);
    dial->SetFillAmount(0.625f);
    // x 20..100, y 5..75.
    auto* label = Add<Text>("Label", {60, 40}, {80, 70});
    label->SetText("T");
    label->SetFontSize(60);
    label->SetAlignment(TextAnchor::MiddleCenter);
    label->SetColor(Color::White);

    DrawFrame();
    EXPECT_EQ(canvas->RebuildCount(), 1u);

    // The borders keep their 8 pixels however wide the panel; the middle stretches.
    ExpectNear(Up(12, 110), Rgb{255, 0, 0});
    ExpectNear(Up(107, 110), Rgb{255, 0, 0});
    ExpectNear(Up(60, 82), Rgb{255, 0, 0});
    ExpectNear(Up(60, 137), Rgb{0, 255, 0});  // the top border at the top
    ExpectNear(Up(24, 110), Rgb{0, 0, 255});  // a stretched picture would still be red here
    ExpectNear(Up(60, 110), Rgb{0, 0, 255});
    ExpectNear(Up(5, 110), Rgb{0, 0, 0});

    const Rgb yellow{255, 255, 0}, black{0, 0, 0};
    ExpectNear(Up(145, 95), yellow);   // bottom left
    ExpectNear(Up(145, 125), yellow);  // top left
    ExpectNear(Up(164, 127), yellow);  // top right, by the top edge
    ExpectNear(Up(177, 114), black);   // top right, by the right edge
    ExpectNear(Up(175, 95), black);    // bottom right

    // The glyph: bright inside the label's rectangle only, its bar at the top and its stem below.
    int top = -1, bottom = SCREEN_HEIGHT;
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x) {
            if (Up(x, y).g <= 128 || y >= 80) continue;
            EXPECT_TRUE(x >= 20 && x < 100 && y >= 5) << x << ", " << y;
            top = std::max(top, y);
            bottom = std::min(bottom, y);
        }
    ASSERT_GT(top - bottom, 20);
    const auto litWidth = [&](int y) {
        int lit = 0;
        for (int x = 20; x < 100; ++x) lit += Up(x, y).g > 128;
        return lit;
    };
    EXPECT_GT(litWidth(top - 2), 3 * litWidth(bottom + 2));
}

}  // namespace
