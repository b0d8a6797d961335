#pragma once
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Utilities/CoreString.h"

// Managed classes and methods named by assembly file name, namespace and class path. The Get forms
// are silent and return null; the Require forms post one error line on a miss. Nothing is cached
// here: callers keep what they resolve.

// The current scripting manager's MonoManager::GetScriptingClass; null without a manager.
ScriptingClassPtr FindScriptingClassInAssembly(const char* assembly, const char* namespaze, const char* name);

// The class path may name nested classes with '/', as in "ProfilerMarker/AutoScope".
ScriptingClassPtr GetScriptingClassByName(const char* assembly, const char* namespaze, const char* classPath);
// Posts "Unable to find type [<assembly>]<namespace>.<classPath>" on a miss.
ScriptingClassPtr RequireScriptingClassByName(const char* assembly, const char* namespaze, const char* classPath);
// Any parameter count, base classes searched.
ScriptingMethodPtr GetScriptingMethodByName(const char* assembly, const char* namespaze, const char* classPath,
                                            const char* methodName);
// Posts "Unable to find method <m> in [<assembly>]<namespace>.<classPath>" on a miss (a missing class
// gives only this line).
ScriptingMethodPtr RequireScriptingMethodByName(const char* assembly, const char* namespaze, const char* classPath,
                                                const char* methodName);

// Searches the class and its bases, each class alone, upwards; the stop class and what lies above it
// are not searched.
ScriptingMethodPtr FindMethodInClassHierarchyUntil(const char* methodName, ScriptingClassPtr klass,
                                                   ScriptingClassPtr stopClass);
// The class itself when it is the stop class or not a generic definition, else the same for its parent.
ScriptingClassPtr FindFirstNonGenericClassUpTo(ScriptingClassPtr klass, ScriptingClassPtr stopClass);

// Core-library generic collections ("List`1", "Dictionary`2").
bool IsGenericListClass(ScriptingClassPtr klass);
bool IsGenericDictionaryClass(ScriptingClassPtr klass);
// The list's item array: the first instance field after the object header; null for other classes.
ScriptingFieldPtr GetGenericListItemsField(ScriptingClassPtr klass);

// "Unsupported enum type '<type>' used for field '<field>' in class '<class>'".
core::string FormatUnsupportedEnumTypeMessage(ScriptingFieldPtr field);
