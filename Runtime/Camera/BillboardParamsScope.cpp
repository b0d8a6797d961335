/*
 * Copies three billboard vectors and the face-camera keyword state, then lets another view
 * overwrite them. The copies go back on an explicit restore or in the destructor. Keywords and
 * built-in values are held by reference, so both must outlive the scope.
 */
#include "Runtime/Camera/BillboardParamsScope.h"
#include "Runtime/Camera/BillboardCameraParams.h"
#include "Runtime/GfxDevice/DeviceBuiltinValues.h"
#include "Runtime/Shaders/ShaderKeywordSet.h"

BillboardParamsScope::BillboardParamsScope(ShaderKeywordSet& keywords, DeviceBuiltinValues& builtins)
    : m_Keywords(keywords), m_Builtins(builtins), m_Tangent(builtins.GetVector(kShaderVecBillboardTangent)),
      m_Normal(builtins.GetVector(kShaderVecBillboardNormal)),
      m_CameraParams(builtins.GetVector(kShaderVecBillboardCameraParams)),
      m_FaceCameraPosition(keywords.IsEnabled(GetBillboardFaceCameraKeyword())), m_Changed(false)
{
}

BillboardParamsScope::~BillboardParamsScope()
{
    Restore();
}

void BillboardParamsScope::SetupBillboardCameraParams(bool faceCameraPosition, const Matrix4x4f& worldToCamera,
                                                      const Vector3f& cameraPosition)
{
    ::SetupBillboardCameraParams(m_Keywords, m_Builtins, faceCameraPosition, worldToCamera, cameraPosition);
    // Arms Restore; repeated setups still return to the values copied at construction, not to the
    // previous setup.
    m_Changed = true;
}

void BillboardParamsScope::Restore()
{
    if (!m_Changed)
        return;
    const int keyword = GetBillboardFaceCameraKeyword();
    if (m_FaceCameraPosition)
        m_Keywords.Enable(keyword);
    else
        m_Keywords.Disable(keyword);
    m_Builtins.GetVector(kShaderVecBillboardTangent) = m_Tangent;
    m_Builtins.GetVector(kShaderVecBillboardNormal) = m_Normal;
    m_Builtins.GetVector(kShaderVecBillboardCameraParams) = m_CameraParams;
    // The vectors are written directly, so the flag must be raised for them to count as changed.
    m_Builtins.dirty = true;
    // Once is enough: a second restore at the end of the scope must not undo later values.
    m_Changed = false;
}
