#pragma once
#include "Modules/Physics2D/Solver/p2RangedTask.h"

// The flag resets before the discrete solve.
class p2ClearFlagsTask : public p2RangedTask
{
public:
    using p2RangedTask::p2RangedTask;
};
