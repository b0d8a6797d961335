#include "Runtime/Graphics/SplashScreen.h"
#include <algorithm>
#include <vector>
#include "Runtime/BaseClasses/SplashScreenSettings.h"
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Input/TimeSinceStartup.h"
#include "Runtime/Misc/PlayerSettings.h"

namespace PlayerSplashScreen
{
namespace
{
Hooks s_Hooks = {};
std::vector<StateListener> s_Listeners;

int32_t gSplashState = kNotStarted;
double gPhaseStart = 0, gPhaseDuration = 0, gSplashStart = 0;
float gSplashDuration = 0;
bool gPaused = false;
double gPauseStart = 0;
int32_t gLogoIndex = 0;
int32_t gLogoTexture = 0;
float gLogoAspect = 1;
float gLogoUV[4] = {0, 0, 1, 1};
float gLogoColor[4] = {1, 1, 1, 1};
bool gDrawEngineLogoBelow = false;
Sprite* gEngineLogo = nullptr;
float gEngineLogoAspect = 1;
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

void SpriteUVs(const Sprite& sprite, Texture2D& texture, float out[4])
{
    const Rectf& r = sprite.GetRenderData().textureRect;
    const float w = float(texture.GetDataWidth()), h = float(texture.GetDataHeight());
    out[0] = w > 0 ? r.x / w : 0;
    out[1] = h > 0 ? r.y / h : 0;
    out[2] = w > 0 ? r.width / w : 1;
    out[3] = h > 0 ? r.height / h : 1;
}

// False when there is no logo i.
bool ShowLogo(int32_t i)
{
    const SplashScreenSettings* settings = Settings();
    if (settings == nullptr || i < 0 || size_t(i) >= settings->m_Logos.size())
    {
        gLogoTexture = 0;
        return false;
    }
    const SplashScreenSettings::SplashScreenLogo& logo = settings->m_Logos[size_t(i)];
    gPhaseDuration = std::max(logo.duration, 2.0f);
    gLogoTexture = 0;
    Sprite* sprite = logo.logo;
    const float white[4] = {1, 1, 1, 1}, black[4] = {0, 0, 0, 1};
    if (sprite != nullptr && sprite == gEngineLogo)
    {
        Texture2D* texture = sprite->GetRenderData().texture;
        gLogoTexture = texture != nullptr ? texture->GetInstanceID() : 0;
        gLogoAspect = gEngineLogoAspect;
        std::copy(settings->m_LogoStyle == 1 ? white : black, (settings->m_LogoStyle == 1 ? white : black) + 4,
                  gLogoColor);
        if (texture != nullptr)
            SpriteUVs(*sprite, *texture, gLogoUV);
    }
    else if (sprite != nullptr)
    {
        Texture2D* texture = sprite->GetRenderData().texture;
        if (texture != nullptr)
        {
            gLogoTexture = texture->GetInstanceID();
            const Rectf& rect = sprite->GetRect();
            gLogoAspect = rect.height > 0 ? rect.width / rect.height : 1;
            std::copy(white, white + 4, gLogoColor);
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
    gEngineLogo = s_Hooks.loadEngineLogo != nullptr ? s_Hooks.loadEngineLogo() : nullptr;
    if (gEngineLogo != nullptr)
    {
        const Rectf& r = gEngineLogo->GetRect();
        gEngineLogoAspect = r.height > 0 ? r.width / r.height : 1;
    }
    float total = 0;
    bool engineLogoListed = false;
    if (settings != nullptr)
        for (const SplashScreenSettings::SplashScreenLogo& logo : settings->m_Logos)
        {
            total += std::max(logo.duration, 2.0f);
            engineLogoListed = engineLogoListed || (gEngineLogo != nullptr && logo.logo.GetInstanceID() != 0 &&
                                                    logo.logo.GetInstanceID() == gEngineLogo->GetInstanceID());
        }
    gSplashDuration = std::max(total, 2.0f);
    const bool showEngineLogo = settings != nullptr && settings->m_ShowSplashLogo;
    gDrawEngineLogoBelow = showEngineLogo && gEngineLogo != nullptr && !engineLogoListed;
    gLogoIndex = 0;
    if (!ShowLogo(0) && showEngineLogo)
    {
        gDrawEngineLogoBelow = false;
        gPhaseDuration = 2;
        Texture2D* texture = gEngineLogo != nullptr ? static_cast<Texture2D*>(gEngineLogo->GetRenderData().texture) : nullptr;
        gLogoTexture = texture != nullptr ? texture->GetInstanceID() : 0;
        gLogoAspect = gEngineLogoAspect;
    }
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
    if (gSplashState == kNotStarted)
        return !IsEnabled();
    Advance();
    return gSplashState == kDone;
}

bool IsFadingOutOrDone()
{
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
        if (gPaused)
            gPhaseStart += now - gPauseStart;
        gPaused = false;
    }
}

void SetState(int32_t state)
{
    if (state == gSplashState)
        return;
    gSplashState = state;
    const std::vector<StateListener> listeners = s_Listeners;
    for (StateListener l : listeners)
        l(state);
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
    if (now - gPhaseStart < gPhaseDuration)
        return;
    if (gSplashState == kShowingLogos)
    {
        ++gLogoIndex;
        if (!ShowLogo(gLogoIndex))
        {
            SetState(kFadingOut);
            gPhaseDuration = 0.5;
        }
    }
    else if (gSplashState == kFadingOut)
        SetState(kDone);
    gPhaseStart = now;
}

void RenderFrame()
{
    if (gSplashState == kDone)
    {
        if (gEngineLogo != nullptr && s_Hooks.unloadEngineLogo != nullptr)
            s_Hooks.unloadEngineLogo(gEngineLogo);
        gEngineLogo = nullptr;
        return;
    }
    Advance();
    if (s_Hooks.drawFrame != nullptr)
        s_Hooks.drawFrame(gSplashState < kFadingOut);
}

void Reset()
{
    gSplashState = kNotStarted;
    gPhaseStart = gPhaseDuration = gSplashStart = 0;
    gSplashDuration = 0;
    gPaused = false;
    gPauseStart = 0;
    gLogoIndex = 0;
    gLogoTexture = 0;
    gDrawEngineLogoBelow = false;
    gEngineLogo = nullptr;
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
            const float k = (1 - 0.5f / (1 - m)) * p;
            for (int i = 0; i < 3; ++i)
                out[i] = k + rgb[i] * (1 - k);
        }
    }
}

float LogoFade(double now, double t0, double t1)
{
    const double f = std::min(t1 - now, now - t0) / 0.8;
    return float(std::min(1.0, std::max(0.0, f)));
}

float FadeOutAlpha(double secondsIntoFade)
{
    const double w = std::min(1.0, std::max(0.0, std::min(secondsIntoFade, 0.5) * 2));
    return float(1 - (3 * w * w - 2 * w * w * w));
}
} // namespace PlayerSplashScreen
