#pragma once
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibTypes.h"

// Marks the engine reads on assemblies, classes and methods.

// On a managed class that extends a native engine class.
struct VuruzEngine_ExtensionOfNativeClassAttribute
{
    System_Object base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_ExtensionOfNativeClassAttribute);

// On an assembly that only the editor loads; the player never runs its scripts.
struct VuruzEngine_AssemblyIsEditorAssembly
{
    System_Object base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_AssemblyIsEditorAssembly);

// On a script method offered in the component's context menu; the item text names it there.
struct VuruzEngine_ContextMenu
{
    System_Object base;
    ScriptingString* menuItem;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_ContextMenu);

void ContextMenu_ctor(VuruzEngine_ContextMenu* self, ScriptingString* itemName);

// On a scriptable-object class whose assets are kept in binary form.
struct VuruzEngine_PreferBinarySerialization
{
    System_Object base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_PreferBinarySerialization);
