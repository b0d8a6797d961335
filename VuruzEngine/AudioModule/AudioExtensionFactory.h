#pragma once
#include "Platform/VO2ROD/CorlibTypes.h"

// A new scriptable object of the type through the engine's factory, kept only when it derives from
// the extension base class given; else null (and the made object is left to the engine).
ScriptingObject* NewAudioExtension(ScriptingObject* type, ScriptingClass* baseClass);
