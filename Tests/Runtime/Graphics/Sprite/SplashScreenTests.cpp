#include <vector>
#include "Runtime/BaseClasses/SplashScreenSettings.h"
#include "Runtime/Graphics/SplashScreen.h"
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
Sprite* NoEngineLogo()
{
    return nullptr;
}
bool MakeMaterial()
{
    ++s_MaterialsMade;
    return true;
}
void RecordState(int32_t state)
{
    s_States.push_back(state);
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
        s_Settings = &m_Settings;
        s_Now = 100;
        s_States.clear();
        s_MaterialsMade = 0;
        PlayerSplashScreen::Reset();
        PlayerSplashScreen::SetHooks(
            PlayerSplashScreen::Hooks{&FakeNow, &FakeSettings, &NoEngineLogo, nullptr, &MakeMaterial, nullptr});
        PlayerSplashScreen::RegisterStateListener(&RecordState);
    }
    void TearDown() override
    {
        PlayerSplashScreen::UnregisterStateListener(&RecordState);
        PlayerSplashScreen::SetHooks(PlayerSplashScreen::Hooks{});
        PlayerSplashScreen::Reset();
        SpriteTest::TearDown();
    }

    void AddLogo(float duration)
    {
        Texture2D& texture = AlphaTexture(4, 4, [](int32_t, int32_t) { return true; });
        Sprite& sprite = NewObject<Sprite>();
        sprite.Initialize(&texture, Rectf{0, 0, 4, 4}, Vector2f(0.5f, 0.5f), 0, kSpriteMeshTypeFullRect,
                          Vector4f(0, 0, 0, 0), false, 100, -1, nullptr, nullptr, false);
        m_Settings.m_Logos.push_back(SplashScreenSettings::SplashScreenLogo{PPtr<Sprite>(&sprite), duration});
    }

    SplashScreenSettings m_Settings{nullptr};
};

TEST_F(SplashScreenTest, LogosOfOneAndThreeSecondsRunFiveSecondsThenFade)
{
    AddLogo(1);
    AddLogo(3);
    EXPECT_FALSE(PlayerSplashScreen::IsFinished());
    PlayerSplashScreen::RenderFrame();
    EXPECT_FLOAT_EQ(5.0f, PlayerSplashScreen::GetSplashDuration());
    EXPECT_DOUBLE_EQ(2.0, PlayerSplashScreen::GetPhaseDuration());
    struct Step
    {
        double time;
        int32_t state;
        int32_t logo;
    };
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

TEST_F(SplashScreenTest, PausingHoldsThePhaseClock)
{
    AddLogo(2);
    PlayerSplashScreen::RenderFrame();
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
    EXPECT_EQ(1, s_MaterialsMade);
    EXPECT_TRUE(PlayerSplashScreen::HasDrawingMaterial());
    EXPECT_NE(0, PlayerSplashScreen::GetCurrentLogoTexture());
}

TEST_F(SplashScreenTest, DisabledSplashIsFinishedBeforeItStarts)
{
    m_Settings.m_ShowSplashScreen = false;
    EXPECT_TRUE(PlayerSplashScreen::IsFinished());
    EXPECT_EQ(PlayerSplashScreen::kNotStarted, PlayerSplashScreen::GetState());
    EXPECT_TRUE(s_States.empty());
}

TEST_F(SplashScreenTest, OverlayOpacityDarkensALightBackgroundForLightLogos)
{
    const float grey[3] = {0.9f, 0.9f, 0.9f};
    float out[4];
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
    const struct
    {
        double now;
        float fade;
    } cases[] = {{10.0, 0}, {10.4, 0.5f}, {10.8, 1}, {11.2, 1}, {11.6, 0.5f}, {12.0, 0}};
    for (const auto& c : cases)
        EXPECT_NEAR(c.fade, PlayerSplashScreen::LogoFade(c.now, 10, 12), 1e-5f) << c.now;
    EXPECT_FLOAT_EQ(1, PlayerSplashScreen::FadeOutAlpha(0));
    EXPECT_FLOAT_EQ(0.5f, PlayerSplashScreen::FadeOutAlpha(0.25));
    EXPECT_FLOAT_EQ(0, PlayerSplashScreen::FadeOutAlpha(0.5));
}
