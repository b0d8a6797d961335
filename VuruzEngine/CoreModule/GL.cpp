/*
 * Exposes VuruzEngine.GL to managed code with one static method, LoadOrtho, which goes straight to
 * the engine's binding and keeps no state here.
 */
#include "VuruzEngine/CoreModule/GL.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

void GL_LoadOrtho()
{
    Binding::GL_LoadOrtho::Call();
}

VO2ROD_CLASS_BEGIN(VuruzEngine_GL, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "GL", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic | kTypeAttrSealed)
    VO2ROD_METHOD("LoadOrtho", GL_LoadOrtho, "System.Void", "", kMethodAttrPublic | kMethodAttrStatic);
VO2ROD_CLASS_END()
