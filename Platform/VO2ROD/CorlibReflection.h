#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

class ClassBuilder;
struct ScriptingMethod;

enum BindingFlags : int32_t
{
    kBindingIgnoreCase = 0x1,
    kBindingDeclaredOnly = 0x2,
    kBindingInstance = 0x4,
    kBindingStatic = 0x8,
    kBindingPublic = 0x10,
    kBindingNonPublic = 0x20,
};

// System.Reflection.MethodInfo: the method record it stands for.
struct System_Reflection_MethodInfo
{
    System_Object base;
    const ScriptingMethod* m_Method;
};
VO2ROD_DECLARE_CLASS(System_Reflection_MethodInfo);

// Type.GetMethod(name, flags): the one method of that name the flags select, searching the type and,
// unless DeclaredOnly, its bases (whose private methods stay hidden); an override hides what it
// overrides. Null when none; two of different signatures raise the ambiguous-match exception.
System_Reflection_MethodInfo* Type_GetMethod(ScriptingObject* type, ScriptingString* name, int32_t flags);
// MethodInfo.GetCustomAttributes(inherit): the method's attributes, made with their arguments; with
// inherit, also those of the methods it overrides whose usage lets them be inherited.
ScriptingArray* MethodInfo_GetCustomAttributes(System_Reflection_MethodInfo* self, bool inherit);

// Member lists added to the records of CorlibClasses.cpp.
void DescribeTypeReflectionMethods(ClassBuilder& builder);
