#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibDateTime.h"

// The platform's dates are 32-bit signed seconds since 1970-01-01 00:00:00, added to a base date
// without a time-zone kind as a floating-point count (to the millisecond, like AddSeconds).
System_DateTime SocialDateFromSeconds(int32_t seconds);
