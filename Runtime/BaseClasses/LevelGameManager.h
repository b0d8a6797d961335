#pragma once
#include "Runtime/BaseClasses/GameManager.h"

// A per-scene manager; scene loading puts it into its slot.
class LevelGameManager : public GameManager
{
public:
    LevelGameManager(MemLabelId label, ObjectCreationMode mode);
    ~LevelGameManager() override;

    const Vuruz::Type* GetType() const override;
    static const Vuruz::Type* GetStaticType();
    // No fields of its own; the root node still names the concrete class.
    DECLARE_OBJECT_TRANSFER()
    // Named after its class ("RenderSettings").
    const char* GetName() const override;
};
