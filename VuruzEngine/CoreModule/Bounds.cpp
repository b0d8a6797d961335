#include "VuruzEngine/CoreModule/Bounds.h"
#include <cstddef>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"
#include "VuruzEngine/CoreModule/ValueTypeComponents.h"
#include "VuruzEngine/CoreModule/FormatHelper.h"

static_assert(sizeof(VuruzEngine_Bounds) == 24, "Bounds is the engine's box: centre then extents");
static_assert(offsetof(VuruzEngine_Bounds, m_Extent) == 12, "centre then extents");

namespace
{
bool BoxedEquals(VuruzEngine_Bounds* self, ScriptingObject* other)
{
    return Bounds_Equals(self, other);
}
} // namespace

void Bounds_ctor(VuruzEngine_Bounds* self, VuruzEngine_Vector3 center, VuruzEngine_Vector3 size)
{
    self->m_Center = center;
    self->m_Extent = Vector3_op_Multiply(size, 0.5f);
}

VuruzEngine_Vector3 Bounds_get_center(VuruzEngine_Bounds* self) { return self->m_Center; }
void Bounds_set_center(VuruzEngine_Bounds* self, VuruzEngine_Vector3 value) { self->m_Center = value; }
VuruzEngine_Vector3 Bounds_get_size(VuruzEngine_Bounds* self) { return Vector3_op_Multiply(self->m_Extent, 2.0f); }
void Bounds_set_size(VuruzEngine_Bounds* self, VuruzEngine_Vector3 value) { self->m_Extent = Vector3_op_Multiply(value, 0.5f); }
VuruzEngine_Vector3 Bounds_get_extents(VuruzEngine_Bounds* self) { return self->m_Extent; }
void Bounds_set_extents(VuruzEngine_Bounds* self, VuruzEngine_Vector3 value) { self->m_Extent = value; }

VuruzEngine_Vector3 Bounds_get_min(VuruzEngine_Bounds* self)
{
    return Vector3_op_Subtraction(self->m_Center, self->m_Extent);
}

VuruzEngine_Vector3 Bounds_get_max(VuruzEngine_Bounds* self)
{
    return Vector3_op_Addition(self->m_Center, self->m_Extent);
}

void Bounds_SetMinMax(VuruzEngine_Bounds* self, VuruzEngine_Vector3 min, VuruzEngine_Vector3 max)
{
    self->m_Extent = Vector3_op_Multiply(Vector3_op_Subtraction(max, min), 0.5f);
    self->m_Center = Vector3_op_Addition(min, self->m_Extent);
}

void Bounds_Encapsulate(VuruzEngine_Bounds* self, VuruzEngine_Vector3 point)
{
    Bounds_SetMinMax(self, Vector3_Min(Bounds_get_min(self), point), Vector3_Max(Bounds_get_max(self), point));
}

bool Bounds_op_Equality(VuruzEngine_Bounds lhs, VuruzEngine_Bounds rhs)
{
    return Vector3_op_Equality(lhs.m_Center, rhs.m_Center) && Vector3_op_Equality(lhs.m_Extent, rhs.m_Extent);
}

bool Bounds_op_Inequality(VuruzEngine_Bounds lhs, VuruzEngine_Bounds rhs)
{
    return !Bounds_op_Equality(lhs, rhs);
}

bool Bounds_Equals(VuruzEngine_Bounds* self, ScriptingObject* other)
{
    if (other == nullptr || scripting_object_get_class(other) != VO2ROD_CLASS(VuruzEngine_Bounds))
        return false;
    return Bounds_Equals(self, *static_cast<VuruzEngine_Bounds*>(scripting_object_unbox(other)));
}

bool Bounds_Equals(VuruzEngine_Bounds* self, VuruzEngine_Bounds other)
{
    return Vector3_Equals(&self->m_Center, other.m_Center) && Vector3_Equals(&self->m_Extent, other.m_Extent);
}

int32_t Bounds_GetHashCode(VuruzEngine_Bounds* self)
{
    return Vector3_GetHashCode(&self->m_Center) ^ HashShiftLeft(Vector3_GetHashCode(&self->m_Extent), 2);
}

ScriptingString* Bounds_ToString(VuruzEngine_Bounds* self)
{
    ScriptingArray* args = scripting_array_new(VO2ROD_CLASS(System_Object), sizeof(ScriptingObject*), 2);
    const VuruzEngine_Vector3* parts[] = {&self->m_Center, &self->m_Extent};
    for (uintptr_t i = 0; i < 2; ++i)
        *static_cast<ScriptingObject**>(scripting_array_element_address(args, sizeof(ScriptingObject*), i)) =
            scripting_value_box(VO2ROD_CLASS(VuruzEngine_Vector3), parts[i]);
    return FormatHelper_Format(scripting_string_new("Center: {0}, Extents: {1}"), args);
}

VO2ROD_VALUETYPE_BEGIN(VuruzEngine_Bounds, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "Bounds",
                       kTypeAttrPublic | kTypeAttrSequentialLayout)
    VO2ROD_FIELD(m_Center, "VuruzEngine.Vector3", kFieldAttrPrivate);
    VO2ROD_FIELD(m_Extent, "VuruzEngine.Vector3", kFieldAttrPrivate);
    // Boxed boxes (hash containers, composite formatting) reach these through the method table.
    VO2ROD_METHOD("Equals", BoxedEquals, "System.Boolean", "System.Object", kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("GetHashCode", Bounds_GetHashCode, "System.Int32", "", kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("ToString", Bounds_ToString, "System.String", "", kMethodAttrPublic | kMethodAttrVirtual);
VO2ROD_CLASS_END()
