#pragma once
#include "Modules/Physics2D/Solver/p2Distance.h"

struct p2TOIInput
{
    p2DistanceProxy proxyA;
    p2DistanceProxy proxyB;
    p2Sweep sweepA;
    p2Sweep sweepB;
    float tMax; // the sweep interval is [0, tMax]
};

struct p2TOIOutput
{
    enum State
    {
        e_unknown = 0,
        e_failed = 1,
        e_overlapped = 2,
        e_touching = 3,
        e_separated = 4
    };
    State state;
    float t;
};

// Conservative advancement with a separating axis per pass, solved by mixed bisection and secant steps.
void p2TimeOfImpact(p2TOIOutput* output, const p2TOIInput* input);
