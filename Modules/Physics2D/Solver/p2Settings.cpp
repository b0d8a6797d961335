/*
 * Defines the solver's process-wide tuning as plain mutable globals and the function that puts
 * them all back to their start values. Apart from the polygon radius and the job options, each
 * start value is a literal written both in its definition and in the reset, so a changed default
 * has to be edited in both places.
 */
#include "Modules/Physics2D/Solver/p2Settings.h"

float p2_polygonRadius = p2_defaultPolygonRadius;
float p2_velocityThreshold = 1.0f;
float p2_maxLinearCorrection = 0.2f;
float p2_maxAngularCorrection = 0.13962635f;
float p2_maxTranslation = 100.0f;
// Must stay the square of p2_maxTranslation (100 · 100); nothing here derives it, so whoever
// writes one writes both.
float p2_maxTranslationSquared = 10000.0f;
float p2_maxRotation = 157.07964f;
float p2_maxRotationSquared = 24674.012f;
float p2_baumgarte = 0.2f;
float p2_toiBaumgarte = 0.75f;
float p2_timeToSleep = 0.5f;
float p2_linearSleepTolerance = 0.01f;
float p2_angularSleepTolerance = 0.034906585f;

namespace
{
// The solver's own start values; the settings replace the whole record once applied.
const PhysicsJobOptions2D kStartJobOptions = {false, false, 100, 10, 100, 250, 250, 50, 50, 100, 100, 100, 1, 10, 10, 50, 50};
}

PhysicsJobOptions2D p2_jobOptions = kStartJobOptions;

void p2ResetGlobals()
{
    p2_polygonRadius = p2_defaultPolygonRadius;
    p2_velocityThreshold = 1.0f;
    p2_maxLinearCorrection = 0.2f;
    p2_maxAngularCorrection = 0.13962635f;
    p2_maxTranslation = 100.0f;
    p2_maxTranslationSquared = 10000.0f;
    p2_maxRotation = 157.07964f;
    p2_maxRotationSquared = 24674.012f;
    p2_baumgarte = 0.2f;
    p2_toiBaumgarte = 0.75f;
    p2_timeToSleep = 0.5f;
    p2_linearSleepTolerance = 0.01f;
    p2_angularSleepTolerance = 0.034906585f;
    p2_jobOptions = kStartJobOptions;
}
