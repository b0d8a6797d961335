#include "VuruzEngine/CoreModule/EnumMembers.h"
#include <string>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibObject.h"

void DescribeEnumMembers(ClassBuilder& builder, const char* fullName, const EnumMember* members, size_t count)
{
    builder.EnumUnderlyingType("System.Int32");
    builder.Field("value__", "System.Int32", 0, kFieldAttrPublic);
    const uint32_t storage = static_cast<uint32_t>(count * sizeof(int32_t));
    for (size_t i = 0; i < count; ++i)
        builder.StaticField(members[i].name, fullName, static_cast<uint32_t>(i * sizeof(int32_t)), storage,
                            kFieldAttrPublic | kFieldAttrLiteral);
}

void StoreEnumMembers(ScriptingClassPtr klass, const EnumMember* members, size_t count)
{
    int32_t* values = static_cast<int32_t*>(klass->staticFields);
    for (size_t i = 0; i < count; ++i)
        values[i] = members[i].value;
}

bool IsDefinedEnumValue(ScriptingClassPtr klass, int32_t value)
{
    scripting_runtime_class_init(klass);
    const uint32_t literal = kFieldAttrStatic | kFieldAttrLiteral;
    const char* statics = static_cast<const char*>(klass->staticFields);
    for (const ScriptingField& field : klass->fields)
    {
        if ((field.flags & literal) != literal || statics == nullptr ||
            field.offset + sizeof(int32_t) > klass->staticFieldsSize)
            continue;
        if (*reinterpret_cast<const int32_t*>(statics + field.offset) == value)
            return true;
    }
    return false;
}

std::string EnumValueName(ScriptingClassPtr klass, int32_t value)
{
    return scripting_string_to_utf8(VirtualToString(scripting_value_box(klass, &value)));
}
