#pragma once
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Utilities/CoreString.h"

class MonoScript;
class Object;
class SerializableManagedRef;

// The scripting host's half of managed references: what the object model's reference cannot do
// without the runtime (finding caches, creating and binding managed instances).

// Installs the script's cache (when it is of the class), else the scripting host's cache of the
// class, unless the reference has one already.
void EnsureScriptCache(SerializableManagedRef& reference, Object& owner, ScriptingClassPtr klass, Object* script);
// Releases the old instance, ensures the cache and, for a supported script type, binds the given
// instance or creates and constructs a new one bound to the owner.
void RebuildManagedInstance(SerializableManagedRef& reference, Object& owner, ScriptingClassPtr klass,
                            ScriptingObjectPtr instance, Object* script);
// The class's listed script when the reference may instantiate the class and the script compiled;
// null otherwise (a null class and an uncompiled script are logged, a missing script is not).
MonoScript* FindScriptForClass(SerializableManagedRef& reference, ScriptingClassPtr klass);
// Gives the owner the script of the class (its listed asset, a new one for a class without) and
// builds or binds its managed instance. When no script may be used, the reference is emptied and the
// answer is false.
bool SetScriptFromClass(SerializableManagedRef& reference, Object& owner, ScriptingClassPtr klass,
                        ScriptingObjectPtr instance);
// A copy's script: the other reference's script, else the class of its cache.
void SetScriptFromReference(SerializableManagedRef& reference, Object& owner, const SerializableManagedRef& other);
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
