#pragma once
#include <cstdint>
#include "Platform/VO2ROD/ScriptingAPI.h"

class JSONRead;
class MonoScriptCache;
class ScriptSerializationCache;

// The JSON module's place in the managed-field transfer: its two kinds' tables and command lists.
namespace JSONSerializeModule
{
// Both idempotent: the first adds the table creation to the scripting start-up and the list builder
// to every script class's cache, the second takes both away again.
void Initialize();
void Cleanup();
} // namespace JSONSerializeModule

// The read kind's table, then the write kind's, each replacing any earlier one of its kind.
void CreateJSONTransferers();
// A script class's read then write list, into the cache being built.
void BuildJSONCommandLists(ScriptingClassPtr klass, ScriptSerializationCache& cache, uint8_t& reported);
// Reads the object's fields from the reader's current node with the class's cached read list (a list
// built for this call alone when there is no script cache).
void RunJSONReadCommands(JSONRead& reader, ScriptingObjectPtr object, ScriptingClassPtr klass,
                         MonoScriptCache* scriptCache);

// Gives the static module "JSONSerialize" its load and unload callbacks.
void InstallJSONSerializeModuleCallbacks();
