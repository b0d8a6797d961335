#pragma once
// Stored forms of two physics-settings fields, shared by the manager and the data tool.
#include <cstdint>
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/VectorTransfer.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"

// The broad-phase region bounds as stored: centre and extent.
struct StoredWorldBounds
{
    Vector3f m_Center;
    Vector3f m_Extent;
};

template <> struct SerializeTraits<StoredWorldBounds>
{
    static const char* GetTypeString() { return "AABB"; }
    template <class TransferFunction> static void Transfer(StoredWorldBounds& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.m_Center, "m_Center");
        transfer.Transfer(data.m_Extent, "m_Extent");
    }
};

// The default material reference; no physic material class is registered in this build, so the
// reference is kept as its instance ID under the stored type name.
struct StoredPhysicMaterialReference
{
    int32_t* instanceID;
};

template <> struct SerializeTraits<StoredPhysicMaterialReference>
{
    static const char* GetTypeString() { return "PPtr<PhysicMaterial>"; }
    template <class TransferFunction> static void Transfer(StoredPhysicMaterialReference& data, TransferFunction& transfer)
    {
        TransferPPtrInstanceID(*data.instanceID, transfer);
    }
};
