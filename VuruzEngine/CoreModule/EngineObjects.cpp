#include "VuruzEngine/CoreModule/EngineObjects.h"
#include <cstddef>
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

static_assert(offsetof(VuruzEngine_Object, m_CachedPtr) == 2 * sizeof(void*), "m_CachedPtr follows the header");

VO2ROD_CLASS_BEGIN(VuruzEngine_Object, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "Object", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic | kTypeAttrSequentialLayout)
    VO2ROD_FIELD(m_CachedPtr, "System.IntPtr", kFieldAttrPrivate);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_Component, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "Component",
                   VO2ROD_DEF(VuruzEngine_Object), kTypeAttrPublic)
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_Behaviour, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "Behaviour",
                   VO2ROD_DEF(VuruzEngine_Component), kTypeAttrPublic)
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_MonoBehaviour, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "MonoBehaviour",
                   VO2ROD_DEF(VuruzEngine_Behaviour), kTypeAttrPublic)
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_GameObject, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "GameObject",
                   VO2ROD_DEF(VuruzEngine_Object), kTypeAttrPublic | kTypeAttrSealed)
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_Transform, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "Transform",
                   VO2ROD_DEF(VuruzEngine_Component), kTypeAttrPublic)
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_ScriptableObject, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "ScriptableObject",
                   VO2ROD_DEF(VuruzEngine_Object), kTypeAttrPublic)
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_DisallowMultipleComponent, VUZ_CORE_MODULE_IMAGE, "VuruzEngine",
                   "DisallowMultipleComponent", VO2ROD_DEF(System_Attribute), kTypeAttrPublic | kTypeAttrSealed)
VO2ROD_CLASS_END()
