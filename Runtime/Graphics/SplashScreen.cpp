/*
 * Runs the splash screen as a small state machine and turns its current state into quads to draw.
 * RenderFrame calls Advance, which starts the sequence, steps through the logos, then fades out
 * and ends; CollectFrameQuads reads the same file-level state to build the background and logo
 * quads for a given screen size. Time, settings, the engine logo and the drawing itself can come
 * through hooks. Start must have run before the quads mean anything, and Reset returns the state
 * to not started.
 */
#include "Runtime/Graphics/SplashScreen.h"
#include <algorithm>
#include <vector>
#include "Runtime/BaseClasses/SplashScreenSettings.h"
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Graphics/SpriteUtility.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Input/TimeSinceStartup.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Utilities/GlobalCallbacks.h"

namespace PlayerSplashScreen
{
namespace
{
Hooks s_Hooks = {};
std::vector<StateListener> s_Listeners;

int32_t gSplashState = kNotStarted;
// Times are in seconds on the clock of Now(). The phase values cover one logo or the fade-out, the
// splash values the whole run of logos.
double gPhaseStart = 0, gPhaseDuration = 0, gSplashStart = 0;
float gSplashDuration = 0;
bool gPaused = false;
double gPauseStart = 0;
int32_t gLogoIndex = 0;
// Instance ID of the texture to draw; 0 means that no logo quad is added.
int32_t gLogoTexture = 0;
float gLogoAspect = 1;
float gLogoUV[4] = {0, 0, 1, 1};
float gLogoColor[4] = {1, 1, 1, 1};
bool gLogoIsEngineLogo = false;
// Set when the engine logo accompanies the configured logos instead of being one of them.
bool gDrawEngineLogoBelow = false;
Sprite* gEngineLogo = nullptr;
float gEngineLogoAspect = 1;
int32_t gEngineLogoTexture = 0;
float gEngineLogoUV[4] = {0, 0, 1, 1};
float gBackgroundZoom = 0, gLogoZoom = 0;
bool gHaveMaterial = false;

double Now()
{
    return s_Hooks.now != nullptr ? s_Hooks.now() : GetTimeSinceStartup();
}

const SplashScreenSettings* Settings()
{
    if (s_Hooks.settings != nullptr)
        return s_Hooks.settings();
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings != nullptr ? &settings->GetSplashScreenSettings() : nullptr;
}

// Turns the sprite's pixel rectangle into offset and size in texture space: x 64 and width 128 in
// a 256-wide texture give 0.25 and 0.5. A zero-sized texture falls back to the full range and
// avoids dividing by zero.
void SpriteUVs(const Sprite& sprite, Texture2D& texture, float out[4])
{
    const Rectf& r = sprite.GetRenderData().textureRect;
    const float w = float(texture.GetDataWidth()), h = float(texture.GetDataHeight());
    out[0] = w > 0 ? r.x / w : 0;
    out[1] = h > 0 ? r.y / h : 0;
    out[2] = w > 0 ? r.width / w : 1;
    out[3] = h > 0 ? r.height / h : 1;
}

const float kWhite[4] = {1, 1, 1, 1};
const float kBlack[4] = {0, 0, 0, 1};

// White on the dark style, black on the light one.
const float* EngineLogoColor(const SplashScreenSettings* settings)
{
    return settings != nullptr && settings->m_LogoStyle == 1 ? kWhite : kBlack;
}

void ShowEngineLogo(const SplashScreenSettings* settings)
{
    gLogoIsEngineLogo = true;
    gLogoTexture = gEngineLogoTexture;
    gLogoAspect = gEngineLogoAspect;
    std::copy(EngineLogoColor(settings), EngineLogoColor(settings) + 4, gLogoColor);
    std::copy(gEngineLogoUV, gEngineLogoUV + 4, gLogoUV);
}

// False when there is no logo i.
bool ShowLogo(int32_t i)
{
    const SplashScreenSettings* settings = Settings();
    // Cleared before the index check, so the previous logo does not linger when the list has
    // ended.
    gLogoIsEngineLogo = false;
    gLogoTexture = 0;
    if (settings == nullptr || i < 0 || size_t(i) >= settings->m_Logos.size())
        return false;
    const SplashScreenSettings::SplashScreenLogo& logo = settings->m_Logos[size_t(i)];
    // A logo stays for at least 2 seconds; Start applies the same minimum when it adds up the
    // total, and the two must agree.
    gPhaseDuration = std::max(logo.duration, 2.0f);
    Sprite* sprite = logo.logo;
    // A configured logo that is the engine logo takes the engine tint and size rules in place of
    // plain white.
    if (sprite != nullptr && sprite == gEngineLogo)
        ShowEngineLogo(settings);
    else if (sprite != nullptr)
    {
        Texture2D* texture = sprite->GetRenderData().texture;
        // A logo without a sprite or texture still takes up its time, with nothing drawn over the
        // background.
        if (texture != nullptr)
        {
            gLogoTexture = texture->GetInstanceID();
            const Rectf& rect = sprite->GetRect();
            gLogoAspect = rect.height > 0 ? rect.width / rect.height : 1;
            std::copy(kWhite, kWhite + 4, gLogoColor);
            SpriteUVs(*sprite, *texture, gLogoUV);
        }
    }
    return true;
}

void Start()
{
    SetState(kShowingLogos);
    const SplashScreenSettings* settings = Settings();
    const int32_t animation = settings != nullptr ? settings->m_Animation : 0;
    // Mode 2 is reached only with settings present, because missing settings give mode 0; the
    // pointer therefore needs no check here.
    if (animation == 2)
    {
        gBackgroundZoom = settings->m_BackgroundAnimationZoom;
        gLogoZoom = settings->m_LogoAnimationZoom;
    }
    else if (animation == 1)
    {
        gBackgroundZoom = 0.2f;
        gLogoZoom = 0.6f;
    }
    else
        gBackgroundZoom = gLogoZoom = 0;
    // The material does not depend on the engine logo: the configured logos need it as well.
    if (!gHaveMaterial && s_Hooks.makeDrawingMaterial != nullptr)
        gHaveMaterial = s_Hooks.makeDrawingMaterial();
    // Must come before ShowLogo(0), which compares the first configured logo with this sprite.
    gEngineLogo = s_Hooks.loadEngineLogo != nullptr ? s_Hooks.loadEngineLogo() : nullptr;
    gEngineLogoTexture = 0;
    if (gEngineLogo != nullptr)
    {
        const Rectf& r = gEngineLogo->GetRect();
        gEngineLogoAspect = r.height > 0 ? r.width / r.height : 1;
        if (Texture2D* texture = gEngineLogo->GetRenderData().texture)
        {
            gEngineLogoTexture = texture->GetInstanceID();
            SpriteUVs(*gEngineLogo, *texture, gEngineLogoUV);
        }
    }
    float total = 0;
    bool engineLogoListed = false;
    if (settings != nullptr)
        for (const SplashScreenSettings::SplashScreenLogo& logo : settings->m_Logos)
        {
            // Durations of 1 and 3 seconds count as 2 + 3 = 5.
            total += std::max(logo.duration, 2.0f);
            // Compared by instance ID; the test for a nonzero ID keeps empty list entries from
            // matching.
            engineLogoListed = engineLogoListed || (gEngineLogo != nullptr && logo.logo.GetInstanceID() != 0 &&
                                                    logo.logo.GetInstanceID() == gEngineLogo->GetInstanceID());
        }
    gSplashDuration = std::max(total, 2.0f);
    const bool showEngineLogo = settings != nullptr && settings->m_ShowSplashLogo;
    gDrawEngineLogoBelow = showEngineLogo && gEngineLogo != nullptr && !engineLogoListed;
    gLogoIndex = 0;
    // With no configured logos the engine logo is shown alone for 2 seconds. It is then the
    // current logo, so the lower copy is switched off to avoid drawing it twice.
    if (!ShowLogo(0) && showEngineLogo)
    {
        gDrawEngineLogoBelow = false;
        gPhaseDuration = 2;
        ShowEngineLogo(settings);
    }
    // Taken last, so the time spent loading the logo and the material is not deducted from the
    // first phase.
    gPhaseStart = gSplashStart = Now();
}
} // namespace

void SetHooks(const Hooks& hooks)
{
    s_Hooks = hooks;
}

void RegisterStateListener(StateListener listener)
{
    if (std::find(s_Listeners.begin(), s_Listeners.end(), listener) == s_Listeners.end())
        s_Listeners.push_back(listener);
}

void UnregisterStateListener(StateListener listener)
{
    s_Listeners.erase(std::remove(s_Listeners.begin(), s_Listeners.end(), listener), s_Listeners.end());
}

bool IsEnabled()
{
    const SplashScreenSettings* settings = Settings();
    return settings != nullptr && settings->m_ShowSplashScreen;
}

bool IsFinished()
{
    // Asking does not start the splash: before the first Advance the answer depends on the setting
    // alone. After that, asking also moves the sequence on, so it can end without another drawn
    // frame.
    if (gSplashState == kNotStarted)
        return !IsEnabled();
    Advance();
    // The frame's drawing runs the state even when disabled; a disabled splash never holds input back.
    return gSplashState == kDone || !IsEnabled();
}

bool IsFadingOutOrDone()
{
    // Relies on the state constants being numbered in the order they are played.
    return gSplashState > kShowingLogos;
}

void SetPaused(bool paused)
{
    const double now = Now();
    if (paused)
    {
        gPauseStart = now;
        gPaused = true;
    }
    else
    {
        // Shifts the phase start by the length of the pause: a logo paused after 1 second for 5
        // seconds still has the rest of its time left.
        if (gPaused)
            gPhaseStart += now - gPauseStart;
        gPaused = false;
    }
}

void SetState(int32_t state)
{
    if (state == gSplashState)
        return;
    // Stored before anyone is notified, so a listener that calls GetState sees the new value.
    gSplashState = state;
    // Iterates over a copy, because a listener may register or unregister during its call and that
    // would invalidate the iterators.
    const std::vector<StateListener> listeners = s_Listeners;
    for (StateListener l : listeners)
        l(state);
    // The engine-wide notification, which the performance report listens to.
    GetGlobalCallbacks().splashScreenStateChanged.Invoke(state);
}

void Advance()
{
    if (gPaused)
        return;
    if (gSplashState == kNotStarted)
    {
        Start();
        return;
    }
    if (gSplashState == kDone)
        return;
    const double now = Now();
    // Each call moves on by at most one step, so a long stall cannot skip several logos at once.
    if (now - gPhaseStart < gPhaseDuration)
        return;
    if (gSplashState == kShowingLogos)
    {
        ++gLogoIndex;
        // ShowLogo sets the new phase duration when there is a next logo; when there is none, the
        // fade's half second is set here.
        if (!ShowLogo(gLogoIndex))
        {
            SetState(kFadingOut);
            gPhaseDuration = 0.5;
        }
    }
    else if (gSplashState == kFadingOut)
        SetState(kDone);
    // Counts from the current time and not from the planned end, so a late frame does not shorten
    // the next phase.
    gPhaseStart = now;
}

void RenderFrame()
{
    // A disabled splash never starts: nothing is drawn over the first scene's frames.
    if (gSplashState == kDone || (gSplashState == kNotStarted && !IsEnabled()))
    {
        // Runs on the first call after the end; the pointer is cleared next, so later calls do not
        // unload the sprite again.
        if (gEngineLogo != nullptr && s_Hooks.unloadEngineLogo != nullptr)
            s_Hooks.unloadEngineLogo(gEngineLogo);
        gEngineLogo = nullptr;
        return;
    }
    Advance();
    // The argument is true until the fade begins. The state is read after Advance, so it already
    // reflects a change made in this frame.
    if (s_Hooks.drawFrame != nullptr)
        s_Hooks.drawFrame(gSplashState < kFadingOut);
}

// Writes the state directly, so listeners are not notified. Hooks and listeners stay registered.
void Reset()
{
    gSplashState = kNotStarted;
    gPhaseStart = gPhaseDuration = gSplashStart = 0;
    gSplashDuration = 0;
    gPaused = false;
    gPauseStart = 0;
    gLogoIndex = 0;
    gLogoTexture = 0;
    gLogoIsEngineLogo = false;
    gDrawEngineLogoBelow = false;
    gEngineLogo = nullptr;
    gEngineLogoTexture = 0;
    gHaveMaterial = false;
}

int32_t GetState()
{
    return gSplashState;
}
float GetSplashDuration()
{
    return gSplashDuration;
}
double GetPhaseDuration()
{
    return gPhaseDuration;
}
int32_t GetLogoIndex()
{
    return gLogoIndex;
}
bool IsDrawingEngineLogoBelow()
{
    return gDrawEngineLogoBelow;
}
bool HasDrawingMaterial()
{
    return gHaveMaterial;
}
int32_t GetCurrentLogoTexture()
{
    return gLogoTexture;
}

namespace
{
// Converts the three colour channels only; alpha is a blend factor and stays as it is.
void ToLinear(bool linear, float color[4])
{
    if (linear)
        for (int i = 0; i < 3; ++i)
            color[i] = SpriteGammaToLinear(color[i]);
}

// Where and when a logo appears: its area as x, y, width and height, the share of that area it may
// fill, and the time span that drives fade and zoom.
struct LogoPlacement
{
    float rect[4];
    float scale;
    double t0, t1;
    bool animated;
    bool bottomAligned;
};

void AddLogoQuad(const LogoPlacement& at, int32_t texture, const float uv[4], const float color[4], float aspect,
                 double now, bool linear, std::vector<Quad>& quads)
{
    if (texture == 0)
        return;
    const float fade = LogoFade(now, at.t0, at.t1);
    if (fade <= 0)
        return;
    // Grows towards full size, which it reaches at t1: with gLogoZoom at 1 and 2 seconds left the
    // factor is 1 / 1.1, about 0.91.
    const float zoom = at.animated ? float(1 / (1 + 0.05 * gLogoZoom * (at.t1 - now))) : 1.0f;
    const float boxWidth = zoom * at.scale * at.rect[2], boxHeight = zoom * at.scale * at.rect[3];
    const float a = aspect > 0 ? aspect : 1;
    Quad quad = {};
    quad.texture = texture;
    // Fits the logo into the box without distortion: a box of 1000x720 and an aspect of 2 give
    // min(1000, 1440) = 1000 by min(720, 500) = 500.
    quad.width = std::min(boxWidth, boxHeight * a);
    quad.height = std::min(boxHeight, boxWidth / a);
    quad.x = at.rect[0] + (at.rect[2] - quad.width) / 2;
    // Bottom alignment centres the quad in a box whose lower edge stays at rect[1] while it zooms;
    // otherwise it is centred in the whole area.
    quad.y = at.bottomAligned ? at.rect[1] + boxHeight / 2 - quad.height / 2 : at.rect[1] + (at.rect[3] - quad.height) / 2;
    quad.u = uv[0];
    quad.v = uv[1];
    quad.uWidth = uv[2];
    quad.vHeight = uv[3];
    std::copy(color, color + 4, quad.color);
    ToLinear(linear, quad.color);
    // Replaces the tint's own alpha, so the fade alone decides the opacity.
    quad.color[3] = fade;
    quads.push_back(quad);
}

void AddBackgroundQuad(const SplashScreenSettings* settings, float W, float H, double now, bool linear,
                       std::vector<Quad>& quads)
{
    Texture2D* landscape = settings != nullptr ? static_cast<Texture2D*>(settings->m_BackgroundLandscape) : nullptr;
    Texture2D* portrait = settings != nullptr ? static_cast<Texture2D*>(settings->m_BackgroundPortrait) : nullptr;
    // The portrait image needs both images and a screen taller than wide. Otherwise the landscape
    // image is used, or the plain colour if there is none.
    const bool usePortrait = landscape != nullptr && portrait != nullptr && W < H;
    Texture2D* image = usePortrait ? portrait : landscape;
    Quad quad = {};
    quad.width = W;
    quad.height = H;
    quad.uWidth = quad.vHeight = 1;
    if (image != nullptr)
        std::copy(kWhite, kWhite + 4, quad.color);
    else
    {
        const ColorRGBAf& c = settings != nullptr ? settings->m_BackgroundColor : ColorRGBAf(0, 0, 0, 1);
        const float rgb[3] = {c.r, c.g, c.b};
        AdjustBackgroundColor(rgb, settings != nullptr ? settings->m_LogoStyle : 0,
                              settings != nullptr ? settings->m_OverlayOpacity : 0, quad.color);
        ToLinear(linear, quad.color);
    }
    // Multiplies the alpha and leaves the colour alone, so image and plain colour fade out in the
    // same way.
    if (gSplashState == kFadingOut && !gPaused)
        quad.color[3] *= FadeOutAlpha(now - gPhaseStart);
    if (image != nullptr)
    {
        const SplashScreenSettings::Rect& uvs =
            usePortrait ? settings->GetBackgroundPortraitUvs() : settings->GetBackgroundLandscapeUvs();
        const float aspect =
            usePortrait ? settings->GetBackgroundPortraitAspect() : settings->GetBackgroundLandscapeAspect();
        // Cropped to the screen's shape, then zoomed, both about the centre.
        float uWidth = uvs.width, vHeight = uvs.height;
        // Cuts off what would stretch the image. A 1600x800 screen and an aspect of 1 keep half
        // the height; a 1200x800 screen and an aspect of 2 keep 1200 / 1600 = 0.75 of the width.
        if (W > aspect * H)
            vHeight *= aspect * H / W;
        else if (aspect > 0 && H > 0)
            uWidth *= W / (aspect * H);
        const double D = gSplashDuration;
        // Starts at 1 and shrinks the visible part, so the image seems to come closer: with
        // gBackgroundZoom at 1 and D = 4 it ends at 1 / 1.2, about 0.83. D is at least 2 once
        // Start has run.
        const float zoom = float((0.05 * gBackgroundZoom * (D - (now - gSplashStart)) + 1) /
                                 (0.05 * gBackgroundZoom * D + 1));
        uWidth *= zoom;
        vHeight *= zoom;
        quad.texture = image->GetInstanceID();
        quad.u = uvs.x + (uvs.width - uWidth) / 2;
        quad.v = uvs.y + (uvs.height - vHeight) / 2;
        quad.uWidth = uWidth;
        quad.vHeight = vHeight;
    }
    quads.push_back(quad);
}
} // namespace

void CollectFrameQuads(float W, float H, bool linear, std::vector<Quad>& quads)
{
    quads.clear();
    if (gSplashState == kNotStarted || gSplashState == kDone)
        return;
    const SplashScreenSettings* settings = Settings();
    const double now = Now();
    // Added first, so that the logos after it in the list are drawn on top.
    AddBackgroundQuad(settings, W, H, now, linear, quads);
    // During the fade-out just the background remains.
    if (gSplashState != kShowingLogos)
        return;
    const float m = std::min(W, H);
    // A centred area halfway between the full screen and its largest square: 1600x900 gives m =
    // 900, X = 175, Y = 0, AW = 1250 and AH = 900.
    const float X = (W - m) / 4, Y = (H - m) / 4, AW = (W + m) / 2, AH = (H + m) / 2;
    const double phaseEnd = gPhaseStart + gPhaseDuration;
    if (gDrawEngineLogoBelow)
    {
        const LogoPlacement current = {{X, H / 2, AW, H / 2}, 0.8f, gPhaseStart, phaseEnd, true, true};
        AddLogoQuad(current, gLogoTexture, gLogoUV, gLogoColor, gLogoAspect, now, linear, quads);
        // Timed by the whole splash and not by the phase, so the engine logo stays steady while
        // the logos above it change. Its height is 0.21 of the shorter screen side, centred at Y +
        // 0.275 * AH.
        const LogoPlacement engine = {{X, Y + 0.15f * AH + AH / 8 - 0.105f * m, AW, 0.21f * m},
                                      1.0f,
                                      gSplashStart,
                                      gSplashStart + gSplashDuration,
                                      false,
                                      false};
        AddLogoQuad(engine, gEngineLogoTexture, gEngineLogoUV, EngineLogoColor(settings), gEngineLogoAspect, now,
                    linear, quads);
        return;
    }
    // The engine logo keeps the same 0.21 height when it is alone, centred in the area; another
    // logo may fill up to 0.8 of the area.
    const LogoPlacement alone = gLogoIsEngineLogo
                                    ? LogoPlacement{{X, Y + AH / 2 - 0.105f * m, AW, 0.21f * m}, 1.0f, gPhaseStart,
                                                    phaseEnd, true, false}
                                    : LogoPlacement{{X, Y, AW, AH}, 0.8f, gPhaseStart, phaseEnd, true, false};
    AddLogoQuad(alone, gLogoTexture, gLogoUV, gLogoColor, gLogoAspect, now, linear, quads);
}

void GetClearColor(bool linear, float out[4])
{
    const SplashScreenSettings* settings = Settings();
    const ColorRGBAf& c = settings != nullptr ? settings->m_BackgroundColor : ColorRGBAf(0, 0, 0, 1);
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
    out[3] = 1;
    ToLinear(linear, out);
}

// Pulls the background away from the logo's tint for contrast: style 1 darkens bright colours,
// style 0 lightens dark ones, and other styles leave the colour alone. A negative opacity counts
// as 0, which changes nothing.
void AdjustBackgroundColor(const float rgb[3], int32_t logoStyle, float overlayOpacity, float out[4])
{
    const float p = overlayOpacity < 0 ? 0 : overlayOpacity;
    out[0] = rgb[0];
    out[1] = rgb[1];
    out[2] = rgb[2];
    out[3] = 1;
    if (logoStyle == 1)
    {
        const float m = std::max(rgb[0], std::max(rgb[1], rgb[2]));
        if (m > 0.5f)
        {
            // At full opacity the brightest channel lands on 0.5: for 0.8, k = 1 - 0.625 = 0.375
            // and 0.8 * 0.625 = 0.5. Scaling all channels alike keeps the hue.
            const float k = (1 - 0.5f / m) * p;
            for (int i = 0; i < 3; ++i)
                out[i] = rgb[i] * (1 - k);
        }
    }
    else if (logoStyle == 0)
    {
        const float m = std::min(rgb[0], std::min(rgb[1], rgb[2]));
        if (m < 0.5f)
        {
            // The mirror case blends towards white until the darkest channel reaches 0.5: for 0.2,
            // k = 0.375 and 0.375 + 0.2 * 0.625 = 0.5.
            const float k = (1 - 0.5f / (1 - m)) * p;
            for (int i = 0; i < 3; ++i)
                out[i] = k + rgb[i] * (1 - k);
        }
    }
}

float LogoFade(double now, double t0, double t1)
{
    // Rises over the first 0.8 seconds and falls over the last 0.8. In a 2-second phase the value
    // is 0.5 at 0.4 s and 1 from 0.8 s to 1.2 s; outside the phase it is 0.
    const double f = std::min(t1 - now, now - t0) / 0.8;
    return float(std::min(1.0, std::max(0.0, f)));
}

float FadeOutAlpha(double secondsIntoFade)
{
    // Maps the half second to 0..1 and eases both ends with a smoothstep curve: 0.125 s gives w =
    // 0.25 and an alpha of about 0.84, 0.25 s gives exactly 0.5.
    const double w = std::min(1.0, std::max(0.0, std::min(secondsIntoFade, 0.5) * 2));
    return float(1 - (3 * w * w - 2 * w * w * w));
}
} // namespace PlayerSplashScreen
