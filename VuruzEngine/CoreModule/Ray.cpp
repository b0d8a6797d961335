/*
 * Implements the managed ray: the constructor normalises the direction, GetPoint relies on that to
 * step by true distance, and the registration publishes both fields and the string override.
 */
#include "VuruzEngine/CoreModule/Ray.h"
#include <cstddef>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"
#include "VuruzEngine/CoreModule/FormatHelper.h"

static_assert(sizeof(VuruzEngine_Ray) == 24, "Ray is the engine's ray: origin then direction");
static_assert(offsetof(VuruzEngine_Ray, m_Direction) == 12, "origin then direction");

void Ray_ctor(VuruzEngine_Ray* self, VuruzEngine_Vector3 origin, VuruzEngine_Vector3 direction)
{
    self->m_Origin = origin;
    self->m_Direction = Vector3_get_normalized(&direction);
}

VuruzEngine_Vector3 Ray_get_origin(VuruzEngine_Ray* self) { return self->m_Origin; }
VuruzEngine_Vector3 Ray_get_direction(VuruzEngine_Ray* self) { return self->m_Direction; }

VuruzEngine_Vector3 Ray_GetPoint(VuruzEngine_Ray* self, float distance)
{
    // With a unit direction, distance is a real length: origin (1, 0, 0), a direction given as (0,
    // 0, 5) and distance 2 lead to (1, 0, 2). A negative distance lies behind the origin, and a
    // zero direction gives the origin for every finite distance.
    return Vector3_op_Addition(self->m_Origin, Vector3_op_Multiply(self->m_Direction, distance));
}

ScriptingString* Ray_ToString(VuruzEngine_Ray* self)
{
    // The formatter takes an array of object references, so each vector is boxed into its own
    // object; slot 0 fills {0} and slot 1 fills {1}.
    ScriptingArray* args = scripting_array_new(VO2ROD_CLASS(System_Object), sizeof(ScriptingObject*), 2);
    const VuruzEngine_Vector3* parts[] = {&self->m_Origin, &self->m_Direction};
    for (uintptr_t i = 0; i < 2; ++i)
        *static_cast<ScriptingObject**>(scripting_array_element_address(args, sizeof(ScriptingObject*), i)) =
            scripting_value_box(VO2ROD_CLASS(VuruzEngine_Vector3), parts[i]);
    return FormatHelper_Format(scripting_string_new("Origin: {0}, Dir: {1}"), args);
}

VO2ROD_VALUETYPE_BEGIN(VuruzEngine_Ray, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "Ray",
                       kTypeAttrPublic | kTypeAttrSequentialLayout)
    VO2ROD_FIELD(m_Origin, "VuruzEngine.Vector3", kFieldAttrPrivate);
    VO2ROD_FIELD(m_Direction, "VuruzEngine.Vector3", kFieldAttrPrivate);
    // Composite formatting of a boxed ray reaches it through the method table.
    VO2ROD_METHOD("ToString", Ray_ToString, "System.String", "", kMethodAttrPublic | kMethodAttrVirtual);
VO2ROD_CLASS_END()
