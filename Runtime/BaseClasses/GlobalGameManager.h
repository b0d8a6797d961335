#pragma once
#include "Runtime/BaseClasses/GameManager.h"

// A project-wide manager, loaded at start-up from "globalgamemanagers" into its slot.
class GlobalGameManager : public GameManager
{
public:
    GlobalGameManager(MemLabelId label, ObjectCreationMode mode);
    ~GlobalGameManager() override;

    const Vuruz::Type* GetType() const override;
    static const Vuruz::Type* GetStaticType();
    // No fields of its own; the root node still names the concrete class.
    DECLARE_OBJECT_TRANSFER()
    // Named after its class ("TimeManager").
    const char* GetName() const override;
};
