#pragma once
#include "Runtime/BaseClasses/BaseBehaviourManager.h"

// Calls Update on every behaviour queued with it. No player-loop step runs it and no behaviour of
// this build queues itself here; it is kept for the classes that will.
class UpdateManager : public BaseBehaviourManager
{
public:
    void Update() override;
};
