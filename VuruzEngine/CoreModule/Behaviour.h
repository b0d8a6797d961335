#pragma once
#include "Platform/VO2ROD/ClassBuilder.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// VuruzEngine.Behaviour: the enabled flag of a component, all of it native.
bool Behaviour_get_enabled(VuruzEngine_Behaviour* self);
void Behaviour_set_enabled(VuruzEngine_Behaviour* self, bool value);
// Enabled, with its game object active in the hierarchy.
bool Behaviour_get_isActiveAndEnabled(VuruzEngine_Behaviour* self);

void DescribeBehaviourMembers(ClassBuilder& builder);
