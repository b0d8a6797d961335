/*
 * Tests the timing and layout of the splash screen with a clock, settings, engine logo and
 * material maker that are hooks over variables in this file. A test fills m_Settings, moves s_Now
 * and calls RenderFrame to advance the state, then reads the state or the quads that
 * CollectFrameQuads computes. The fixture starts the clock at 100 and the first RenderFrame starts
 * the splash, so 100.4 means 0.4 s in. States appear as numbers: 1 shows logos, 2 fades out, 3 is
 * done.
 */
#include <vector>
#include "Runtime/BaseClasses/SplashScreenSettings.h"
#include "Runtime/Graphics/SplashScreen.h"
#include "Runtime/Utilities/GlobalCallbacks.h"
#include "Tests/Runtime/Graphics/Sprite/SpriteTestSupport.h"

namespace
{
double s_Now = 0;
SplashScreenSettings* s_Settings = nullptr;
std::vector<int32_t> s_States;
int s_MaterialsMade = 0;

double FakeNow()
{
    return s_Now;
}
const SplashScreenSettings* FakeSettings()
{
    return s_Settings;
}
Sprite* s_EngineLogo = nullptr;
Sprite* EngineLogo()
{
    return s_EngineLogo;
}
// Makes nothing and counts the calls. Returning true is enough for HasDrawingMaterial to answer
// true.
bool MakeMaterial()
{
    ++s_MaterialsMade;
    return true;
}
void RecordState(int32_t state)
{
    s_States.push_back(state);
}
// Kept apart from s_States: this list is filled from the engine-wide notification, the other from
// the splash screen's own listener.
std::vector<int32_t> s_Raised;
void RecordRaised(int32_t state)
{
    s_Raised.push_back(state);
}
} // namespace

class SplashScreenTest : public SpriteTest
{
protected:
    void SetUp() override
    {
        SpriteTest::SetUp();
        m_Settings.ResetToDefaults();
        m_Settings.m_ShowSplashScreen = true;
        m_Settings.m_ShowSplashLogo = false;
        // No zoom unless a test asks for one.
        m_Settings.m_Animation = 0;
        s_Settings = &m_Settings;
        s_Now = 100;
        s_States.clear();
        s_MaterialsMade = 0;
        s_EngineLogo = nullptr;
        // The splash screen is used through static calls, so its state outlasts a test and is
        // reset here before the hooks and the listener go in.
        PlayerSplashScreen::Reset();
        PlayerSplashScreen::SetHooks(
            PlayerSplashScreen::Hooks{&FakeNow, &FakeSettings, &EngineLogo, nullptr, &MakeMaterial, nullptr});
        PlayerSplashScreen::RegisterStateListener(&RecordState);
    }
    void TearDown() override
    {
        PlayerSplashScreen::UnregisterStateListener(&RecordState);
        // The settings hook returns a pointer into this fixture, so the hooks are cleared before
        // the fixture goes away.
        PlayerSplashScreen::SetHooks(PlayerSplashScreen::Hooks{});
        PlayerSplashScreen::Reset();
        SpriteTest::TearDown();
    }

    // rect is the part of the texture that the sprite covers, and it decides the texture
    // coordinates expected of the quad: 64 x 16 out of 128 x 32 gives 0.5 x 0.5.
    Sprite& NewLogo(int32_t textureWidth, int32_t textureHeight, const Rectf& rect)
    {
        Texture2D& texture = AlphaTexture(textureWidth, textureHeight, [](int32_t, int32_t) { return true; });
        Sprite& sprite = NewObject<Sprite>();
        sprite.Initialize(&texture, rect, Vector2f(0.5f, 0.5f), 0, kSpriteMeshTypeFullRect, Vector4f(0, 0, 0, 0),
                          false, 100, -1, nullptr, nullptr, false);
        return sprite;
    }
    // The duration is in seconds, and logos are shown in the order they are added.
    void AddLogo(float duration)
    {
        Sprite& sprite = NewLogo(4, 4, Rectf{0, 0, 4, 4});
        m_Settings.m_Logos.push_back(SplashScreenSettings::SplashScreenLogo{PPtr<Sprite>(&sprite), duration});
    }
    // The engine logo: a 64 x 16 sprite (aspect 4) over the lower-left quarter of its texture.
    void UseEngineLogo()
    {
        s_EngineLogo = &NewLogo(128, 32, Rectf{0, 0, 64, 16});
        m_Settings.m_ShowSplashLogo = true;
    }
    // RenderFrame comes first because it moves the state on to s_Now; the quads collected after it
    // belong to that moment. The width and height given here reach the quad layout alone.
    static std::vector<PlayerSplashScreen::Quad> Frame(float width, float height, bool linear = false)
    {
        PlayerSplashScreen::RenderFrame();
        std::vector<PlayerSplashScreen::Quad> quads;
        PlayerSplashScreen::CollectFrameQuads(width, height, linear, quads);
        return quads;
    }
    static void ExpectQuad(const PlayerSplashScreen::Quad& quad, const float rect[4], const float uv[4],
                           const float color[4])
    {
        const float got[12] = {quad.x, quad.y, quad.width, quad.height, quad.u, quad.v, quad.uWidth, quad.vHeight,
                               quad.color[0], quad.color[1], quad.color[2], quad.color[3]};
        // Values 0 to 3 are compared with rect, 4 to 7 with uv and 8 to 11 with color, so the
        // index in a failure message tells which part is off.
        for (int i = 0; i < 12; ++i)
            EXPECT_NEAR(i < 4 ? rect[i] : i < 8 ? uv[i - 4] : color[i - 8], got[i], 1e-4f) << "value " << i;
    }

    SplashScreenSettings m_Settings{nullptr};
};

TEST_F(SplashScreenTest, LogosOfOneAndThreeSecondsRunFiveSecondsThenFade)
{
    AddLogo(1);
    AddLogo(3);
    EXPECT_FALSE(PlayerSplashScreen::IsFinished());
    PlayerSplashScreen::RenderFrame();
    // The one-second logo is held for two seconds, so the total is 2 + 3 = 5 and not 4.
    EXPECT_FLOAT_EQ(5.0f, PlayerSplashScreen::GetSplashDuration());
    EXPECT_DOUBLE_EQ(2.0, PlayerSplashScreen::GetPhaseDuration());
    struct Step
    {
        double time;
        int32_t state;
        int32_t logo;
    };
    // A boundary belongs to what follows it. At 102.0 the second logo is up, at 105.0 the fade
    // begins with the logo index at 2, one past the last logo, and at 105.5, half a second later,
    // the splash is done.
    const Step steps[] = {{101.9, 1, 0}, {102.0, 1, 1}, {104.9, 1, 1}, {105.0, 2, 2}, {105.4, 2, 2}, {105.5, 3, 2}};
    for (const Step& s : steps)
    {
        s_Now = s.time;
        PlayerSplashScreen::RenderFrame();
        EXPECT_EQ(s.state, PlayerSplashScreen::GetState()) << s.time;
        EXPECT_EQ(s.logo, PlayerSplashScreen::GetLogoIndex()) << s.time;
    }
    EXPECT_TRUE(PlayerSplashScreen::IsFinished());
    EXPECT_EQ((std::vector<int32_t>{1, 2, 3}), s_States);
}

// The engine-wide notification follows each change of state, once, as the performance report expects.
TEST_F(SplashScreenTest, EachNewStateIsRaisedOnTheEngineNotification)
{
    AddLogo(1);
    // SetUp clears s_States but not this list.
    s_Raised.clear();
    GetGlobalCallbacks().splashScreenStateChanged.Register(&RecordRaised);
    // The steps are far longer than a phase, yet the states still have to be raised in order with
    // none left out.
    for (const double time : {100.0, 200.0, 300.0, 400.0})
    {
        s_Now = time;
        PlayerSplashScreen::RenderFrame();
    }
    // Setting the state that already holds raises nothing, so the list keeps a single 3 at its
    // end.
    PlayerSplashScreen::SetState(PlayerSplashScreen::kDone);
    GetGlobalCallbacks().splashScreenStateChanged.Unregister(&RecordRaised);
    EXPECT_EQ(PlayerSplashScreen::kDone, PlayerSplashScreen::GetState());
    EXPECT_EQ((std::vector<int32_t>{1, 2, 3}), s_Raised);
}

TEST_F(SplashScreenTest, PausingHoldsThePhaseClock)
{
    AddLogo(2);
    PlayerSplashScreen::RenderFrame();
    // One of the logo's two seconds is used up when the clock is held at 101. Resuming at 110
    // leaves nine seconds out of the count, so the end of the logo moves from 102 to 111: it still
    // shows at 110.9 and is over at 111.
    s_Now = 101;
    PlayerSplashScreen::SetPaused(true);
    s_Now = 110;
    PlayerSplashScreen::RenderFrame();
    EXPECT_EQ(0, PlayerSplashScreen::GetLogoIndex());
    PlayerSplashScreen::SetPaused(false);
    s_Now = 110.9;
    PlayerSplashScreen::RenderFrame();
    EXPECT_EQ(PlayerSplashScreen::kShowingLogos, PlayerSplashScreen::GetState());
    s_Now = 111;
    PlayerSplashScreen::RenderFrame();
    EXPECT_TRUE(PlayerSplashScreen::IsFadingOutOrDone());
}

TEST_F(SplashScreenTest, MaterialIsMadeWithoutTheEngineLogo)
{
    AddLogo(2);
    PlayerSplashScreen::RenderFrame();
    // The fixture turns the engine logo off, so the configured logo alone is enough to have the
    // material made.
    EXPECT_EQ(1, s_MaterialsMade);
    EXPECT_TRUE(PlayerSplashScreen::HasDrawingMaterial());
    EXPECT_NE(0, PlayerSplashScreen::GetCurrentLogoTexture());
}

TEST_F(SplashScreenTest, DisabledSplashIsFinishedBeforeItStarts)
{
    m_Settings.m_ShowSplashScreen = false;
    // No frame has run yet: the setting alone makes the splash finished while the state is still
    // kNotStarted. Being finished is therefore not the same as being in state kDone.
    EXPECT_TRUE(PlayerSplashScreen::IsFinished());
    EXPECT_EQ(PlayerSplashScreen::kNotStarted, PlayerSplashScreen::GetState());
    EXPECT_TRUE(s_States.empty());
}

TEST_F(SplashScreenTest, DisabledSplashDrawsNothingAndNeverStarts)
{
    m_Settings.m_ShowSplashScreen = false;
    for (int frame = 0; frame < 3; ++frame)
    {
        EXPECT_TRUE(Frame(800, 600).empty());
        // Moving the clock on shows that passing time does not start the splash either.
        s_Now += 1;
    }
    EXPECT_EQ(PlayerSplashScreen::kNotStarted, PlayerSplashScreen::GetState());
    EXPECT_TRUE(s_States.empty());
    EXPECT_EQ(0, s_MaterialsMade);
}

TEST_F(SplashScreenTest, OverlayOpacityDarkensALightBackgroundForLightLogos)
{
    const float grey[3] = {0.9f, 0.9f, 0.9f};
    float out[4];
    // The second argument is the logo style, 1 for light logos and 0 for dark ones, and the third
    // is the overlay opacity. At full opacity the light style brings 0.9 down to 0.5.
    PlayerSplashScreen::AdjustBackgroundColor(grey, 1, 1, out);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(0.5f, out[i], 1e-6f) << i;
    EXPECT_FLOAT_EQ(1, out[3]);
    // A dark logo on the same light background keeps it.
    PlayerSplashScreen::AdjustBackgroundColor(grey, 0, 1, out);
    EXPECT_FLOAT_EQ(0.9f, out[0]);
}

TEST_F(SplashScreenTest, LogoFadesInAndOutOverEightTenthsOfASecond)
{
    // The logo's time runs from 10 to 12 with a ramp of 0.8 s at each end: 10.4 gives 0.4 / 0.8 =
    // 0.5, and 11.6 gives (12 - 11.6) / 0.8 = 0.5. From 10.8 to 11.2 it is fully visible.
    const struct
    {
        double now;
        float fade;
    } cases[] = {{10.0, 0}, {10.4, 0.5f}, {10.8, 1}, {11.2, 1}, {11.6, 0.5f}, {12.0, 0}};
    for (const auto& c : cases)
        EXPECT_NEAR(c.fade, PlayerSplashScreen::LogoFade(c.now, 10, 12), 1e-5f) << c.now;
    // The argument is the time since the fade began, and the fade lasts half a second: 0.25 s
    // gives 1 - 0.25 / 0.5 = 0.5.
    EXPECT_FLOAT_EQ(1, PlayerSplashScreen::FadeOutAlpha(0));
    EXPECT_FLOAT_EQ(0.5f, PlayerSplashScreen::FadeOutAlpha(0.25));
    EXPECT_FLOAT_EQ(0, PlayerSplashScreen::FadeOutAlpha(0.5));
}

// On an 800 x 600 screen (logo area x 50, width 700, height 600) 0.4 s into the first phase: the
// configured logo in the upper half, bottom-aligned at 0.8 of its box; the engine logo in its strip
// below, black for the light style, fading over the whole splash. Both are half faded in.
TEST_F(SplashScreenTest, TheEngineLogoSitsBelowAConfiguredLogo)
{
    AddLogo(2);
    UseEngineLogo();
    m_Settings.m_LogoStyle = 0;
    m_Settings.m_OverlayOpacity = 0;
    m_Settings.m_BackgroundColor = ColorRGBAf(0.2f, 0.4f, 0.6f, 1);
    // This frame starts the phase at 100, so the one at 100.4 has a fade of 0.4 / 0.8 = 0.5.
    PlayerSplashScreen::RenderFrame();
    s_Now = 100.4;
    const std::vector<PlayerSplashScreen::Quad> quads = Frame(800, 600);
    ASSERT_EQ(3u, quads.size());
    const float screen[4] = {0, 0, 800, 600}, whole[4] = {0, 0, 1, 1}, background[4] = {0.2f, 0.4f, 0.6f, 1};
    EXPECT_EQ(0, quads[0].texture);
    ExpectQuad(quads[0], screen, whole, background);

    // The upper half is 300 high, so the square logo is 300 x 0.8 = 240. The area's centre is 50 +
    // 700 / 2 = 400, which puts the left edge at 400 - 120 = 280, and bottom-aligned in the upper
    // half means y = 300.
    const float logo[4] = {280, 300, 240, 240}, white[4] = {1, 1, 1, 0.5f};
    EXPECT_EQ(m_Settings.m_Logos[0].logo->GetRenderData().texture.GetInstanceID(), quads[1].texture);
    ExpectQuad(quads[1], logo, whole, white);

    // The strip starts at 0.15 x 600 + 600 / 8 - 0.105 x 600 = 102 and is 126 high; aspect 4 gives 504.
    const float engine[4] = {148, 102, 504, 126}, quarter[4] = {0, 0, 0.5f, 0.5f}, black[4] = {0, 0, 0, 0.5f};
    EXPECT_EQ(s_EngineLogo->GetRenderData().texture.GetInstanceID(), quads[2].texture);
    // The left edge is 400 - 504 / 2 = 148.
    ExpectQuad(quads[2], engine, quarter, black);
}

// Without configured logos the engine logo shows alone, in the dark style's white, in the strip at
// the middle of the area; once its two seconds are over only the fading background is left.
TEST_F(SplashScreenTest, TheEngineLogoAloneTakesTheMiddleStripThenTheBackgroundFades)
{
    UseEngineLogo();
    m_Settings.m_LogoStyle = 1;
    PlayerSplashScreen::RenderFrame();
    s_Now = 101;
    std::vector<PlayerSplashScreen::Quad> quads = Frame(800, 600);
    ASSERT_EQ(2u, quads.size());
    // The strip is 126 high and centred in 600, so it starts at (600 - 126) / 2 = 237. One second
    // in, the logo has finished fading in and has not begun to fade out.
    const float strip[4] = {148, 237, 504, 126}, quarter[4] = {0, 0, 0.5f, 0.5f}, white[4] = {1, 1, 1, 1};
    ExpectQuad(quads[1], strip, quarter, white);

    s_Now = 102;
    // The frame at 102 moves the state on to the fade. At 102.25 half of the half second is gone,
    // which leaves an alpha of 0.5.
    Frame(800, 600);
    s_Now = 102.25;
    quads = Frame(800, 600);
    ASSERT_EQ(1u, quads.size());
    EXPECT_EQ(PlayerSplashScreen::kFadingOut, PlayerSplashScreen::GetState());
    EXPECT_NEAR(0.5f, quads[0].color[3], 1e-5f);
}

// The background image is the landscape one, the portrait one on a portrait screen when both exist,
// none without a landscape image; its texture rectangle is cropped to the screen's shape.
TEST_F(SplashScreenTest, TheBackgroundImageFollowsTheScreensShape)
{
    AddLogo(2);
    Texture2D& landscape = AlphaTexture(4, 2, [](int32_t, int32_t) { return true; });
    Texture2D& portrait = AlphaTexture(2, 4, [](int32_t, int32_t) { return true; });
    m_Settings.m_BackgroundLandscapeAspect = 2;
    m_Settings.m_BackgroundPortraitAspect = 0.5f;
    m_Settings.m_BackgroundLandscapeUvs = SplashScreenSettings::Rect{0, 0, 1, 1};
    m_Settings.m_BackgroundPortraitUvs = SplashScreenSettings::Rect{0, 0, 1, 1};
    // The crop keeps the image's proportions and is centred. An 800 x 600 screen has aspect 4/3,
    // so an image of aspect 2 shows (4/3) / 2 = 2/3 of its width with 1/6 cut from each side. A
    // 600 x 800 screen has aspect 0.75, so an image of aspect 0.5 shows 0.5 / 0.75 = 2/3 of its
    // height.
    const struct
    {
        bool withLandscape;
        bool withPortrait;
        float width, height;
        const Texture2D* image;
        float uv[4];
    } cases[] = {
        {true, false, 800, 600, &landscape, {1 / 6.0f, 0, 2 / 3.0f, 1}},
        {true, true, 800, 600, &landscape, {1 / 6.0f, 0, 2 / 3.0f, 1}},
        {true, true, 600, 800, &portrait, {0, 1 / 6.0f, 1, 2 / 3.0f}},
        {false, true, 600, 800, nullptr, {0, 0, 1, 1}},
    };
    // One frame starts the splash. Each case then collects quads for its own screen size at the
    // same moment.
    PlayerSplashScreen::RenderFrame();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.withLandscape << c.withPortrait << " " << c.width);
        m_Settings.m_BackgroundLandscape = c.withLandscape ? PPtr<Texture2D>(&landscape) : PPtr<Texture2D>();
        m_Settings.m_BackgroundPortrait = c.withPortrait ? PPtr<Texture2D>(&portrait) : PPtr<Texture2D>();
        std::vector<PlayerSplashScreen::Quad> quads;
        PlayerSplashScreen::CollectFrameQuads(c.width, c.height, false, quads);
        ASSERT_FALSE(quads.empty());
        EXPECT_EQ(c.image != nullptr ? c.image->GetInstanceID() : 0, quads[0].texture);
        const float screen[4] = {0, 0, c.width, c.height};
        const float white[4] = {1, 1, 1, 1};
        // Without an image the quad carries the background colour and not white, so that case is
        // checked by its texture of 0 alone.
        if (c.image != nullptr)
            ExpectQuad(quads[0], screen, c.uv, white);
    }
}

// In the linear colour space the background colour and the clear colour are converted from sRGB.
TEST_F(SplashScreenTest, LinearColoursAreConvertedFromSrgb)
{
    AddLogo(2);
    // With no overlay the background colour reaches the conversion unchanged.
    m_Settings.m_OverlayOpacity = 0;
    m_Settings.m_BackgroundColor = ColorRGBAf(0.5f, 0.04f, 1, 1);
    const std::vector<PlayerSplashScreen::Quad> quads = Frame(800, 600, true);
    ASSERT_FALSE(quads.empty());
    // The three values cover both parts of the sRGB curve. 0.5 is on the power part, ((0.5 +
    // 0.055) / 1.055)^2.4 = 0.214041; 0.04 is below the 0.04045 limit and is divided by 12.92; 1
    // stays 1.
    const float expected[3] = {0.214041f, 0.04f / 12.92f, 1};
    float clear[4];
    PlayerSplashScreen::GetClearColor(true, clear);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_NEAR(expected[i], quads[0].color[i], 1e-5f) << i;
        EXPECT_NEAR(expected[i], clear[i], 1e-5f) << i;
    }
}

// The fixed zoom (background 0.2, logo 0.6) one second before the end of a two-second logo: the logo's
// box is 1 / (1 + 0.05 x 0.6) of its rest size, the background's texture rectangle (1.01 / 1.02) of it.
TEST_F(SplashScreenTest, TheFixedZoomShrinksLogoAndBackgroundTowardsTheirRestSize)
{
    AddLogo(2);
    m_Settings.m_Animation = 1;
    Texture2D& landscape = AlphaTexture(4, 3, [](int32_t, int32_t) { return true; });
    m_Settings.m_BackgroundLandscape = PPtr<Texture2D>(&landscape);
    // The same aspect as the 800 x 600 screen, so nothing is cropped and the zoom alone changes
    // the texture rectangle.
    m_Settings.m_BackgroundLandscapeAspect = 4 / 3.0f;
    PlayerSplashScreen::RenderFrame();
    s_Now = 101;
    const std::vector<PlayerSplashScreen::Quad> quads = Frame(800, 600);
    ASSERT_EQ(2u, quads.size());
    // The background's zoom is 1 + 0.05 x 0.2 x seconds: 1.01 for one second over 1.02 for the
    // full two. The logo's rest size is 600 x 0.8 = 480, divided by 1 + 0.05 x 0.6 = 1.03, which
    // is about 466.
    const float b = 1.01f / 1.02f, side = 480 / 1.03f;
    const float screen[4] = {0, 0, 800, 600}, zoomed[4] = {(1 - b) / 2, (1 - b) / 2, b, b}, white[4] = {1, 1, 1, 1};
    ExpectQuad(quads[0], screen, zoomed, white);
    const float logo[4] = {400 - side / 2, 300 - side / 2, side, side}, whole[4] = {0, 0, 1, 1};
    ExpectQuad(quads[1], logo, whole, white);
}
