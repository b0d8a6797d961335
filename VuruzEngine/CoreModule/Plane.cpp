/*
 * Implements the plane's construction, ray test and text form, and registers the value type with
 * the runtime. The ray test relies on the constructor's convention that m_Distance is minus the
 * dot product of the unit normal and a point on the plane.
 */
#include "VuruzEngine/CoreModule/Plane.h"
#include <cstddef>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"
#include "VuruzEngine/CoreModule/Mathf.h"
#include "VuruzEngine/CoreModule/FormatHelper.h"

static_assert(sizeof(VuruzEngine_Plane) == 16, "Plane is the engine's plane: normal then distance");
// The normal's three floats fill bytes 0 to 11, which puts the distance at 12.
static_assert(offsetof(VuruzEngine_Plane, m_Distance) == 12, "normal then distance");

void Plane_ctor(VuruzEngine_Plane* self, VuruzEngine_Vector3 inNormal, VuruzEngine_Vector3 inPoint)
{
    self->m_Normal = Vector3_Normalize(inNormal);
    // Uses the normalised normal, not inNormal, or the distance would be scaled by its length.
    // Normal (0, 2, 0) through point (5, 3, 0) gives (0, 1, 0) and -3.
    self->m_Distance = -Vector3_Dot(self->m_Normal, inPoint);
}

VuruzEngine_Vector3 Plane_get_normal(VuruzEngine_Plane* self) { return self->m_Normal; }
float Plane_get_distance(VuruzEngine_Plane* self) { return self->m_Distance; }

bool Plane_Raycast(VuruzEngine_Plane* self, VuruzEngine_Ray ray, float& enter)
{
    const float along = Vector3_Dot(ray.m_Direction, self->m_Normal);
    const float towards = -Vector3_Dot(ray.m_Origin, self->m_Normal) - self->m_Distance;
    // Tested before the division, which a direction parallel to the plane would make by a value
    // near zero.
    if (Mathf_Approximately(along, 0.0f))
    {
        enter = 0.0f;
        return false;
    }
    // The result is in multiples of the ray direction's length. For normal (0, 1, 0), distance -3
    // and a ray from the origin along (0, 1, 0), along is 1 and towards is 3, so enter is 3.
    enter = towards / along;
    return enter > 0.0f;
}

ScriptingString* Plane_ToString(VuruzEngine_Plane* self)
{
    // The order matches the placeholders {0} to {3}. Normal (0, 1, 0) with distance -3 reads
    // "(normal:(0.0, 1.0, 0.0), distance:-3.0)".
    const float components[] = {self->m_Normal.x, self->m_Normal.y, self->m_Normal.z, self->m_Distance};
    return FormatHelper_Format(scripting_string_new("(normal:({0:F1}, {1:F1}, {2:F1}), distance:{3:F1})"),
                              BoxSingles(components, 4));
}

VO2ROD_VALUETYPE_BEGIN(VuruzEngine_Plane, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "Plane",
                       kTypeAttrPublic | kTypeAttrSequentialLayout)
    VO2ROD_FIELD(m_Normal, "VuruzEngine.Vector3", kFieldAttrPrivate);
    VO2ROD_FIELD(m_Distance, "System.Single", kFieldAttrPrivate);
    // Composite formatting of a boxed plane reaches it through the method table.
    VO2ROD_METHOD("ToString", Plane_ToString, "System.String", "", kMethodAttrPublic | kMethodAttrVirtual);
VO2ROD_CLASS_END()
