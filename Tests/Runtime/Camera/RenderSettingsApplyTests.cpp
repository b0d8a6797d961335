#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include <vector>
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/LightColorSpace.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Utilities/GlobalCallbacks.h"
#include "Tests/Runtime/Camera/CameraTestFixture.h"

namespace
{
std::vector<std::string> s_Calls;
int32_t s_DefaultCookie = 0;

void LightDefaults()
{
    s_Calls.push_back("defaults");
}
int32_t DefaultCookie()
{
    s_Calls.push_back("cookie");
    return s_DefaultCookie;
}
void HaloFalloff(int32_t texture)
{
    s_Calls.push_back("halo " + std::to_string(texture));
}
void FogKeyword(int32_t mode)
{
    s_Calls.push_back("fog " + std::to_string(mode));
}

class RenderSettingsApplyTest : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        s_Calls.clear();
        RenderSettingsHooks hooks = {};
        hooks.setGlobalLightDefaults = &LightDefaults;
        hooks.findDefaultSpotCookie = &DefaultCookie;
        hooks.setHaloFalloff = &HaloFalloff;
        hooks.setGlobalFogKeyword = &FogKeyword;
        m_PreviousHooks = SetRenderSettingsHooks(hooks);
        m_Settings = static_cast<RenderSettings*>(Produce(RenderSettings::GetStaticType(),
                                                          RenderSettings::GetStaticType(), 0, kMemBaseObject,
                                                          kCreateObjectDefault));
        m_Settings->ResetFields();
    }
    void TearDown() override
    {
        SetManagerPtrInContext(ManagerContext::kRenderSettings, nullptr);
        SetRenderSettingsHooks(m_PreviousHooks);
        CameraTest::TearDown();
    }

    // Any live object stands for a material or texture that resolves.
    int32_t LiveObject() const { return m_Settings->GetInstanceID(); }

    RenderSettings* m_Settings = nullptr;
    RenderSettingsHooks m_PreviousHooks = {};
};

// The red radiance towards a direction, as shaders read the probe's constants.
float EvaluateRed(const SphericalHarmonicsL2& probe, const Vector3f& n)
{
    Vector4f sh[SphericalHarmonicsL2::kShaderConstantCount];
    probe.GetShaderConstants(sh);
    return sh[0].x * n.x + sh[0].y * n.y + sh[0].z * n.z + sh[0].w + sh[3].x * n.x * n.y + sh[3].y * n.y * n.z +
           sh[3].z * n.z * n.z + sh[3].w * n.z * n.x + sh[6].x * (n.x * n.x - n.y * n.y);
}
} // namespace

TEST_F(RenderSettingsApplyTest, AmbientProbeFollowsTheAmbientMode)
{
    const ColorRGBAf white(1, 1, 1, 1);
    const ColorRGBAf grey(0.5f, 0.5f, 0.5f, 1);
    SphericalHarmonicsL2 baked;
    baked.GetCoefficient(0, 0) = 2.0f;
    baked.GetCoefficient(2, 3) = -1.0f;
    m_Settings->SetAmbientProbe(baked);
    m_Settings->SetAmbientIntensity(0.5f);

    // Flat: the linear sky colour as the constant term, nothing else.
    m_Settings->SetAmbientMode(3);
    m_Settings->SetAmbientColors(grey, white, white);
    m_Settings->UpdateAmbientProbe();
    const SphericalHarmonicsL2& probe = m_Settings->GetRenderingAmbientProbe();
    EXPECT_FLOAT_EQ(LightGammaToLinear(0.5f), probe.GetCoefficient(1, 0));
    EXPECT_EQ(0.0f, probe.GetCoefficient(1, 1));

    // Skybox mode without a skybox material falls back to flat.
    m_Settings->SetAmbientMode(0);
    m_Settings->UpdateAmbientProbe();
    EXPECT_FLOAT_EQ(LightGammaToLinear(0.5f), probe.GetCoefficient(0, 0));

    // With one: the baked probe scaled by the linear intensity.
    m_Settings->SetSkyboxMaterial(LiveObject());
    m_Settings->UpdateAmbientProbe();
    EXPECT_FLOAT_EQ(2.0f * LightGammaToLinear(0.5f), probe.GetCoefficient(0, 0));
    EXPECT_FLOAT_EQ(-LightGammaToLinear(0.5f), probe.GetCoefficient(2, 3));

    // Custom: the baked probe as it is.
    m_Settings->SetAmbientMode(4);
    m_Settings->UpdateAmbientProbe();
    EXPECT_TRUE(probe == baked);

    // Trilight of one colour, projected from six faces: the whole sphere adds up to the flat term.
    m_Settings->SetAmbientMode(1);
    m_Settings->SetAmbientColors(white, white, white);
    m_Settings->UpdateAmbientProbe();
    for (int c = 0; c < 3; ++c)
    {
        EXPECT_NEAR(1.0f, probe.GetCoefficient(c, 0), 1e-4f) << c;
        for (int k = 1; k < SphericalHarmonicsL2::kCoeffCount; ++k)
            EXPECT_NEAR(0.0f, probe.GetCoefficient(c, k), 1e-5f) << c << " " << k;
    }
}

TEST_F(RenderSettingsApplyTest, BothTrilightFormsAreBrightestTowardsTheSky)
{
    const ColorRGBAf sky(1, 1, 1, 1), black(0, 0, 0, 1), ground(0.25f, 0.25f, 0.25f, 1);
    m_Settings->SetAmbientMode(1);
    m_Settings->SetAmbientColors(sky, black, ground);
    for (bool radiance : {false, true})
    {
        SCOPED_TRACE(radiance ? "directional terms" : "cube projection");
        m_Settings->SetUseRadianceAmbientProbe(radiance);
        m_Settings->UpdateAmbientProbe();
        const SphericalHarmonicsL2& probe = m_Settings->GetRenderingAmbientProbe();
        const float up = EvaluateRed(probe, Vector3f(0, 1, 0));
        const float side = EvaluateRed(probe, Vector3f(1, 0, 0));
        const float down = EvaluateRed(probe, Vector3f(0, -1, 0));
        EXPECT_GT(up, side);
        EXPECT_GT(up, down);
        // Left and right, front and back of the horizon see the same light.
        EXPECT_NEAR(side, EvaluateRed(probe, Vector3f(-1, 0, 0)), 1e-5f);
        EXPECT_NEAR(side, EvaluateRed(probe, Vector3f(0, 0, 1)), 1e-5f);
    }
}

TEST_F(RenderSettingsApplyTest, ApplySettingsFillsTheGlobalsInOrder)
{
    s_DefaultCookie = 777;
    m_Settings->SetSpotCookie(0);
    m_Settings->SetHaloTexture(123456); // resolves to nothing
    m_Settings->ApplySettings();
    EXPECT_EQ((std::vector<std::string>{"defaults", "cookie", "fog 0", "halo 0"}), s_Calls);
    EXPECT_EQ(777, m_Settings->GetSpotCookie());
    // No skybox: the indirect specular colour is black.
    const ColorRGBAf none = m_Settings->GetIndirectSpecularColor();
    EXPECT_EQ(0.0f, none.r);
    EXPECT_EQ(1.0f, none.a);

    // A cookie and a halo texture that resolve are kept and passed on.
    s_Calls.clear();
    m_Settings->SetSpotCookie(LiveObject());
    m_Settings->SetHaloTexture(LiveObject());
    SphericalHarmonicsL2 baked;
    baked.GetCoefficient(0, 0) = 0.5f;
    baked.GetCoefficient(1, 0) = 0.25f;
    baked.GetCoefficient(2, 0) = 1.0f;
    m_Settings->SetAmbientProbe(baked);
    m_Settings->SetSkyboxMaterial(LiveObject());
    m_Settings->SetReflectionIntensity(2.0f);
    m_Settings->ApplySettings();
    EXPECT_EQ((std::vector<std::string>{"defaults", "fog 0", "halo " + std::to_string(LiveObject())}), s_Calls);
    EXPECT_EQ(LiveObject(), m_Settings->GetSpotCookie());
    // Gamma colour space: the constant terms times the intensity, back to gamma; alpha the intensity.
    const ColorRGBAf specular = m_Settings->GetIndirectSpecularColor();
    EXPECT_FLOAT_EQ(LightLinearToGamma(1.0f), specular.r);
    EXPECT_FLOAT_EQ(LightLinearToGamma(0.5f), specular.g);
    EXPECT_FLOAT_EQ(LightLinearToGamma(2.0f), specular.b);
    EXPECT_EQ(2.0f, specular.a);
}

TEST_F(RenderSettingsApplyTest, ActivatingASceneAppliesItsSettings)
{
    GetGlobalCallbacks().activeSceneChanged.Invoke(nullptr, nullptr);
    EXPECT_TRUE(s_Calls.empty());
    SetManagerPtrInContext(ManagerContext::kRenderSettings, m_Settings);
    GetGlobalCallbacks().activeSceneChanged.Invoke(nullptr, nullptr);
    ASSERT_FALSE(s_Calls.empty());
    EXPECT_EQ("defaults", s_Calls.front());
}
