#pragma once
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Math/VectorTransfer.h"

// A 2D collider as older data stores it: the base fields, the offset under the name that version
// gave it, then the kind's own fields.
template <class Collider, class Fields> struct StoredCollider2D
{
    Collider* collider;
    const char* offsetName;
    Fields fields;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        Collider& c = *collider;
        transfer.SetVersion(1);
        PPtr<GameObject> gameObject(c.GetGameObjectPtr());
        transfer.Transfer(gameObject, "m_GameObject");
        uint8_t enabled = c.GetEnabled() ? 1 : 0;
        transfer.Transfer(enabled, "m_Enabled");
        transfer.Align();
        transfer.Transfer(c.m_Density, "m_Density");
        transfer.Transfer(c.m_Material, "m_Material");
        transfer.Transfer(c.m_IsTrigger, "m_IsTrigger");
        transfer.Transfer(c.m_UsedByEffector, "m_UsedByEffector");
        transfer.Transfer(c.m_UsedByComposite, "m_UsedByComposite");
        transfer.Align();
        transfer.Transfer(c.m_Offset, offsetName);
        fields(c, transfer);
    }
};
