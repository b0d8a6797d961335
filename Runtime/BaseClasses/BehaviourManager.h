#pragma once
#include "Runtime/BaseClasses/BaseBehaviourManager.h"

// Calls Update on every behaviour queued with it; the player loop runs it once per frame.
class BehaviourManager : public BaseBehaviourManager
{
public:
    void Update() override;
};
