#pragma once

// The splash sequence on the device: the engine logo from the built-in resources, the drawing material
// from "Hidden/Internal-GUITexture", and each frame's quads drawn in screen pixels. Main thread only.
namespace PlayerSplashScreen
{
struct Hooks;
// The player's hooks: the built-in logo, the material and the device frame; real time and the player
// settings' splash block are left to the defaults.
Hooks PlayerHooks();
void InstallPlayerHooks();
// One frame on the current device: cleared to the background colour first when asked, then the
// frame's quads with the drawing material. Nothing when the device is in an invalid state.
void DrawFrame(bool clearFirst);
} // namespace PlayerSplashScreen
