#pragma once
#include "Modules/Physics2D/Solver/p2RangedTask.h"

// The flag resets before the continuous solve.
class p2ClearContinuousFlagsTask : public p2RangedTask
{
public:
    using p2RangedTask::p2RangedTask;
};
