#pragma once
#include "Typeset/Text.h"

// A text object with no component or engine object behind it: its dirty markings and its sizing
// step do nothing, so the input and tag passes can run on their own (fuzzing, benchmarks). It has a
// text info of its own and is kept alive by a strong handle. Needs the text image's runtime.
Typeset_TYP_Text* NewDetachedText();
