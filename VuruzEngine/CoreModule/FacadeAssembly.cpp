#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

// "VuruzEngine.dll" holds no types of its own: the scripting manager finds the engine's classes
// under its name in the module assemblies listed after it. Like every assembly it has the global
// "<Module>" type.
namespace
{
struct VuruzEngineFacade_Module
{
    ScriptingObject header;
};
} // namespace

VO2ROD_CLASS_BEGIN(VuruzEngineFacade_Module, VUZ_ENGINE_FACADE_IMAGE, "", "<Module>", VO2ROD_DEF(System_Object),
                   kTypeAttrNotPublic)
VO2ROD_CLASS_END()
