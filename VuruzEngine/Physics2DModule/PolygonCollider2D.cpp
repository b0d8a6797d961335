#include "VuruzEngine/Physics2DModule/PolygonCollider2D.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/CorlibString.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/Physics2DModule/Physics2DModuleImage.h"

void PolygonCollider2D_SetPath(VuruzEngine_PolygonCollider2D* self, int32_t index, ScriptingArray* points)
{
    if (index < 0)
    {
        // The single-text form of the exception: the text names the parameter, with the index in it.
        ScriptingString* parameter = String_Format1(scripting_string_new("Negative path index {0} is invalid."),
                                                    scripting_value_box(VO2ROD_CLASS(System_Int32), &index));
        ScriptingObject* exception = scripting_exception_from_name_msg(
            scripting_get_corlib(), "System", "ArgumentOutOfRangeException",
            "Specified argument was out of the range of valid values.");
        reinterpret_cast<System_ArgumentException*>(exception)->m_paramName = parameter;
        scripting_raise_exception(exception);
    }
    Binding::PolygonCollider2D_SetPath_Internal::Call(reinterpret_cast<ScriptingObjectPtr>(self), index, points);
}

VO2ROD_CLASS_BEGIN(VuruzEngine_PolygonCollider2D, VUZ_PHYSICS2D_MODULE_IMAGE, "VuruzEngine", "PolygonCollider2D",
                   VO2ROD_DEF(VuruzEngine_Collider2D), kTypeAttrPublic | kTypeAttrSealed)
VO2ROD_CLASS_END()
