#pragma once
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Utilities/CoreString.h"

// JSON text to a managed object: the given object's fields are overwritten, or (with no object) a new
// object of the class is made and filled. On bad text the result is null, exception holds a
// System.ArgumentException with the message and no object is made or changed.
ScriptingObjectPtr JsonFromJson(const core::string& text, ScriptingObjectPtr overwrite, ScriptingClassPtr klass,
                                ScriptingExceptionPtr* exception);

// Both parse the writable text in place; on failure error holds the message. textPadded: the text
// is followed by kJsonTextPadding readable bytes.
ScriptingObjectPtr FromJsonNewObject(char* text, ScriptingClassPtr klass, core::string& error,
                                     bool textPadded = false);
bool FromJsonOverwrite(char* text, ScriptingObjectPtr object, core::string& error, bool textPadded = false);
