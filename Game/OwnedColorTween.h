#pragma once
#include <cstdint>
#include "Platform/Tweens/Tween.h"
#include "VuruzEngine/CoreModule/Color.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// A colour tween over a getter and a setter of an engine object that the tween finds again by
// instance ID on every step, so a destroyed owner only stops the writes. The tween before in the same
// slot is killed first: a press and a release never fight over the colour.
typedef VuruzEngine_Color (*OwnedColorGetter)(VuruzEngine_Object* owner);
typedef void (*OwnedColorSetter)(VuruzEngine_Object* owner, VuruzEngine_Color value);

Tween* OwnedColorTween_Start(VuruzEngine_Object* owner, OwnedColorGetter getter, OwnedColorSetter setter,
                             VuruzEngine_Color end, float duration, uint64_t* slot);
