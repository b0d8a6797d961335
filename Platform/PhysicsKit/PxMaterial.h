#pragma once
// Surface properties. Two materials in contact combine by the larger of their combine modes
// (average < min < multiply < max), as the engine's material settings expect.
#include <cstdint>

namespace physx
{
enum class PxCombineMode : int32_t
{
    eAVERAGE = 0,
    eMIN = 1,
    eMULTIPLY = 2,
    eMAX = 3,
};

class PxMaterial
{
public:
    PxMaterial(float staticFriction, float dynamicFriction, float restitution)
        : m_StaticFriction(staticFriction), m_DynamicFriction(dynamicFriction), m_Restitution(restitution)
    {
    }
    void setStaticFriction(float v) { m_StaticFriction = v; }
    void setDynamicFriction(float v) { m_DynamicFriction = v; }
    void setRestitution(float v) { m_Restitution = v; }
    void setFrictionCombineMode(PxCombineMode m) { m_FrictionCombine = m; }
    void setRestitutionCombineMode(PxCombineMode m) { m_RestitutionCombine = m; }
    float getStaticFriction() const { return m_StaticFriction; }
    float getDynamicFriction() const { return m_DynamicFriction; }
    float getRestitution() const { return m_Restitution; }
    PxCombineMode getFrictionCombineMode() const { return m_FrictionCombine; }
    PxCombineMode getRestitutionCombineMode() const { return m_RestitutionCombine; }
    // The physics object forgets it, so that its own release does not free it again.
    void release();

    static float combine(float a, PxCombineMode ma, float b, PxCombineMode mb);

private:
    float m_StaticFriction;
    float m_DynamicFriction;
    float m_Restitution;
    PxCombineMode m_FrictionCombine = PxCombineMode::eAVERAGE;
    PxCombineMode m_RestitutionCombine = PxCombineMode::eAVERAGE;
};
}
