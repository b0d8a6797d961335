#pragma once
#include <cstdint>
#include <vector>

class SplashScreenSettings;
class Sprite;

// The start-up splash sequence: logos fading in and out, then a half-second fade of the background.
// States: 0 not started, 1 showing logos, 2 fading out, 3 done. Main thread only.
namespace PlayerSplashScreen
{
enum State : int32_t
{
    kNotStarted = 0,
    kShowingLogos = 1,
    kFadingOut = 2,
    kDone = 3,
};

// What the sequence needs from the layers around it; a null entry uses the default (real time, the
// player settings' splash block) or does nothing.
struct Hooks
{
    double (*now)();
    const SplashScreenSettings* (*settings)();
    // The built-in "VuruzSplash-cube.png" sprite, or null when the resource is missing.
    Sprite* (*loadEngineLogo)();
    void (*unloadEngineLogo)(Sprite* logo);
    // Makes the drawing material from "Hidden/Internal-GUITexture"; false when the shader is missing.
    bool (*makeDrawingMaterial)();
    // Draws one frame of the current state (background, logos); clearFirst while the state is below 2.
    void (*drawFrame)(bool clearFirst);
};
void SetHooks(const Hooks& hooks);

typedef void (*StateListener)(int32_t state);
void RegisterStateListener(StateListener listener);
void UnregisterStateListener(StateListener listener);

bool IsEnabled();
// Advances first while started; before the start, true exactly when the splash is switched off.
bool IsFinished();
bool IsFadingOutOrDone();
void SetPaused(bool paused);
void SetState(int32_t state);
void Advance();
void RenderFrame();
// Back to state 0 (a new player run, or a test).
void Reset();

int32_t GetState();
float GetSplashDuration();
double GetPhaseDuration();
int32_t GetLogoIndex();
bool IsDrawingEngineLogoBelow();
bool HasDrawingMaterial();
// The texture instance id of the current logo (0 for none).
int32_t GetCurrentLogoTexture();

// One textured quad of a splash frame: a rectangle in pixels from the screen's bottom-left, its
// texture coordinates and its final colour (alpha carries the fade). Texture 0 stands for the built-in
// white texture.
struct Quad
{
    int32_t texture;
    float x, y, width, height;
    float u, v, uWidth, vHeight;
    float color[4];
};
// The current frame on a width x height screen, as the state stands (call after Advance): the
// background quad, then the logos of state 1. linear: colours converted from sRGB.
void CollectFrameQuads(float width, float height, bool linear, std::vector<Quad>& quads);
// The colour the frame is cleared to: the background colour, converted when linear; alpha 1.
void GetClearColor(bool linear, float out[4]);

// The background colour after the overlay opacity (before any linear conversion); alpha 1.
void AdjustBackgroundColor(const float rgb[3], int32_t logoStyle, float overlayOpacity, float out[4]);
// A logo's opacity over its phase [t0, t1]: full 0.8 s after the start until 0.8 s before the end.
float LogoFade(double now, double t0, double t1);
// The background's alpha factor during the final fade, w in [0, 1]: 1 - (3w^2 - 2w^3).
float FadeOutAlpha(double secondsIntoFade);
} // namespace PlayerSplashScreen
