#pragma once
#include <cstdint>

// Ease numbers as scenes and scripts give them.
enum TweenEase : int32_t
{
    kEaseUnset = 0,
    kEaseLinear = 1,
    kEaseInSine = 2,
    kEaseOutSine = 3,
    kEaseInOutSine = 4,
    kEaseInQuad = 5,
    kEaseOutQuad = 6,
    kEaseInOutQuad = 7,
    kEaseInCubic = 8,
    kEaseOutCubic = 9,
    kEaseInOutCubic = 10,
};

// What a tween eases with when neither its script nor its scene chose: a soft landing reads best on
// the menus' slides, and it is the one place this choice is made.
constexpr int32_t kDefaultEase = kEaseOutQuad;

// t from 0 to 1. Both ends map exactly onto themselves, so a finished tween sits on its end value;
// an unknown number eases linearly.
float Ease_Evaluate(int32_t ease, float t);
