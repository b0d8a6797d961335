#pragma once
#include "Modules/Physics2D/Solver/p2Math.h"

// What one solve needs to know about its step.
struct p2TimeStep
{
    float dt;
    float inv_dt;  // 0 when dt <= 0
    float dtRatio; // dt times the previous step's inv_dt, scales warm-start impulses
    int velocityIterations;
    int positionIterations;
    bool warmStarting;
};

// Island copies of a body's centre of mass and angle, and of its velocities.
struct p2Position
{
    p2Vec2 c;
    float a;
};

struct p2Velocity
{
    p2Vec2 v;
    float w;
};

// Handed to the joints by the island solve.
struct p2SolverData
{
    p2TimeStep step;
    p2Position* positions;
    p2Velocity* velocities;
};
