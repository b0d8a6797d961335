#pragma once

// Cheap power approximations for the mixer's per-frame gains, where a few parts in a thousand do
// not matter and a call to powf per parameter would.
float FastLog2(float x);
float FastExp2(float y);
// 1 - (1 - a)^(1/b), and 1 when b is not positive.
float FastBlendPower(float a, float b);
float FastDecibelsToPowerRatio(float decibels);
