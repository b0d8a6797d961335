/*
 * Turns a dotted field path into a single byte offset and type code, so that later writes need no
 * name lookup. Each part of the path is searched for in the class that the part before it led to,
 * and the offsets add up along the way. WriteFieldValue then stores a float at that offset,
 * converted to the field's type. It checks only for null, so the object must be of the class the
 * path was resolved against or one derived from it.
 */
#include "Runtime/Director/Core/ManagedFieldBinding.h"
#include <cstring>
#include <string>
#include <vector>
#include "Platform/VO2ROD/ManagedObjects.h"
#include "Platform/VO2ROD/ScriptingType.h"
#include "Runtime/Director/Core/DirectorManager.h"

namespace
{
bool IsStopClass(ScriptingClassPtr klass, ScriptingClassPtr const* stops, int count)
{
    for (int i = 0; i < count; ++i)
        if (stops[i] != nullptr && stops[i] == klass)
            return true;
    return false;
}

// The search starts at klass and climbs, so a field of a derived class hides one of the same name
// in a base. A stop class ends the climb before its own fields are read.
ScriptingFieldPtr FindField(ScriptingClassPtr klass, const std::string& name, ScriptingClassPtr const* stops, int count)
{
    std::vector<ScriptingFieldPtr> fields;
    for (ScriptingClassPtr c = klass; c != nullptr && !IsStopClass(c, stops, count); c = scripting_class_get_parent(c))
    {
        fields.clear();
        scripting_class_get_fields(c, fields);
        for (ScriptingFieldPtr field : fields)
        {
            const char* fieldName = scripting_field_get_name(field);
            if (fieldName != nullptr && name == fieldName)
                return field;
        }
    }
    return nullptr;
}
} // namespace

bool ResolveFieldPath(const char* path, ScriptingClassPtr klass, ManagedFieldBinding& binding)
{
    const ScriptingClassPtr stops[] = {
        GetDirectorManager().GetPlayableBehaviourClass(),
        scripting_class_from_full_name("VuruzEngine.ScriptableObject"),
    };
    return ResolveFieldPath(path, klass, stops, 2, binding);
}

bool ResolveFieldPath(const char* path, ScriptingClassPtr klass, ScriptingClassPtr const* stopClasses,
                      int stopClassCount, ManagedFieldBinding& binding)
{
    if (path == nullptr || klass == nullptr)
        return false;
    std::vector<std::string> parts;
    const char* begin = path;
    // The terminator closes the last part too: "pos.x" gives "pos" and "x", and a path without
    // dots gives one part.
    for (const char* at = path;; ++at)
        if (*at == '.' || *at == '\0')
        {
            parts.emplace_back(begin, at);
            if (*at == '\0')
                break;
            begin = at + 1;
        }

    int64_t offset = 0;
    int32_t kind = 0;
    ScriptingClassPtr current = klass;
    for (size_t i = 0; i < parts.size(); ++i)
    {
        if (current == nullptr)
            return false;
        ScriptingFieldPtr field = FindField(current, parts[i], stopClasses, stopClassCount);
        if (field == nullptr)
            return false;
        // If pos lies at 32 and x at the header size plus 4, then "pos.x" ends up at 32 + 4 = 36.
        offset += scripting_field_get_offset(field);
        // Offsets inside a value type count the boxed header, which an embedded value does not have.
        if (i > 0)
            offset -= static_cast<int64_t>(kScriptingObjectHeaderSize);
        ScriptingTypePtr type = scripting_field_get_type(field);
        kind = type != nullptr ? scripting_type_get_type(type) : 0;
        current = type != nullptr ? scripting_class_from_type(type) : nullptr;
    }
    // The binding is filled in even when the kind is then refused, so callers must go by the
    // result. The earlier failures leave it untouched.
    binding.offset = static_cast<int32_t>(offset);
    binding.kind = kind;
    binding.reserved = 0;
    return kind == kTypeKindBoolean || kind == kTypeKindR4 || kind == kTypeKindR8;
}

void WriteFieldValue(const ManagedFieldBinding& binding, void* object, float value)
{
    if (object == nullptr)
        return;
    char* at = static_cast<char*>(object) + binding.offset;
    switch (binding.kind)
    {
        case kTypeKindR4:
            std::memcpy(at, &value, sizeof(value));
            break;
        case kTypeKindR8:
        {
            // A double field takes the whole value; a float in its low half would corrupt it.
            const double wide = value;
            std::memcpy(at, &wide, sizeof(wide));
            break;
        }
        case kTypeKindBoolean:
        {
            // Values within 0.001 of zero count as false, which absorbs small curve errors: 0.0005
            // writes 0, while 0.5 and -1 write 1.
            const uint8_t flag = (value > 0.001f || value < -0.001f) ? 1 : 0;
            std::memcpy(at, &flag, sizeof(flag));
            break;
        }
        default:
            break;
    }
}
