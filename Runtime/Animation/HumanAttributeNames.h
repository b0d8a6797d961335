#pragma once
// The 200 scalar human animation attributes (motion and root transforms, limb goals, body and
// finger muscles, translation degrees of freedom). Their index order is part of the clip format:
// a muscle clip's channel table has one entry per attribute in this order.
#include <cstdint>
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/Utilities/DynamicArray.h"

namespace animcore
{
constexpr int32_t kHumanAnimationAttributeCount = 200;
// The first attribute that is not a motion or root value (goals, muscles, TDoF).
constexpr int32_t kFirstHumanoidAttribute = 14;

struct HumanAnimationAttributeHash
{
    uint32_t index;
    uint32_t hash;
};

extern dynamic_array<core::string> kHumanAnimationAttributeNames;
extern HumanAnimationAttributeHash kHumanAnimationAttributeHashes[kHumanAnimationAttributeCount];

void InitializeHumanAnimationAttributeNames();
void ClearHumanAnimationAttributeNames();
// The attribute whose name has this CRC-32, or -1 (also before the table is built).
int32_t FindHumanAnimationAttribute(uint32_t hash);
// The attribute named so, or -1; builds the table on first use.
int32_t FindHumanAnimationAttributeByName(const char* name);

const char* GetHumanBoneName(uint32_t index);
const char* GetMuscleName(uint32_t index);
// -1 outside 0..20.
int32_t GetTDoFBone(int32_t index);
} // namespace animcore
