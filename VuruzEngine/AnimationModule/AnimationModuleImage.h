#pragma once
// The image name of the engine's managed animation module: VUZ_ANIMATION_MODULE_IMAGE, given where
// the animation library declares the event records it fills.
#include "Runtime/Animation/AnimationEventManaged.h"
