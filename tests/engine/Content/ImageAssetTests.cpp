#include <gtest/gtest.h>

#include <stb/stb_image_write.h>

#include <vector>

#include "engine/Content/ImageAsset.h"
#include "engine/Content/Resources.h"
#include "tests/support/ContentFolder.h"

using namespace engine;

class ImageAssetTest : public ContentFolderTest {};

TEST_F(ImageAssetTest, PngAndJpgFilesLoadAsImagesDecodedOnFirstAsk) {
    const std::filesystem::path png = Root() / "Resources" / "Icons" / "Dot.png";
    std::filesystem::create_directories(png.parent_path());
    const std::vector<uint8_t> texels = {255, 0, 0, 255, 0, 0, 255, 128, 0, 255, 0, 255, 9, 9, 9, 0};
    ASSERT_NE(stbi_write_png(png.c_str(), 2, 2, 4, texels.data(), 2 * 4), 0);
    const std::vector<uint8_t> grey(4 * 4 * 3, 200);
    ASSERT_NE(
        stbi_write_jpg((Root() / "Resources" / "Icons" / "Photo.jpg").c_str(), 4, 4, 3, grey.data(), 90), 0);

    auto* image = Resources::Load<ImageAsset>("Icons/Dot");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->FilePath(), png);
    EXPECT_EQ(image->Name(), "Dot");
    EXPECT_FALSE(image->IsDecoded());
    EXPECT_EQ(image->Width(), 2);
    EXPECT_EQ(image->Height(), 2);
    EXPECT_EQ(image->Pixels(), texels);

    auto* photo = Resources::Load<ImageAsset>("Icons/Photo");
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(photo->Width(), 4);
    EXPECT_EQ(photo->Pixels().size(), 4u * 4u * 4u);
    EXPECT_EQ(Resources::LoadAll<ImageAsset>("Icons").size(), 2u);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(ImageAssetTest, AFileThatCannotBeDecodedIsReportedOnceAsEmpty) {
    Write("Icons/Broken.png", "not an image at all");
    auto* broken = Resources::Load<ImageAsset>("Icons/Broken");
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(broken->Width(), 0);
    EXPECT_EQ(broken->Height(), 0);
    EXPECT_TRUE(broken->Pixels().empty());
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_NE(log.Entries()[0].message.find("Broken.png"), std::string::npos);
}
