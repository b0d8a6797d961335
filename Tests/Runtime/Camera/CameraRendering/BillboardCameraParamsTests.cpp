/*
 * Verifies the billboard vectors and keyword that shaders read, and the scope object that puts
 * them back after something else, such as a light's view, has changed them. SetCamera writes a
 * camera's values and keeps copies, a test then overwrites them directly or through a
 * BillboardParamsScope, and HoldsTheCamerasValues compares the device's current values with the
 * copies. The device's dirty flag is cleared at chosen points to show whether a restore wrote
 * anything.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include "Runtime/Camera/BillboardCameraParams.h"
#include "Runtime/Camera/BillboardParamsScope.h"
#include "Runtime/GfxDevice/DeviceBuiltinValues.h"
#include "Runtime/Graphics/Mesh/MeshVertexFormat.h"
#include "Runtime/Graphics/Mesh/VertexData.h"
#include "Runtime/Shaders/ShaderKeywordRegistry.h"
#include "Tests/Runtime/Camera/CameraRendering/CameraRenderingTestSupport.h"

namespace
{
// World-to-camera rows: a camera turned 45 degrees about the up axis, and a light looking straight
// down.
Matrix4x4f CameraView()
{
    const float s = std::sqrt(0.5f);
    Matrix4x4f view;
    view.SetBasisTransposed(Vector3f(s, 0, -s), Vector3f(0, 1, 0), Vector3f(s, 0, s));
    return view;
}

Matrix4x4f LightView()
{
    Matrix4x4f view;
    view.SetBasisTransposed(Vector3f(1, 0, 0), Vector3f(0, 0, -1), Vector3f(0, 1, 0));
    return view;
}

// Compares bytes rather than values because a restore has to put back an exact copy, without
// rounding.
bool SameBits(const Vector4f& a, const Vector4f& b)
{
    return std::memcmp(&a, &b, sizeof(a)) == 0;
}

class BillboardParamsScopeTest : public CameraRenderingTest
{
protected:
    // Each read through Get also passes through this call, so the dirty checks below hold only
    // while fetching the values for update leaves the flag alone.
    DeviceBuiltinValues& Builtins() { return device.GetBuiltinValuesForUpdate(); }
    const Vector4f& Get(BuiltinShaderVector index) { return Builtins().vectors[index]; }
    bool FaceCamera() { return context.keywords.IsEnabled(GetShaderKeywordIndex("BILLBOARD_FACE_CAMERA_POS")); }

    // Get returns references into the live device values, so the members must be copies; otherwise
    // later comparisons would test a value against itself.
    void SetCamera(bool faceCamera)
    {
        SetupBillboardCameraParams(context.keywords, Builtins(), faceCamera, CameraView(), Vector3f(1, 2, 3));
        m_Tangent = Get(kShaderVecBillboardTangent);
        m_Normal = Get(kShaderVecBillboardNormal);
        m_Params = Get(kShaderVecBillboardCameraParams);
    }
    ::testing::AssertionResult HoldsTheCamerasValues()
    {
        if (!SameBits(m_Tangent, Get(kShaderVecBillboardTangent)) ||
            !SameBits(m_Normal, Get(kShaderVecBillboardNormal)) ||
            !SameBits(m_Params, Get(kShaderVecBillboardCameraParams)))
            return ::testing::AssertionFailure() << "the billboard vectors are not the camera's";
        return ::testing::AssertionSuccess();
    }

    Vector4f m_Tangent;
    Vector4f m_Normal;
    Vector4f m_Params;
};

TEST_F(BillboardParamsScopeTest, StartUpRegistersTheNamesTheKeywordAndTheVertexLayout)
{
    const BillboardShaderProperties& names = GetBillboardShaderProperties();
    const struct
    {
        const FastPropertyName& name;
        const char* text;
        bool builtin;
    } rows[] = {{names.tangent, "vuruz_BillboardTangent", true},
                {names.normal, "vuruz_BillboardNormal", true},
                {names.cameraParams, "vuruz_BillboardCameraParams", true},
                {names.info, "vuruz_BillboardInfo", false},
                {names.size, "vuruz_BillboardSize", false},
                {names.imageTexCoords, "vuruz_BillboardImageTexCoords", false}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.text);
        ASSERT_TRUE(row.name.IsValid());
        EXPECT_STREQ(row.text, row.name.GetName());
        EXPECT_EQ(row.builtin, row.name.IsBuiltin());
    }
    // A built-in name's index carries the vector's enum value combined with a tag, so it can be
    // told from an ordinary property name.
    EXPECT_EQ(static_cast<int32_t>(FastPropertyName::kBuiltinVectorTag | kShaderVecBillboardCameraParams),
              names.cameraParams.index);
    EXPECT_EQ(GetShaderKeywordIndex("BILLBOARD_FACE_CAMERA_POS"), GetBillboardFaceCameraKeyword());

    // Position, uv0, then uv1 widened to four floats, packed in one stream.
    VertexChannelsInfo expected = {};
    // The second field is the byte offset: three floats end at 12, two more at 20, and the last
    // four bring the vertex to 36 bytes.
    expected.channels[kShaderChannelVertex] = ChannelInfo{0, 0, kVertexFormatFloat, 3};
    expected.channels[kShaderChannelTexCoord0] = ChannelInfo{0, 12, kVertexFormatFloat, 2};
    expected.channels[kShaderChannelTexCoord0 + 1] = ChannelInfo{0, 20, kVertexFormatFloat, 4};
    const MeshVertexFormat* format = GetBillboardVertexFormat();
    ASSERT_NE(nullptr, format);
    EXPECT_TRUE(expected == format->GetChannels());
    // Asking the manager for equal channels must return the very same format object, not an equal
    // one.
    EXPECT_EQ(GetMeshVertexFormatManager().GetFormat(expected), format);
}

// Constructing a scope alone must not arm it. Only its own SetupBillboardCameraParams does, so
// changes made past it survive both Restore and the destructor.
TEST_F(BillboardParamsScopeTest, AScopeNeverSetRestoresNothing)
{
    SetCamera(true);
    const Vector4f other(9, 8, 7, 6);
    {
        BillboardParamsScope scope(context.keywords, Builtins());
        // Values written past the scope (a later camera) stay, through Restore and the scope's end.
        SetupBillboardCameraParams(context.keywords, Builtins(), false, LightView(), Vector3f(4, 5, 6));
        Builtins().vectors[kShaderVecBillboardTangent] = other;
        Builtins().dirty = false;
        scope.Restore();
        EXPECT_TRUE(SameBits(other, Get(kShaderVecBillboardTangent)));
    }
    EXPECT_TRUE(SameBits(other, Get(kShaderVecBillboardTangent)));
    // The w component is compared with itself, so only the position is checked here.
    EXPECT_EQ(Vector4f(4, 5, 6, Get(kShaderVecBillboardCameraParams).w), Get(kShaderVecBillboardCameraParams));
    EXPECT_FALSE(FaceCamera());
    EXPECT_FALSE(Builtins().dirty);
}

// Runs with the keyword off and on, since the scope always turns it off in between; the second
// round shows that it is really switched back.
TEST_F(BillboardParamsScopeTest, ASetScopePutsTheCamerasVectorsAndKeywordBackAtItsEnd)
{
    for (bool faceCamera : {false, true})
    {
        SCOPED_TRACE(faceCamera ? "facing the position" : "facing the view plane");
        SetCamera(faceCamera);
        {
            BillboardParamsScope scope(context.keywords, Builtins());
            scope.SetupBillboardCameraParams(false, LightView(), Vector3f(0, 0, 0));
            // Straight down: the light's own x axis, facing -z.
            EXPECT_EQ(Vector4f(1, 0, 0, 0), Get(kShaderVecBillboardTangent));
            EXPECT_EQ(Vector4f(0, 0, -1, 0), Get(kShaderVecBillboardNormal));
            const Vector4f params = Get(kShaderVecBillboardCameraParams);
            EXPECT_EQ(Vector3f(0, 0, 0), Vector3f(params.x, params.y, params.z));
            // This is 3 * pi / 2, an angle in radians.
            EXPECT_FLOAT_EQ(4.712389f, params.w);
            EXPECT_FALSE(FaceCamera());
            // Makes sure the light's values differ from the camera's, or the check after the scope
            // would prove nothing.
            EXPECT_FALSE(HoldsTheCamerasValues());
            // Cleared inside the scope, so a set flag afterwards can only come from the scope's
            // destructor.
            Builtins().dirty = false;
        }
        EXPECT_TRUE(HoldsTheCamerasValues());
        EXPECT_EQ(faceCamera, FaceCamera());
        // The device must upload the restored values.
        EXPECT_TRUE(Builtins().dirty);
    }
}

TEST_F(BillboardParamsScopeTest, AnEarlyRestoreIsNotRepeatedAtTheScopesEnd)
{
    SetCamera(true);
    {
        BillboardParamsScope scope(context.keywords, Builtins());
        scope.SetupBillboardCameraParams(false, LightView(), Vector3f(0, 0, 0));
        scope.Restore();
        EXPECT_TRUE(HoldsTheCamerasValues());
        EXPECT_TRUE(FaceCamera());
        // Written after the early Restore, these values must outlive the scope. A second restore
        // in the destructor would bring back the camera's and fail the checks below.
        SetupBillboardCameraParams(context.keywords, Builtins(), false, LightView(), Vector3f(4, 5, 6));
    }
    EXPECT_FALSE(HoldsTheCamerasValues());
    EXPECT_FALSE(FaceCamera());
    EXPECT_EQ(4.0f, Get(kShaderVecBillboardCameraParams).x);
}
} // namespace
