#pragma once
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"

// Base of the managers that live in the manager context (ManagerContext.h): project-wide settings
// and services, and per-scene settings. Abstract; the concrete managers derive from
// GlobalGameManager or LevelGameManager.
class GameManager : public Object
{
public:
    GameManager(MemLabelId label, ObjectCreationMode mode);
    ~GameManager() override;

    // Empties every slot of the manager context that still holds this manager.
    void MainThreadCleanup() override;
    const Vuruz::Type* GetType() const override;
    static const Vuruz::Type* GetStaticType();
    // No fields of its own; the root node still names the concrete class.
    DECLARE_OBJECT_TRANSFER()

    // Managers are project settings, never unused assets: the unused-object collector leaves them
    // alone. True for every manager of this build.
    virtual bool ShouldIgnoreInGarbageDependencyTracking() const;
    // Hooks around the loading of the whole manager set; no manager of this build needs them.
    virtual void OnManagersLoaded();
    virtual void OnManagersUnloading();
};
