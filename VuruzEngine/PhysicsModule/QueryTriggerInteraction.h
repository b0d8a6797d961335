/*
 * Declares the enum in three parts: the layout of a value, the static storage of its members, and
 * native constants that C++ code can use directly.
 */
#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.QueryTriggerInteraction: whether a query reports trigger colliders.
struct VuruzEngine_QueryTriggerInteraction
{
    int32_t value__;
};
struct VuruzEngine_QueryTriggerInteraction_StaticFields
{
    int32_t UseGlobal;
    int32_t Ignore;
    int32_t Collide;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_QueryTriggerInteraction);

enum ManagedQueryTriggerInteraction : int32_t
{
    kManagedQueryTriggerUseGlobal = 0,
    kManagedQueryTriggerIgnore = 1,
    kManagedQueryTriggerCollide = 2,
};
