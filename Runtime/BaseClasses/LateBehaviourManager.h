#pragma once
#include "Runtime/BaseClasses/BaseBehaviourManager.h"

// Calls LateUpdate on every behaviour queued with it; the player loop runs it once per frame,
// after the Update managers.
class LateBehaviourManager : public BaseBehaviourManager
{
public:
    void Update() override;
};
