#pragma once
#include <cstdint>
#include "Runtime/BaseClasses/PPtr.h"

// A reference held as the target's instance ID and stored as "PPtr<Class>" under a fixed class
// name: the shape names classes whose libraries sit above the particle system or do not exist yet.
template <const char* kTypeName> class ShapeSourceReference
{
public:
    int32_t GetInstanceID() const { return m_InstanceID; }
    void SetInstanceID(int32_t instanceID) { m_InstanceID = instanceID; }
    bool IsNull() const { return m_InstanceID == 0; }

    static const char* GetTypeString() { return kTypeName; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferPPtrInstanceID(m_InstanceID, transfer);
    }

private:
    int32_t m_InstanceID = 0;
};

inline constexpr char kPPtrMeshTypeName[] = "PPtr<Mesh>";
inline constexpr char kPPtrMeshRendererTypeName[] = "PPtr<MeshRenderer>";
inline constexpr char kPPtrSkinnedMeshRendererTypeName[] = "PPtr<SkinnedMeshRenderer>";
inline constexpr char kPPtrSpriteTypeName[] = "PPtr<Sprite>";
inline constexpr char kPPtrSpriteRendererTypeName[] = "PPtr<SpriteRenderer>";
inline constexpr char kPPtrTexture2DTypeName[] = "PPtr<Texture2D>";
