#include "VuruzEngine/GameCenterModule/SocialDates.h"
#include <cmath>

System_DateTime SocialDateFromSeconds(int32_t seconds)
{
    const double milliseconds = std::round(static_cast<double>(seconds) * 1000.0);
    System_DateTime date;
    DateTime_ctor_ticks(&date, kDateTimeUnixEpochTicks + static_cast<int64_t>(milliseconds) * 10000);
    return date;
}
