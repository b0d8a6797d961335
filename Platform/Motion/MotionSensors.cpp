/*
 * Holds the one sensor state that all motion managers read.
 */
#include "Platform/Motion/MotionSensors.h"

namespace
{
MotionSensors s_Sensors;
} // namespace

MotionSensors& GetMotionSensors()
{
    return s_Sensors;
}

void ResetMotionSensors()
{
    // Assigns in place, so references already handed out stay valid and see the defaults.
    s_Sensors = MotionSensors();
}
