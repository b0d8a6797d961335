/*
 * Gives the task root's virtual destructor its single out-of-line definition.
 */
#include "Modules/Physics2D/Solver/p2Task.h"

p2Task::~p2Task() {}
