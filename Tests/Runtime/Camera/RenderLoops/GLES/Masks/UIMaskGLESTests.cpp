// A managed image under a stencil mask, drawn on the OpenGL ES device (Mesa, surfaceless) with the
// built-in "UI/Default" shader and read back.
#include <gtest/gtest.h>
#include "Tests/Runtime/Camera/RenderLoops/GLES/Masks/UISceneGLESTest.h"
#include "UI/Widgets/Image.h"
#include "UI/Widgets/Mask.h"
#include "UI/Effects/Shadow.h"
#include "VuruzEngine/CoreModule/Behaviour.h"

namespace
{
// The target is 128 pixels wide and cleared to blue, so a blue pixel means that nothing was drawn
// there.
class UIMaskGLESTest : public UISceneGLESTest
{
protected:
    // A white masking image over the left half of the target and, under it, a red image over the
    // whole target.
    VuruzEngine_UI_Mask* MaskedScene(GameObject** child = nullptr)
    {
        // The range given for the canvas has no effect: NewUIObject returns before setting anchors
        // when there is no parent.
        GameObject& canvas = NewUIObject("Canvas", nullptr, 0, 1);
        GameObject& maskObject = NewUIObject("Mask", &canvas, 0.0f, 0.5f);
        Add<VuruzEngine_UI_Image>(maskObject, VO2ROD_CLASS(VuruzEngine_UI_Image));
        VuruzEngine_UI_Mask* mask = Add<VuruzEngine_UI_Mask>(maskObject, VO2ROD_CLASS(VuruzEngine_UI_Mask));
        // The range is a fraction of the mask's width, not the canvas's: the mask is 64 pixels
        // wide, so 2.0 stretches the red image to x 128. Unmasked, it would also cover the right
        // half, which is what the blue checks rely on.
        GameObject& red = NewUIObject("Red", &maskObject, 0.0f, 2.0f);
        VuruzEngine_UI_Image* image = Add<VuruzEngine_UI_Image>(red, VO2ROD_CLASS(VuruzEngine_UI_Image));
        Graphic_set_color(&image->base.base, VuruzEngine_Color{1.0f, 0.0f, 0.0f, 1.0f});
        if (child != nullptr)
            *child = &red;
        return mask;
    }
};
} // namespace

TEST_F(UIMaskGLESTest, TheRedChildOfAMaskCoveringTheLeftHalfIsRedOnlyThere)
{
    MaskedScene();
    DrawFrame();
    ExpectNear({255, 0, 0}, Pixel(10, 48), "inside the mask");
    ExpectNear({255, 0, 0}, Pixel(60, 10), "inside the mask, near its edge");
    ExpectNear({0, 0, 255}, Pixel(70, 48), "right of the mask");
    ExpectNear({0, 0, 255}, Pixel(120, 80), "far right of the mask");
}

TEST_F(UIMaskGLESTest, AHiddenMaskGraphicDrawsNothingButStillMasks)
{
    GameObject* child = nullptr;
    VuruzEngine_UI_Mask* mask = MaskedScene(&child);
    Mask_set_showMaskGraphic(mask, false);
    DrawFrame();
    // Red here shows only that the child still gets through; it would cover a white mask graphic
    // as well.
    ExpectNear({255, 0, 0}, Pixel(10, 48), "inside the mask");
    ExpectNear({0, 0, 255}, Pixel(70, 48), "right of the mask");
    // With the child inactive, only the mask's own image could colour pixel 10, so blue proves
    // that it stays hidden.
    child->SetActive(false);
    DrawFrame();
    ExpectNear({0, 0, 255}, Pixel(10, 48), "the mask's own graphic");
}

TEST_F(UIMaskGLESTest, AShadowAddsDarkPixelsAtItsDistanceBesideAWhiteImage)
{
    GameObject& canvas = NewUIObject("Canvas", nullptr, 0, 1);
    GameObject& imageObject = NewUIObject("Image", &canvas, 0.25f, 0.5f);
    Add<VuruzEngine_UI_Image>(imageObject, VO2ROD_CLASS(VuruzEngine_UI_Image));
    auto* shadow = Add<VuruzEngine_UI_Shadow>(imageObject, VO2ROD_CLASS(VuruzEngine_UI_Shadow));
    Shadow_set_effectColor(shadow, VuruzEngine_Color{0.0f, 0.0f, 0.0f, 1.0f});
    Shadow_set_effectDistance(shadow, VuruzEngine_Vector2{10.0f, 0.0f});
    DrawFrame();
    // The image covers x 32 to 64; its shadow 42 to 74, behind it.
    ExpectNear({255, 255, 255}, Pixel(48, 48), "the image over its shadow");
    // The shadow shows by itself only from x 64 to 74, so 70 samples it and 80 lies past it.
    ExpectNear({0, 0, 0}, Pixel(70, 48), "the shadow right of the image");
    ExpectNear({0, 0, 255}, Pixel(80, 48), "beyond the shadow");
    ExpectNear({0, 0, 255}, Pixel(20, 48), "left of the image");
    // Pixel 70 lies outside the image, so shadow geometry left over from the first frame would
    // still show there as black.
    Behaviour_set_enabled(reinterpret_cast<VuruzEngine_Behaviour*>(shadow), false);
    DrawFrame();
    ExpectNear({0, 0, 255}, Pixel(70, 48), "the shadow switched off");
}
