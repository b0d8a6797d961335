#pragma once
#include <cstdint>
#include "Platform/UIKit/AffineTransform.h"

class View;
class ViewController;

// Orientation codes shared by the engine and the platform: 0 not set, 1 portrait, 2 portrait upside
// down, 3 landscape left (the platform's landscape right), 4 landscape right. A mask has bit
// (1 << code) for each allowed code. Main thread.

// 2: a half turn; 3: a quarter turn; 4: a quarter turn back; anything else: identity.
CGAffineTransform TransformForOrientation(int32_t orientation);
CGAffineTransform TransformBetweenOrientations(int32_t from, int32_t to);
// Codes above 4 become portrait; 0 to 4 stay.
int32_t ConvertToEngineOrientation(int32_t orientation);
int32_t ConvertToPlatformOrientation(int32_t orientation);
// The mask of the orientations scripts allow auto-rotation to.
uint64_t OrientationMaskFromEngine();
// Where the controller's screen puts its interface's origin in the fixed, portrait-up space.
int32_t InterfaceOrientationOfController(const ViewController* controller);
int32_t EngineOrientationOfController(const ViewController* controller);
// The orientation a rotation by the transform leads to from the current one. Interface rotations
// turn by multiples of a quarter; any other angle is a programming error.
int32_t OrientationAfterTransform(int32_t current, const CGAffineTransform& transform);
// Turns the view from the controller's orientation to the target one, swapping its bounds' sides
// for a quarter turn.
void OrientViewForController(const ViewController* controller, View* view, int32_t target);
