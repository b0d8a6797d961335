/*
 * Registers VuruzEngine.GUIElement as an abstract class under Behaviour, so managed code cannot
 * instantiate it directly.
 */
#include "VuruzEngine/CoreModule/GUIElement.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

VO2ROD_CLASS_BEGIN(VuruzEngine_GUIElement, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "GUIElement",
                   VO2ROD_DEF(VuruzEngine_Behaviour), kTypeAttrPublic | kTypeAttrAbstract)
VO2ROD_CLASS_END()
