#include "UI/Core/GraphicModifiers.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/ILogHandler.h"
#include "VuruzEngine/CoreModule/UILibraryImage.h"

VuruzEngine_Material* IMaterialModifier_GetModifiedMaterial(ScriptingObject* modifier, VuruzEngine_Material* baseMaterial)
{
    typedef VuruzEngine_Material* (*Function)(ScriptingObject*, VuruzEngine_Material*);
    return reinterpret_cast<Function>(
        ResolveInterfaceMethod(modifier, VO2ROD_CLASS(VuruzEngine_UI_IMaterialModifier), 0))(modifier, baseMaterial);
}

void IMeshModifier_ModifyMesh(ScriptingObject* modifier, VuruzEngine_Mesh* mesh)
{
    typedef void (*Function)(ScriptingObject*, VuruzEngine_Mesh*);
    reinterpret_cast<Function>(ResolveInterfaceMethod(modifier, VO2ROD_CLASS(VuruzEngine_UI_IMeshModifier), 0))(modifier,
                                                                                                             mesh);
}

void IMeshModifier_ModifyMesh(ScriptingObject* modifier, VuruzEngine_UI_VertexHelper* verts)
{
    typedef void (*Function)(ScriptingObject*, VuruzEngine_UI_VertexHelper*);
    reinterpret_cast<Function>(ResolveInterfaceMethod(modifier, VO2ROD_CLASS(VuruzEngine_UI_IMeshModifier), 1))(modifier,
                                                                                                             verts);
}

VO2ROD_INTERFACE_BEGIN(VuruzEngine_UI_IMaterialModifier, VUZ_UI_LIBRARY_IMAGE, "VuruzEngine.UI", "IMaterialModifier",
                       kTypeAttrPublic)
    VO2ROD_ABSTRACT_METHOD("GetModifiedMaterial", "VuruzEngine.Material", "VuruzEngine.Material", kMethodAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_INTERFACE_BEGIN(VuruzEngine_UI_IMeshModifier, VUZ_UI_LIBRARY_IMAGE, "VuruzEngine.UI", "IMeshModifier",
                       kTypeAttrPublic)
    VO2ROD_ABSTRACT_METHOD("ModifyMesh", "System.Void", "VuruzEngine.Mesh", kMethodAttrPublic);
    VO2ROD_ABSTRACT_METHOD("ModifyMesh", "System.Void", "VuruzEngine.UI.VertexHelper", kMethodAttrPublic);
VO2ROD_CLASS_END()
