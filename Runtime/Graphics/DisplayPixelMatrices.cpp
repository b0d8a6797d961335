/*
 * Sets the viewport to a display's whole rectangle and loads pixel matrices over that same
 * rectangle, using a default ScreenRect when no screen manager exists.
 */
#include "Runtime/Graphics/DisplayPixelMatrices.h"
#include "Runtime/Camera/PixelMatrices.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/ScreenManager.h"

void SetupDisplayPixelMatrices(int32_t display)
{
    ScreenManager* screen = GetScreenManagerPtr();
    const ScreenRect area = screen != nullptr ? screen->GetDisplayRect(display) : ScreenRect();
    const Rectf rect = {area.x, area.y, area.width, area.height};
    SetViewportRectf(rect);
    LoadPixelMatrix(rect, GetGfxDevice(), true);
}
