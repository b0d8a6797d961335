#pragma once
#include <cstddef>
#include <cstdint>
#include "Platform/VO2ROD/ClassBuilder.h"
#include "Platform/VO2ROD/ScriptingAPI.h"

// The named values of a 32-bit managed enumeration kept as one table: the class record lists each as a
// literal static field, and the class constructor stores the values, so that ToString names them.
struct EnumMember
{
    const char* name;
    int32_t value;
};

// Statics of such an enumeration: one 32-bit slot per table row, in table order.
void DescribeEnumMembers(ClassBuilder& builder, const char* fullName, const EnumMember* members, size_t count);
void StoreEnumMembers(ScriptingClassPtr klass, const EnumMember* members, size_t count);

// Whether the value is one of the enumeration's named values (the class library's defined-member test).
bool IsDefinedEnumValue(ScriptingClassPtr klass, int32_t value);
// The value's name, or its number when it has none.
std::string EnumValueName(ScriptingClassPtr klass, int32_t value);
