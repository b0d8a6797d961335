/*
 * Walks one layer through its states: no device, three drawables handed out, one presented and
 * taken again, then a new size.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Platform/Metal/MetalDevice.h"
#include "Platform/Metal/MetalDrawable.h"
#include "Platform/Metal/MetalLayer.h"
#include "Platform/Metal/MetalResources.h"

// The ring follows the layer's size and format; drawables handed out stay busy until presented.
TEST(MetalLayerTest, DrawablesFollowTheSizeAndFormatAndRunOutWhileBusy)
{
    CAMetalLayer layer(8, 4);
    EXPECT_EQ(nullptr, layer.nextDrawable());
    layer.setDevice(std::make_shared<MTLDevice>());
    layer.setPixelFormat(MTLPixelFormatBGRA8Unorm_sRGB);
    std::shared_ptr<MTLDrawable> held[3];
    for (std::shared_ptr<MTLDrawable>& drawable : held)
    {
        drawable = layer.nextDrawable();
        ASSERT_NE(nullptr, drawable);
        EXPECT_EQ(8u, drawable->texture()->width());
        EXPECT_EQ(MTLPixelFormatBGRA8Unorm_sRGB, drawable->texture()->pixelFormat());
    }
    // Three are out, so the layer gives null instead of waiting.
    EXPECT_EQ(nullptr, layer.nextDrawable());
    held[1]->present();
    // Presenting frees that drawable, and the same object comes back.
    EXPECT_EQ(held[1], layer.nextDrawable());

    layer.setDrawableSize(16, 2);
    // Succeeds though the earlier three are still out, because the new size brings new drawables.
    const std::shared_ptr<MTLDrawable> resized = layer.nextDrawable();
    ASSERT_NE(nullptr, resized);
    EXPECT_EQ(16u, resized->texture()->width());
    EXPECT_EQ(2u, resized->texture()->height());
}
