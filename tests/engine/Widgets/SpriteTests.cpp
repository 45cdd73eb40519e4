/*
 * Loads sprites from JSON, or creates them in code, and checks the region, borders, uvs and pixels
 * they report. Each test starts with a small PNG written into a content folder, whose red values
 * encode the texel's position, so a pixel read back tells which texel it came from. Regions and
 * pixel coordinates count from the bottom-left while the PNG is written top row first, so the
 * checks also cover that flip.
 */
#include <gtest/gtest.h>

#include <stb/stb_image_write.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/Content/Resources.h"
#include "engine/Widgets/Sprite.h"
#include "tests/support/ContentFolder.h"

using namespace engine;

namespace {

// A 4 x 2 image, top row first: every texel's red is 10 x column + 100 x row-from-the-bottom.
class SpriteTest : public ContentFolderTest {
protected:
    // The base set-up comes first, as the image is written below the root folder it provides.
    void SetUp() override {
        ContentFolderTest::SetUp();
        std::vector<uint8_t> texels;
        // From left to right the top row holds 100, 110, 120, 130 and the bottom row 0, 10, 20,
        // 30. Column 0 is transparent, the rest opaque.
        for (int rowFromTop = 0; rowFromTop < 2; ++rowFromTop) {
            for (int x = 0; x < 4; ++x) {
                texels.insert(texels.end(), {static_cast<uint8_t>(10 * x + 100 * (1 - rowFromTop)), 0, 0,
                                             static_cast<uint8_t>(x == 0 ? 0 : 255)});
            }
        }
        const auto png = Root() / "Resources" / "Ui" / "Sheet.png";
        std::filesystem::create_directories(png.parent_path());
        ASSERT_NE(stbi_write_png(png.c_str(), 4, 2, 4, texels.data(), 4 * 4), 0);
    }
    // Adding 0.5 before the cut to int brings a byte stored as n / 255 back as n, even if the
    // float lies slightly below it.
    static int Red(const Color& c) { return static_cast<int>(c.r * 255.0f + 0.5f); }
};

}  // namespace

TEST_F(SpriteTest, ContentNamesARegionWithBordersAndItsUvsAndPixelsFollow) {
    Write("Ui/Button.json", R"({"$type": "Sprite", "_image": "Ui/Sheet", "_rect": [1, 0, 2, 2],
                                "_border": [1, 0, 0, 1], "_pixelsPerUnit": 4, "_pivot": [0, 1]})");
    const Sprite* sprite = Resources::Load<Sprite>("Ui/Button");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->Rect(), Vector4(1, 0, 2, 2));
    // Columns 1 to 3 of 4 give u 0.25 to 0.75; both rows give v 0 to 1.
    EXPECT_EQ(sprite->Uv(), Vector4(0.25f, 0.0f, 0.75f, 1.0f));
    EXPECT_EQ(sprite->PixelsPerUnit(), 4.0f);
    EXPECT_EQ(sprite->Pivot(), Vector2(0, 1));
    const SpriteFrame frame = sprite->Frame();
    EXPECT_EQ(frame.borderPixels, Vector4(1, 0, 0, 1));
    // Borders are divided by the whole image and not by the region: 1 of 4 columns is 0.25, 1 of 2
    // rows 0.5.
    EXPECT_EQ(frame.borderUv, Vector4(0.25f, 0.0f, 0.0f, 0.5f));
    EXPECT_EQ(frame.sizePixels, Vector2(2, 2));

    // Region coordinates, origin at its bottom-left; outside points clamp to its edge texels.
    EXPECT_EQ(Red(sprite->PixelAt(0, 0)), 10);
    EXPECT_EQ(Red(sprite->PixelAt(1, 1)), 120);
    // (-5, 9) clamps to the region's top-left, image column 1 in the upper row: 10 + 100. (9, -9)
    // clamps to column 2 in the lower row: 20.
    EXPECT_EQ(Red(sprite->PixelAt(-5, 9)), 110);
    EXPECT_EQ(Red(sprite->PixelAt(9, -9)), 20);
    EXPECT_EQ(Red(sprite->PixelAtNormalized({1, 1})), 120);
    EXPECT_EQ(sprite->PixelAt(0, 0).a, 1.0f);  // column 0 of the image, transparent, is outside the region
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(SpriteTest, NumbersFromAFileStayInsideTheImage) {
    Write("Ui/Wild.json", R"({"$type": "Sprite", "_image": "Ui/Sheet", "_rect": [3, 1, 1e30, 50],
                              "_border": [-4, 9, 3, 9], "_pixelsPerUnit": -2, "_pivot": [7, -1]})");
    const Sprite* sprite = Resources::Load<Sprite>("Ui/Wild");
    ASSERT_NE(sprite, nullptr);
    // From column 3 and row 1 only one texel is left, so both sizes are cut to 1.
    EXPECT_EQ(sprite->Rect(), Vector4(3, 1, 1, 1));
    // The -4 becomes 0 and the 3 is cut to the width of 1. The two 9s together exceed the height
    // of 1 and share it equally.
    EXPECT_EQ(sprite->Border(), Vector4(0, 0.5f, 1, 0.5f));
    EXPECT_EQ(sprite->PixelsPerUnit(), Sprite::DEFAULT_PIXELS_PER_UNIT);
    EXPECT_EQ(sprite->Pivot(), Vector2(1, 0));
    EXPECT_EQ(Red(sprite->PixelAt(0, 0)), 130);
    // The region is a single texel, so even a NaN coordinate has to end up on it.
    EXPECT_EQ(Red(sprite->PixelAtNormalized({std::numeric_limits<float>::quiet_NaN(), 0.5f})), 130);
}

TEST_F(SpriteTest, WithoutARegionOrImageItCoversEverythingAndReadsClear) {
    Write("Ui/Whole.json", R"({"$type": "Sprite", "_image": "Ui/Sheet"})");
    const Sprite* whole = Resources::Load<Sprite>("Ui/Whole");
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->Rect(), Vector4(0, 0, 4, 2));
    EXPECT_EQ(whole->Uv(), Vector4(0, 0, 1, 1));
    EXPECT_EQ(Red(whole->PixelAt(3, 1)), 130);

    auto bare = Sprite::Create(nullptr, Vector4(0, 0, 8, 8), Vector4(2));
    // Without an image there is no size to divide by, so the uvs cover everything and the borders
    // of 2 drop to 0.
    EXPECT_EQ(bare->Uv(), Vector4(0, 0, 1, 1));
    EXPECT_EQ(bare->Border(), Vector4(0));
    EXPECT_EQ(bare->PixelAt(0, 0), Color::Clear);

    // An image file that cannot be decoded has no pixels to read.
    Write("Ui/Broken.png", "not a png");
    auto broken = Sprite::Create(Resources::Load<ImageAsset>("Ui/Broken"));
    EXPECT_EQ(broken->PixelAt(0, 0), Color::Clear);
    EXPECT_EQ(broken->Frame().sizePixels, Vector2(0));
}
