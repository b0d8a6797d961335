#pragma once
#include <cstdint>

// The analytics time stamps. The wall clock is read once, so a change of the device clock while the
// game runs does not move "ts"; later values follow the start-up clock (GetTimeSinceStartup, which a
// test replaces to move time).
namespace AnalyticsClock
{
// Milliseconds since 1970-01-01 UTC.
uint64_t EpochMs();
// EpochMs at a start-up clock reading in seconds that the caller took, so that both clocks of one
// moment come from one reading.
uint64_t EpochMsAt(double startupSeconds);
// The start-up clock in seconds and in milliseconds.
double NowSeconds();
double NowMs();
// Whole seconds of the start-up clock, the unit of the queue's and the dispatcher's timers.
uint32_t SecondsSinceStartup();
// Takes both first readings again at the next call; for tests that install their own start-up clock,
// while no other thread stamps.
void Restart();
} // namespace AnalyticsClock
