#pragma once
#include <initializer_list>
#include "Platform/VO2ROD/CorlibTypes.h"

// The text forms of the social objects: the standard texts of the parts, one after the other
// (strings as they are, boxed values through their ToString, null as nothing).
ScriptingString* SocialText(std::initializer_list<ScriptingObject*> parts);
// The separator the profile, achievement and description texts share.
ScriptingObject* SocialSeparator();
ScriptingObject* SocialLiteral(const char* text);
ScriptingObject* SocialBox(bool value);
ScriptingObject* SocialBox(int32_t value);
ScriptingObject* SocialBox(uint32_t value);
ScriptingObject* SocialBox(int64_t value);
ScriptingObject* SocialBox(double value);
