#pragma once
#include <cstdint>
#include "Runtime/Animation/animcore/ControllerConstant.h"

namespace animcore
{
// True when every index inside the constant stays inside what it counts: layers' state machines
// and synchronized-layer slots (a machine has at most one slot per layer), default states,
// transition and selector destinations, states' blend trees, blend-tree children and neighbours,
// leaf clips (below clipCount) and parameter slots. The evaluation indexes with them unchecked in
// places, so a constant that fails is not played.
bool IsControllerConstantValid(const ControllerConstant& constant, uint32_t clipCount);
} // namespace animcore
