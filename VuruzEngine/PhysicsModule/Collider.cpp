#include "VuruzEngine/PhysicsModule/Collider.h"
#include "VuruzEngine/PhysicsModule/PhysicsModuleImage.h"

VO2ROD_CLASS_BEGIN(VuruzEngine_Collider, VUZ_PHYSICS_MODULE_IMAGE, "VuruzEngine", "Collider",
                   VO2ROD_DEF(VuruzEngine_Component), kTypeAttrPublic)
VO2ROD_CLASS_END()
