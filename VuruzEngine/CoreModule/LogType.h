/*
 * Declares the log type enum's layout and the same values as native constants.
 */
#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.LogType: smaller is more severe, except Exception, which filters apart.
struct VuruzEngine_LogType
{
    int32_t value__;
};
struct VuruzEngine_LogType_StaticFields
{
    int32_t Error;
    int32_t Assert;
    int32_t Warning;
    int32_t Log;
    int32_t Exception;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_LogType);

// The order matters: Logger compares these numbers, so filter 2 admits 0, 1 and 2 but not 3.
enum ManagedLogType : int32_t
{
    kManagedLogError = 0,
    kManagedLogAssert = 1,
    kManagedLogWarning = 2,
    kManagedLogLog = 3,
    kManagedLogException = 4,
};
