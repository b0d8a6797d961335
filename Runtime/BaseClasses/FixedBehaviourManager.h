#pragma once
#include "Runtime/BaseClasses/BaseBehaviourManager.h"

// Calls FixedUpdate on every behaviour queued with it. The player loop runs it once per due fixed
// step, and only while the world is playing this frame.
class FixedBehaviourManager : public BaseBehaviourManager
{
public:
    void Update() override;
};
