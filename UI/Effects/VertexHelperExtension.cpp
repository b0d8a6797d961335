#include "UI/Effects/VertexHelperExtension.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/UILibraryImage.h"

void VertexHelperExtension_AddVert(VuruzEngine_UI_VertexHelper* obj, VuruzEngine_Vector3 position,
                                   VuruzEngine_Color32 color, VuruzEngine_Vector2 uv0, VuruzEngine_Vector2 uv1,
                                   VuruzEngine_Vector2 uv2, VuruzEngine_Vector2 uv3, VuruzEngine_Vector3 normal,
                                   VuruzEngine_Vector4 tangent)
{
    VertexHelper_AddVert(obj, position, color, uv0, uv1, uv2, uv3, normal, tangent);
}

VO2ROD_CLASS_BEGIN(VuruzEngine_UI_VertexHelperExtension, VUZ_UI_LIBRARY_IMAGE, "VuruzEngine.UI",
                   "VertexHelperExtension", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic | kTypeAttrAbstract | kTypeAttrSealed)
    VO2ROD_METHOD("AddVert", VertexHelperExtension_AddVert, "System.Void",
                  "VuruzEngine.UI.VertexHelper,VuruzEngine.Vector3,VuruzEngine.Color32,VuruzEngine.Vector2,"
                  "VuruzEngine.Vector2,VuruzEngine.Vector2,VuruzEngine.Vector2,VuruzEngine.Vector3,VuruzEngine.Vector4",
                  kMethodAttrPublic | kMethodAttrStatic);
VO2ROD_CLASS_END()
