/*
 * Registers MeshRenderer as a public class deriving from Renderer, adding just one empty private
 * method whose entry in the table makes its name findable.
 */
#include "VuruzEngine/CoreModule/MeshRenderer.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

void MeshRenderer_DontStripMeshRenderer(VuruzEngine_MeshRenderer*) {}

VO2ROD_CLASS_BEGIN(VuruzEngine_MeshRenderer, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "MeshRenderer",
                   VO2ROD_DEF(VuruzEngine_Renderer), kTypeAttrPublic)
    VO2ROD_METHOD("DontStripMeshRenderer", MeshRenderer_DontStripMeshRenderer, "System.Void", "", kMethodAttrPrivate);
VO2ROD_CLASS_END()
