/*
 * Checks how the GameCenter helpers turn a GameServicesImage into a Texture2D. Photo makes the
 * input by encoding a real texture to PNG, and the tests pass it, a null photo or an empty image
 * through ImageFromPhoto, PlaceholderTexture and TextureFromImage. The results are judged by size,
 * format and the uploads counted by the device.
 */
#include <gtest/gtest.h>
#include "Platform/GameServices/GameServices.h"
#include "PlatformDependent/iPhonePlayer/GameCenterTextures.h"
#include "Runtime/Graphics/Texture/ImageConversion.h"
#include "Tests/Runtime/Graphics/Texture/TextureTestSupport.h"

namespace
{
class GameCenterTexturesTest : public TextureTest
{
protected:
    static GameServicesImage Photo(int32_t width, int32_t height, double pointWidth, double pointHeight);
};

// The pixel size goes into the PNG and the point size is stored beside it, so a test can make the
// two disagree.
GameServicesImage GameCenterTexturesTest::Photo(int32_t width, int32_t height, double pointWidth, double pointHeight)
{
    Texture2D& source = NewTexture();
    EXPECT_TRUE(source.InitTexture(width, height, kTexFormatARGB32, 0, 1, 1));
    dynamic_array<uint8_t> png(kMemTempAlloc);
    EXPECT_TRUE(EncodeTextureToPNG(source, png));
    GameServicesImage photo;
    photo.width = pointWidth;
    photo.height = pointHeight;
    photo.png.assign(png.begin(), png.end());
    return photo;
}

TEST_F(GameCenterTexturesTest, ALoadedPhotoBecomesATextureOfThePhotosSize)
{
    // 5.9 by 3.2 points must still give 5 by 3 pixels; rounding the width to the nearest integer
    // would give 6.
    const GameServicesImage photo = Photo(5, 3, 5.9, 3.2);
    const GameServicesError error{"partial"};
    // The photo wins over an error: both rounds expect the same texture.
    const GameServicesError* errors[] = {nullptr, &error};
    for (const GameServicesError* e : errors)
    {
        Texture2D* texture = GameCenter::ImageFromPhoto(&photo, e);
        ASSERT_NE(nullptr, texture);
        EXPECT_EQ(5, texture->GetDataWidth());
        EXPECT_EQ(3, texture->GetDataHeight());
        EXPECT_EQ(kTexFormatARGB32, texture->GetTextureFormat());
    }
}

TEST_F(GameCenterTexturesTest, NoPhotoGivesANewSeventySixPixelPlaceholder)
{
    GameServicesError error{"no photo"};
    Texture2D* first = GameCenter::ImageFromPhoto(nullptr, &error);
    Texture2D* second = GameCenter::PlaceholderTexture();
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    // Two requests must not share one texture, or a change to one placeholder would show in the
    // other.
    EXPECT_NE(first, second);
    for (Texture2D* texture : {first, second})
    {
        EXPECT_EQ(76, texture->GetDataWidth());
        EXPECT_EQ(76, texture->GetDataHeight());
        EXPECT_EQ(kTexFormatARGB32, texture->GetTextureFormat());
    }
}

// A photo without size is still handed on, without content.
TEST_F(GameCenterTexturesTest, AZeroSizedPhotoStaysWithoutContent)
{
    GameServicesImage empty;
    Texture2D* texture = GameCenter::TextureFromImage(empty);
    ASSERT_NE(nullptr, texture);
    EXPECT_EQ(0u, m_Device.uploads.size());
}
} // namespace
