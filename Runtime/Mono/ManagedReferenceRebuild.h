#pragma once
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Utilities/CoreString.h"

class MonoScript;
class Object;
class SerializableManagedRef;

// The scripting host's half of managed references: what the object model's reference cannot do
// without the runtime (finding caches, creating and binding managed instances).

// Releases the old instance, installs the script's cache (the script's, else the class's) and, for a
// usable script type, creates the managed instance (or binds the given one) as the owner's.
void RebuildManagedInstance(SerializableManagedRef& reference, Object& owner, ScriptingClassPtr klass,
                            ScriptingObjectPtr instance, Object* script);
// Gives the owner the script of the class (its listed asset, else a new one) and builds or binds its
// managed instance. False when the class may not be instantiated or the script was refused.
bool SetScriptFromClass(SerializableManagedRef& reference, Object& owner, ScriptingClassPtr klass,
                        ScriptingObjectPtr instance);
// Sets the script reference when the owner may take it (else it ends up empty), then rebuilds.
void SetScript(SerializableManagedRef& reference, Object& owner, MonoScript* script);
// The live owner's name, else the script's class name.
core::string GetManagedReferenceDisplayName(const SerializableManagedRef& reference, const Object* owner);
// The class name of the loaded script, else of the cached class; empty for neither.
core::string GetManagedReferenceClassName(const SerializableManagedRef& reference);

// Installs the rebuild, the cache counting and the script-class query into the object model's
// reference; null arguments would remove them, so clean-up calls the remover.
void InstallManagedReferenceHooks();
void RemoveManagedReferenceHooks();
