/*
 * Gives the engine's start-up one managed entry point, which sets up the log writer and does
 * nothing else.
 */
#include "VuruzEngine/CoreModule/ClassLibraryInitializer.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"
#include "VuruzEngine/CoreModule/VuruzLogWriter.h"

void ClassLibraryInitializer_Init()
{
    VuruzLogWriter_Init();
}

// Abstract and sealed together are how metadata marks a static class.
VO2ROD_CLASS_BEGIN(VuruzEngine_ClassLibraryInitializer, VUZ_CORE_MODULE_IMAGE, "VuruzEngine",
                   "ClassLibraryInitializer", VO2ROD_DEF(System_Object),
                   kTypeAttrNotPublic | kTypeAttrAbstract | kTypeAttrSealed)
    VO2ROD_METHOD("Init", ClassLibraryInitializer_Init, "System.Void", "", kMethodAttrPrivate | kMethodAttrStatic);
VO2ROD_CLASS_END()
