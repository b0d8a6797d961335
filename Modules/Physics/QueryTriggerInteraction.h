#pragma once
#include <cstdint>

// Whether a query reports trigger colliders; passed through from managed code unchanged.
enum QueryTriggerInteraction : int32_t
{
    kQueryTriggerUseGlobal = 0,
    kQueryTriggerIgnore = 1,
    kQueryTriggerCollide = 2,
};
