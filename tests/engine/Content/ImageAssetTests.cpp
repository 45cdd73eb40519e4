/*
 * Checks how PNG and JPEG files under the resources folder become ImageAsset objects. Each test
 * writes its files first and then loads them through Resources by a path without extension.
 * Loading alone decodes nothing; asking for the size or pixels does. Content that cannot be
 * decoded still gives an asset, but an empty one, so the log is the second thing checked: silent
 * for good files, one error for each bad one.
 */
#include <gtest/gtest.h>

#include <stb/stb_image_write.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/Content/ImageAsset.h"
#include "engine/Content/Resources.h"
#include "tests/support/ContentFolder.h"

using namespace engine;

class ImageAssetTest : public ContentFolderTest {};

TEST_F(ImageAssetTest, PngAndJpgFilesLoadAsImagesDecodedOnFirstAsk) {
    const std::filesystem::path png = Root() / "Resources" / "Icons" / "Dot.png";
    std::filesystem::create_directories(png.parent_path());
    // Four RGBA texels in two rows: red, half transparent blue, green, and a dark grey with alpha
    // 0. The exact comparison further down fails if loading multiplies colour by alpha or clears
    // the colour of hidden texels.
    const std::vector<uint8_t> texels = {255, 0, 0, 255, 0, 0, 255, 128, 0, 255, 0, 255, 9, 9, 9, 0};
    ASSERT_NE(stbi_write_png(png.c_str(), 2, 2, 4, texels.data(), 2 * 4), 0);
    const std::vector<uint8_t> grey(4 * 4 * 3, 200);
    ASSERT_NE(
        stbi_write_jpg((Root() / "Resources" / "Icons" / "Photo.jpg").c_str(), 4, 4, 3, grey.data(), 90), 0);

    auto* image = Resources::Load<ImageAsset>("Icons/Dot");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->FilePath(), png);
    EXPECT_EQ(image->Name(), "Dot");
    // This has to stand before the size and pixel checks, because asking for those decodes the
    // image.
    EXPECT_FALSE(image->IsDecoded());
    EXPECT_EQ(image->Width(), 2);
    EXPECT_EQ(image->Height(), 2);
    EXPECT_EQ(image->Pixels(), texels);

    auto* photo = Resources::Load<ImageAsset>("Icons/Photo");
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(photo->Width(), 4);
    // The JPEG was written with three channels, yet the asset gives four: 4 x 4 x 4 = 64 bytes,
    // not 48.
    EXPECT_EQ(photo->Pixels().size(), 4u * 4u * 4u);
    for (size_t i = 3; i < photo->Pixels().size(); i += 4) EXPECT_EQ(photo->Pixels()[i], 255);  // opaque
    EXPECT_EQ(Resources::LoadAll<ImageAsset>("Icons").size(), 2u);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(ImageAssetTest, AFileThatCannotBeDecodedIsReportedOnceAsEmpty) {
    // A PNG header claiming 100000 x 100000 pixels: refused before anything that size is asked for.
    std::string huge("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\x01\x86\xa0\0\x01\x86\xa0\x08\x06\0\0\0", 29);
    // Four bytes in the checksum's place bring the header chunk to its full length: 29 + 4 = 33
    // bytes.
    huge += std::string(4, '\0');
    // A 1 x 1 header, then an image chunk claiming 2 GB that the file does not hold.
    std::string lying("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x01\0\0\0\x01\x08\x06\0\0\0\0\0\0\0"
                      "\x7f\xff\xff\xf0IDATxx",
                      43);
    const std::pair<const char*, std::string> files[] = {
        {"Lying", lying},
        {"Broken", "not an image at all"},
        {"Gif", "GIF89a\x01\0\x01\0\0\0\0;"},  // stb could read it; the game takes PNG and JPEG only
        {"CutJpeg", "\xff\xd8\xff\xe0\0\x10JFIF"},
        {"Huge", huge},
        {"Empty", ""},
    };
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        // The extension is .png whatever the bytes are, so a refusal here comes from the content
        // and not from the file name.
        Write(std::string("Icons/") + name + ".png", bytes);
        log.Clear();
        auto* broken = Resources::Load<ImageAsset>(std::string("Icons/") + name);
        ASSERT_NE(broken, nullptr);
        EXPECT_EQ(broken->Width(), 0);
        EXPECT_EQ(broken->Height(), 0);
        EXPECT_TRUE(broken->Pixels().empty());
        // Width, Height and Pixels have all been asked by now, so a count of one shows that a
        // failed decode is not reported again. The assert also guards the Entries()[0] below.
        ASSERT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_NE(log.Entries()[0].message.find(std::string(name) + ".png"), std::string::npos)
            << log.Entries()[0].message;
    }
}
