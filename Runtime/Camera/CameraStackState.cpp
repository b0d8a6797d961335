#include "Runtime/Camera/CameraStackState.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Camera/Camera.h"

CameraStackState::CameraStackState()
    : m_CurrentCamera(nullptr), m_RetargetedTexture(nullptr), m_IsFirst(false), m_Begun(false)
{
}

void CameraStackState::Begin(bool isFirstStack)
{
    m_IsFirst = isFirstStack;
    m_Begun = true;
}

void CameraStackState::End()
{
    m_Begun = false;
    m_CurrentCamera = nullptr;
}

bool HaveSameTarget(const Camera& a, const Camera& b)
{
    const Rectf ra = a.GetNormalizedViewportRect(), rb = b.GetNormalizedViewportRect();
    if (ra.x != rb.x || ra.y != rb.y || ra.width != rb.width || ra.height != rb.height)
        return false;
    if (a.GetTargetTextureInstanceID() != b.GetTargetTextureInstanceID() ||
        a.GetTargetDisplay() != b.GetTargetDisplay() || a.GetTargetColorBufferCount() != b.GetTargetColorBufferCount() ||
        a.GetTargetDepthBuffer() != b.GetTargetDepthBuffer())
        return false;
    for (int32_t i = 0; i < a.GetTargetColorBufferCount(); ++i)
        if (a.GetTargetColorBuffer(i) != b.GetTargetColorBuffer(i))
            return false;
    return true;
}

void BuildCameraStacks(const std::list<int32_t>& list, std::vector<std::unique_ptr<CameraStackState>>& out)
{
    const Camera* previous = nullptr;
    for (int32_t id : list)
    {
        Object* object = InstanceIDToObject(id);
        if (object == nullptr || !object->IsDerivedFrom(Camera::GetStaticType()))
            continue;
        const Camera* camera = static_cast<const Camera*>(object);
        if (!camera->GetEnabled())
            continue;
        if (previous == nullptr || !HaveSameTarget(*previous, *camera))
            out.emplace_back(new CameraStackState());
        out.back()->cameras.push_back(id);
        previous = camera;
    }
}
