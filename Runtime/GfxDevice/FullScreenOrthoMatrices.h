#pragma once

class GfxDevice;

// Full-screen quads are drawn in the unit square: an orthographic projection over 0..1 in x and y
// with the given depth range, and an identity view (which, as every new view, resets the world).
// Below the camera layer so the back ends' own full-screen draws can use it.
void SetFullScreenOrthoMatrices(GfxDevice& device, float nearPlane, float farPlane);
