#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/Quaternion.h"
#include "VuruzEngine/CoreModule/Vector3.h"

// VuruzEngine.Experimental.U2D.SpriteBone: one bone of a sprite's skeleton, as the sprite stores it.
struct VuruzEngine_Experimental_U2D_SpriteBone
{
    ScriptingString* m_Name;
    VuruzEngine_Vector3 m_Position;
    VuruzEngine_Quaternion m_Rotation;
    float m_Length;
    int32_t m_ParentId;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Experimental_U2D_SpriteBone);
