#include "VuruzEngine/CoreModule/EngineMarkerAttributes.h"
#include "Platform/VO2ROD/CorlibAttribute.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

namespace
{
constexpr int32_t kAttributeTargetsAssembly = 0x1;
} // namespace

void ContextMenu_ctor(VuruzEngine_ContextMenu* self, ScriptingString* itemName)
{
    self->menuItem = itemName;
}

VO2ROD_CLASS_BEGIN(VuruzEngine_ExtensionOfNativeClassAttribute, VUZ_CORE_MODULE_IMAGE, "VuruzEngine",
                   "ExtensionOfNativeClassAttribute", VO2ROD_DEF(System_Attribute), kTypeAttrPublic | kTypeAttrSealed)
VO2ROD_CLASS_END()
VO2ROD_ATTRIBUTE_USAGE(VuruzEngine_ExtensionOfNativeClassAttribute, kAttributeTargetsClass, false, true);

VO2ROD_CLASS_BEGIN(VuruzEngine_AssemblyIsEditorAssembly, VUZ_CORE_MODULE_IMAGE, "VuruzEngine",
                   "AssemblyIsEditorAssembly", VO2ROD_DEF(System_Attribute), kTypeAttrPublic | kTypeAttrSealed)
VO2ROD_CLASS_END()
VO2ROD_ATTRIBUTE_USAGE(VuruzEngine_AssemblyIsEditorAssembly, kAttributeTargetsAssembly, false, true);

VO2ROD_CLASS_BEGIN(VuruzEngine_ContextMenu, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "ContextMenu",
                   VO2ROD_DEF(System_Attribute), kTypeAttrPublic | kTypeAttrSealed)
VO2ROD_FIELD(menuItem, "System.String", kFieldAttrPublic | kFieldAttrInitOnly);
VO2ROD_METHOD(".ctor", ContextMenu_ctor, "System.Void", "System.String", kMethodAttrPublic | kMethodAttrSpecialName);
VO2ROD_CLASS_END()
VO2ROD_ATTRIBUTE_USAGE(VuruzEngine_ContextMenu, kAttributeTargetsMethod, true, true);

VO2ROD_CLASS_BEGIN(VuruzEngine_PreferBinarySerialization, VUZ_CORE_MODULE_IMAGE, "VuruzEngine",
                   "PreferBinarySerialization", VO2ROD_DEF(System_Attribute), kTypeAttrPublic | kTypeAttrSealed)
VO2ROD_CLASS_END()
VO2ROD_ATTRIBUTE_USAGE(VuruzEngine_PreferBinarySerialization, kAttributeTargetsClass, false, false);
