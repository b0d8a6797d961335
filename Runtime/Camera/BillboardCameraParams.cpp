#include "Runtime/Camera/BillboardCameraParams.h"
#include <cmath>
#include "Runtime/GfxDevice/DeviceBuiltinValues.h"
#include "Runtime/Graphics/Mesh/StaticVertexFormat.h"
#include "Runtime/Graphics/Mesh/VertexData.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Shaders/ShaderKeywordRegistry.h"
#include "Runtime/Shaders/ShaderKeywordSet.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"

namespace
{
const char* const kFaceCameraKeywordName = "BILLBOARD_FACE_CAMERA_POS";

BillboardShaderProperties s_Properties;
int s_FaceCameraKeyword = -1;

VertexChannelsInfo BillboardLayout()
{
    VertexChannelFormats formats = {};
    formats[kShaderChannelTexCoord0 + 1] = VertexFormatAndDimension{kVertexFormatFloat, 4};
    VertexChannelsInfo layout = {};
    BuildVertexChannelLayoutMixed(layout.channels, formats, 1u << (kShaderChannelTexCoord0 + 1),
                                  (1u << kShaderChannelVertex) | (1u << kShaderChannelTexCoord0), 0);
    return layout;
}

StaticVertexFormat s_BillboardFormat(BillboardLayout());

void RegisterBillboardNames(void*)
{
    s_Properties.tangent.Init("vuruz_BillboardTangent");
    s_Properties.normal.Init("vuruz_BillboardNormal");
    s_Properties.cameraParams.Init("vuruz_BillboardCameraParams");
    s_Properties.info.Init("vuruz_BillboardInfo");
    s_Properties.size.Init("vuruz_BillboardSize");
    s_Properties.imageTexCoords.Init("vuruz_BillboardImageTexCoords");
    s_FaceCameraKeyword = GetShaderKeywordIndex(kFaceCameraKeywordName);
}

void ForgetBillboardNames(void*)
{
    // The name table and the keyword registry may hand out other indices after a restart.
    s_Properties = BillboardShaderProperties();
    s_FaceCameraKeyword = -1;
}

// After the property-name table and the keyword registry.
StaticInitRegistration s_BillboardNamesRegistration(&RegisterBillboardNames, &ForgetBillboardNames, 1);
} // namespace

BillboardBasis CalculateBillboardBasis(const Matrix4x4f& worldToCamera)
{
    // The matrix's third row is the camera's backward axis in world space; billboards turn about the
    // world's up axis only, so it is flattened onto the ground plane (backward x up).
    const Vector3f backward(worldToCamera.Get(2, 0), worldToCamera.Get(2, 1), worldToCamera.Get(2, 2));
    Vector3f tangent(-backward.z, 0.0f, backward.x);
    const float squared = SqrMagnitude(tangent);
    // Looking straight up or down leaves no ground direction: the camera's own x axis stands in.
    tangent = squared > 1e-6f ? tangent / std::sqrt(squared)
                              : Vector3f(worldToCamera.Get(0, 0), worldToCamera.Get(0, 1), worldToCamera.Get(0, 2));
    BillboardBasis basis;
    basis.tangent = tangent;
    // Up x tangent: already unit for a ground tangent, not for a tilted camera x axis.
    basis.normal = Normalize(Vector3f(tangent.z, 0.0f, -tangent.x));
    float angle = std::atan2(basis.normal.z, basis.normal.x);
    if (angle < 0.0f)
        angle += 2.0f * 3.14159265358979f;
    basis.angle = angle;
    return basis;
}

float SetupBillboardCameraParams(ShaderKeywordSet& keywords, DeviceBuiltinValues& builtins, bool faceCameraPosition,
                                 const Matrix4x4f& worldToCamera, const Vector3f& cameraPosition)
{
    const BillboardBasis basis = CalculateBillboardBasis(worldToCamera);
    builtins.GetVector(kShaderVecBillboardTangent) = Vector4f(basis.tangent.x, basis.tangent.y, basis.tangent.z, 0.0f);
    builtins.GetVector(kShaderVecBillboardNormal) = Vector4f(basis.normal.x, basis.normal.y, basis.normal.z, 0.0f);
    builtins.GetVector(kShaderVecBillboardCameraParams) =
        Vector4f(cameraPosition.x, cameraPosition.y, cameraPosition.z, basis.angle);
    builtins.dirty = true;
    const int keyword = GetBillboardFaceCameraKeyword();
    if (faceCameraPosition)
        keywords.Enable(keyword);
    else
        keywords.Disable(keyword);
    return basis.angle;
}

const BillboardShaderProperties& GetBillboardShaderProperties()
{
    return s_Properties;
}

int GetBillboardFaceCameraKeyword()
{
    // Tools and tests may draw before the start-up ran; the registry then hands out the same index.
    return s_FaceCameraKeyword >= 0 ? s_FaceCameraKeyword : GetShaderKeywordIndex(kFaceCameraKeywordName);
}

const MeshVertexFormat* GetBillboardVertexFormat()
{
    // Draws may come before the graphics start-up resolved the list (tools, tests).
    if (s_BillboardFormat.GetFormat() == nullptr)
        StaticVertexFormat::ResolveAll();
    return s_BillboardFormat.GetFormat();
}
