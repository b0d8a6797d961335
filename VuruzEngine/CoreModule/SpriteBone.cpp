/*
 * Describes the sprite bone to the runtime as a public, serializable value type. The layout is
 * sequential, so the entries follow the member order of the struct in SpriteBone.h and must change
 * together with it.
 */
#include "VuruzEngine/CoreModule/SpriteBone.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

VO2ROD_VALUETYPE_BEGIN(VuruzEngine_Experimental_U2D_SpriteBone, VUZ_CORE_MODULE_IMAGE,
                       "VuruzEngine.Experimental.U2D", "SpriteBone",
                       kTypeAttrPublic | kTypeAttrSequentialLayout | kTypeAttrSerializable)
    VO2ROD_FIELD(m_Name, "System.String", kFieldAttrPrivate);
    VO2ROD_FIELD(m_Position, "VuruzEngine.Vector3", kFieldAttrPrivate);
    VO2ROD_FIELD(m_Rotation, "VuruzEngine.Quaternion", kFieldAttrPrivate);
    VO2ROD_FIELD(m_Length, "System.Single", kFieldAttrPrivate);
    VO2ROD_FIELD(m_ParentId, "System.Int32", kFieldAttrPrivate);
VO2ROD_CLASS_END()
