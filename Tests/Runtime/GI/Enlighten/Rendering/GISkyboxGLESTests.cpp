// The GI environment's sky faces drawn from a skybox material on the OpenGL ES device and read back.
#include <gtest/gtest.h>
#include <cmath>
#include <map>
#include <string>
#include <vector>
#include "Runtime/Camera/LightColorSpace.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/GI/Enlighten/GISkybox.h"
#include "Runtime/GI/Enlighten/GISkyboxRendering.h"
#include "Runtime/Graphics/Image/ImageReference.h"
#include "Runtime/Math/ColorUtility.h"
#include "Tests/Runtime/GI/Enlighten/Rendering/GIRenderingGLESTest.h"

namespace
{
// Each face's own axis: 0.5 + 0.5 x the sign of the direction's largest component, 0.5 elsewhere.
const char kAxisSkyGLSL[] = R"(#version 300 es
#ifdef VERTEX
in highp vec4 in_POSITION0;
uniform highp mat4 vuruz_MatrixVP;
out highp vec3 direction;
void main()
{
    direction = in_POSITION0.xyz;
    gl_Position = vuruz_MatrixVP * vec4(in_POSITION0.xyz, 1.0);
}
#endif
#ifdef FRAGMENT
precision highp float;
in highp vec3 direction;
out vec4 SV_Target0;
void main()
{
    vec3 a = abs(direction);
    vec3 major = vec3(a.x >= a.y && a.x >= a.z, a.y > a.x && a.y >= a.z, a.z > a.x && a.z > a.y);
    SV_Target0 = vec4(0.5 + 0.5 * sign(direction) * major, 1.0);
}
#endif
)";

// A constant colour per six-sided pass, COLOUR replaced.
const char kSidePassGLSL[] = R"(#version 300 es
#ifdef VERTEX
in highp vec4 in_POSITION0;
uniform highp mat4 vuruz_MatrixVP;
void main()
{
    gl_Position = vuruz_MatrixVP * vec4(in_POSITION0.xyz, 1.0);
}
#endif
#ifdef FRAGMENT
precision highp float;
out vec4 SV_Target0;
void main()
{
    SV_Target0 = vec4(COLOUR, 1.0);
}
#endif
)";

// The GLSL text put in place of COLOUR for passes 0 to 5. It must stay in step with kSideRGB,
// which holds the same colours as numbers. All six differ, so a face drawn with another face's
// pass shows up.
const char* const kSideColours[6] = {"1.0, 0.0, 0.0", "0.0, 1.0, 0.0", "0.0, 0.0, 1.0",
                                     "1.0, 1.0, 0.0", "0.0, 1.0, 1.0", "1.0, 0.0, 1.0"};
const float kSideRGB[6][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {0, 1, 1}, {1, 0, 1}};

// Writes one pass as JSON. The same file is named for both stages, because each GLSL source above
// holds both, split by VERTEX and FRAGMENT.
std::string SkyPass(const std::string& file)
{
    return R"({"tags": {"LightMode": "Always"}, "state": {"zTest": 8, "zWrite": 0, "culling": 0}, "programs": {"vertex": [{"file": ")" +
           file + R"("}], "fragment": [{"file": ")" + file + R"("}]}})";
}

// Gives the tests a RenderSettings object and a face buffer. A test calls SkyMaterial to put a sky
// into the settings, then ProcessSkybox to fill m_Faces, and reads the result through Texel.
class GISkyboxGLESTest : public GIRenderingGLESTest
{
protected:
    void SetUp() override
    {
        GIRenderingGLESTest::SetUp();
        m_Settings = static_cast<RenderSettings*>(
            Produce(&TypeRecords::RenderSettings, &TypeRecords::RenderSettings, 0, kMemDefault, kCreateObjectDefault));
        m_Settings->ResetFields();
        InstallGISkyboxRenderer();
    }
    void TearDown() override
    {
        // The renderer is set through a free function and would outlive the fixture, so it is
        // taken out before the base class tears down.
        SetGISkyboxRenderer(nullptr);
        GIRenderingGLESTest::TearDown();
    }

    // Builds a shader with one pass for each entry of files, in that order, and makes its material
    // the settings' skybox. The names must be axis.glsl or side0.glsl to side5.glsl, since sources
    // are supplied just for those.
    Material& SkyMaterial(const std::string& name, const std::vector<std::string>& files)
    {
        std::map<std::string, std::string> programs = {{"axis.glsl", kAxisSkyGLSL}};
        for (int i = 0; i < 6; ++i)
        {
            std::string source = kSidePassGLSL;
            // The 6 is the length of the word COLOUR, which occurs once in the source.
            source.replace(source.find("COLOUR"), 6, kSideColours[i]);
            programs["side" + std::to_string(i) + ".glsl"] = source;
        }
        std::string passes;
        for (const std::string& file : files)
            passes += (passes.empty() ? "" : ",") + SkyPass(file);
        const std::string json =
            R"({"name": ")" + name + R"(", "properties": [], "subShaders": [{"passes": [)" + passes + "]}]}";
        Shader& shader = NewShader(json, programs);
        Material& material = *Material::CreateMaterial(&shader, 0);
        m_Settings->SetAmbientMode(0);
        // The settings take the material by instance ID, not by pointer.
        m_Settings->SetSkyboxMaterial(material.GetInstanceID());
        return material;
    }

    // The texel at (x, y) of face f, R, G, B, A.
    const float* Texel(int32_t f, int32_t x, int32_t y) const
    {
        // Faces follow one another, each row by row with four floats to a texel. Texel (2, 3) of
        // face 1 starts at ((1 x 8 + 3) x 8 + 2) x 4 = 360.
        return &m_Faces[((size_t(f) * kSize + size_t(y)) * kSize + size_t(x)) * 4];
    }

    static constexpr int32_t kSize = 8;
    RenderSettings* m_Settings = nullptr;
    // Filled with -1, which neither sky can produce, so a texel that was never written fails the
    // comparison.
    std::vector<float> m_Faces = std::vector<float>(size_t(kSize) * kSize * 6 * 4, -1.0f);
};

TEST_F(GISkyboxGLESTest, EachFaceSeesItsOwnAxisOfTheSkyAsLinearColour)
{
    SkyMaterial("Test/AxisSky", {"axis.glsl"});
    // In gamma space the drawn values are gamma; in linear space a linear (half-float) target holds
    // linear values, which the conversion takes to gamma and back.
    struct Space
    {
        ActiveColorSpaceQuery query;
        float half;
    };
    for (const Space& space : {Space{[] { return 0; }, LightGammaToLinear(0.5f)}, Space{[] { return 1; }, 0.5f}})
    {
        SetActiveColorSpaceQuery(space.query);
        ASSERT_TRUE(ProcessSkybox(*m_Settings, kSize, m_Faces.data()));
        // +X, -X, +Y, -Y, +Z, -Z.
        const int axis[6] = {0, 0, 1, 1, 2, 2};
        for (int32_t f = 0; f < 6; ++f)
            for (int32_t y = 0; y < kSize; ++y)
                for (int32_t x = 0; x < kSize; ++x)
                    for (int c = 0; c < 3; ++c)
                    {
                        // Only the component along the face's own axis leaves the middle value: 1
                        // on the even, positive faces and 0 on the odd, negative ones. Face 3, -Y,
                        // is therefore green 0 with red and blue at half. Both 0 and 1 are the
                        // same in either colour space.
                        const float wanted = c != axis[f] ? space.half : (f % 2 == 0 ? 1.0f : 0.0f);
                        ASSERT_NEAR(wanted, Texel(f, x, y)[c], 1e-3f)
                            << "space " << space.query() << " face " << f << " at " << x << ", " << y;
                    }
        EXPECT_EQ(1.0f, Texel(5, 7, 7)[3]);
    }
    // The query is set outside the fixture, so the test itself has to clear it.
    SetActiveColorSpaceQuery(nullptr);
}

TEST_F(GISkyboxGLESTest, ASixSidedSkyDrawsOnePassPerFaceAndTheIntensityScales)
{
    SkyMaterial("Test/SixSided", {"side0.glsl", "side1.glsl", "side2.glsl", "side3.glsl", "side4.glsl", "side5.glsl"});
    m_Settings->SetAmbientIntensity(0.5f);
    ASSERT_TRUE(ProcessSkybox(*m_Settings, kSize, m_Faces.data()));
    // The pass drawn for each face, with faces in the order +X, -X, +Y, -Y, +Z, -Z. Passes 0 and 1
    // belong to the Z faces, so face 0 shows pass 2, which is blue.
    const int passOfFace[6] = {2, 3, 4, 5, 0, 1};
    for (int32_t f = 0; f < 6; ++f)
        for (int c = 0; c < 3; ++c)
        {
            // The intensity scales the gamma value before it turns linear. A full channel at 0.5
            // therefore gives about 0.214 and not 0.5.
            const float wanted = LightGammaToLinear(0.5f * kSideRGB[passOfFace[f]][c]);
            EXPECT_NEAR(wanted, Texel(f, 0, 0)[c], 1e-3f) << "face " << f;
            EXPECT_NEAR(wanted, Texel(f, 4, 3)[c], 1e-3f) << "face " << f;
        }
}

struct FaceConversion
{
    const char* name;
    TextureFormat format;
    float scale;
    // When set, the source counts as linear and is scaled in gamma. Byte 128 is 0.502, about 0.737
    // in gamma, 0.368 after halving and 0.1117 back in linear.
    bool viaGamma;
    float rgb[3];
};

class GISkyboxFaceConversion : public ::testing::TestWithParam<FaceConversion>
{
};

// One texel of A, R, G, B: bytes (7, 255, 128, 0), floats (0.3, 2.0, 0.25, 0.0).
TEST_P(GISkyboxFaceConversion, TheAlphaInFrontIsSkippedAndTheColourTurnsLinear)
{
    const FaceConversion& row = GetParam();
    uint8_t bytes[4] = {7, 255, 128, 0};
    float floats[4] = {0.3f, 2.0f, 0.25f, 0.0f};
    const bool byteTexel = row.format == kTexFormatARGB32 || row.format == kTexFormatRGBA32;
    // The face is a single texel, so its row is as long as the texel: 4 bytes or 16. The cast
    // gives both arms of the choice the type void*.
    const ImageReference face(1, 1, byteTexel ? 4 : 16, row.format, byteTexel ? static_cast<void*>(bytes) : floats);
    float out[4] = {-1, -1, -1, -1};
    ConvertGISkyboxFace(face, row.scale, row.viaGamma, out);
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(row.rgb[c], out[c], 1e-4f) << c;
    // The source alpha, 7 or 0.3, never reaches the output: a converted texel gets alpha 1. A
    // format the converter doesn't take leaves the -1 in all four channels.
    EXPECT_EQ(row.format == kTexFormatRGBA32 ? -1.0f : 1.0f, out[3]);
}

INSTANTIATE_TEST_SUITE_P(
    Faces, GISkyboxFaceConversion,
    ::testing::Values(
        FaceConversion{"BytesDirect", kTexFormatARGB32, 1.0f, false, {1.0f, 0.21586f, 0.0f}},
        FaceConversion{"BytesViaGammaAtHalfIntensity", kTexFormatARGB32, 0.5f, true, {0.21404f, 0.11173f, 0.0f}},
        FaceConversion{"FloatsAboveOneDirect", kTexFormatARGBFloat, 1.0f, false, {4.5948f, 0.050876f, 0.0f}},
        FaceConversion{"OtherFormatsAreLeftAlone", kTexFormatRGBA32, 1.0f, false, {-1.0f, -1.0f, -1.0f}}),
    [](const ::testing::TestParamInfo<FaceConversion>& info) { return std::string(info.param.name); });
} // namespace
