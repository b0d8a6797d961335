/*
 * Exposes the MeshFilter class to the runtime and forwards its two mesh setters to the engine. A
 * script's call arrives through the method table at the end, and the setter passes filter and mesh
 * on as plain object pointers. No mesh is kept on this side.
 */
#include "VuruzEngine/CoreModule/MeshFilter.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

namespace
{
// Takes void* because filter and mesh are structs with no common C++ base; only the pointer's type
// changes, so null stays null.
ScriptingObject* AsObject(void* value)
{
    return reinterpret_cast<ScriptingObject*>(value);
}
} // namespace

void MeshFilter_set_sharedMesh(VuruzEngine_MeshFilter* self, VuruzEngine_Mesh* value)
{
    Binding::MeshFilter_set_sharedMesh::Call(AsObject(self), AsObject(value));
}

void MeshFilter_set_mesh(VuruzEngine_MeshFilter* self, VuruzEngine_Mesh* value)
{
    Binding::MeshFilter_set_mesh::Call(AsObject(self), AsObject(value));
}

void MeshFilter_DontStripMeshFilter(VuruzEngine_MeshFilter*) {}

VO2ROD_CLASS_BEGIN(VuruzEngine_MeshFilter, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "MeshFilter",
                   VO2ROD_DEF(VuruzEngine_Component), kTypeAttrPublic | kTypeAttrSealed)
    const uint32_t kProperty = kMethodAttrPublic | kMethodAttrSpecialName;
    VO2ROD_METHOD("set_sharedMesh", MeshFilter_set_sharedMesh, "System.Void", "VuruzEngine.Mesh", kProperty);
    VO2ROD_METHOD("set_mesh", MeshFilter_set_mesh, "System.Void", "VuruzEngine.Mesh", kProperty);
    VO2ROD_METHOD("DontStripMeshFilter", MeshFilter_DontStripMeshFilter, "System.Void", "", kMethodAttrPrivate);
VO2ROD_CLASS_END()
