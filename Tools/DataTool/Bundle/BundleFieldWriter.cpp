#include "Tools/DataTool/Bundle/BundleFieldWriter.h"
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>
#include "Platform/VO2ROD/ScriptingField.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Scripting/ScriptingWrapper.h"

namespace
{
std::string TypeName(ScriptingFieldPtr field)
{
    char* const name = scripting_type_get_name(scripting_field_get_type(field));
    const std::string type = name != nullptr ? name : "";
    std::free(name);
    return type;
}

int64_t IntegerIn(const BundleFieldValue& value, int64_t low, int64_t high)
{
    if (value.kind != BundleFieldValue::kInteger || value.integer < low || value.integer > high)
        throw BundleFieldError(value.path,
                               "expected an integer from " + std::to_string(low) + " to " + std::to_string(high));
    return value.integer;
}

double Number(const BundleFieldValue& value)
{
    if (value.kind == BundleFieldValue::kInteger)
        return static_cast<double>(value.integer);
    if (value.kind != BundleFieldValue::kNumber)
        throw BundleFieldError(value.path, "expected a number");
    return value.number;
}

template <class T> void Store(char* at, T value)
{
    std::memcpy(at, &value, sizeof(T));
}

// The integer types besides Int32 and Int64, each stored in its width.
struct IntegerType
{
    const char* type;
    int64_t low;
    int64_t high;
    size_t size;
};
const IntegerType kIntegerTypes[] = {
    {"System.Byte", 0, 0xFF, 1},     {"System.SByte", -0x80, 0x7F, 1}, {"System.Int16", -0x8000, 0x7FFF, 2},
    {"System.UInt16", 0, 0xFFFF, 2}, {"System.UInt32", 0, 0xFFFFFFFF, 4},
};

void StoreInteger(char* at, const IntegerType& integer, const BundleFieldValue& value)
{
    // Little-endian: the value's low bytes are the narrower integer.
    const int64_t stored = IntegerIn(value, integer.low, integer.high);
    std::memcpy(at, &stored, integer.size);
}

// The engine's plain float records: colours, vectors, rectangles (x, y, width, height), rotations.
struct FloatRecord
{
    const char* type;
    size_t count;
};
const FloatRecord kFloatRecords[] = {
    {"VuruzEngine.Color", 4},   {"VuruzEngine.Vector2", 2}, {"VuruzEngine.Vector3", 3},
    {"VuruzEngine.Vector4", 4}, {"VuruzEngine.Rect", 4},    {"VuruzEngine.Quaternion", 4},
};

void StoreFloats(char* at, const BundleFieldValue& value, size_t count)
{
    if (value.kind != BundleFieldValue::kNumbers || value.numbers.size() != count)
        throw BundleFieldError(value.path, "expected an array of " + std::to_string(count) + " numbers");
    for (size_t i = 0; i < count; ++i)
        Store<float>(at + i * sizeof(float), static_cast<float>(value.numbers[i]));
}

ScriptingFieldPtr FindInstanceField(ScriptingClassPtr klass, const char* name)
{
    for (ScriptingClassPtr at = klass; at != nullptr; at = scripting_class_get_parent(at))
        if (ScriptingFieldPtr field = scripting_class_get_field_from_name(at, name))
            if ((scripting_field_get_flags(field) & kFieldAttrStatic) == 0)
                return field;
    return nullptr;
}

struct BundleLookups
{
    const BundleSceneLookup& find;
    const BundleAssetLookup& findAsset;
};

// Game objects and components live in the scene; every other engine object is an asset of the bundle.
bool IsSceneClass(ScriptingClassPtr klass)
{
    static ScriptingClassPtr const s_Object = scripting_class_from_full_name("VuruzEngine.Object");
    static ScriptingClassPtr const s_Component = scripting_class_from_full_name("VuruzEngine.Component");
    static ScriptingClassPtr const s_GameObject = scripting_class_from_full_name("VuruzEngine.GameObject");
    return klass == s_Object || scripting_class_is_subclass_of(klass, s_Component) ||
           scripting_class_is_subclass_of(klass, s_GameObject);
}

ScriptingObjectPtr ReferencedAsset(ScriptingClassPtr klass, const BundleFieldValue& value,
                                   const BundleAssetLookup& findAsset)
{
    if (value.kind != BundleFieldValue::kText)
        throw BundleFieldError(value.path, std::string("expected the name of a ") + scripting_class_get_name(klass));
    ScriptingObjectPtr asset = findAsset ? findAsset(klass, value.text) : nullptr;
    if (asset == nullptr)
        throw BundleFieldError(value.path, std::string("no ") + scripting_class_get_name(klass) + " named '" +
                                               value.text + "' in the bundle");
    return asset;
}

ScriptingObjectPtr ReferencedObject(ScriptingClassPtr klass, const BundleFieldValue& value,
                                    const BundleLookups& lookups)
{
    if (!IsSceneClass(klass))
        return ReferencedAsset(klass, value, lookups.findAsset);
    const BundleSceneLookup& find = lookups.find;
    if (value.kind != BundleFieldValue::kText)
        throw BundleFieldError(value.path, "expected the scene path of a game object");
    // "Menu:ChapterMenu" names the component of that class on the object, for fields any object fits.
    const size_t colon = value.text.find(':');
    const std::string at = value.text.substr(0, colon);
    GameObject* gameObject = find(at);
    if (gameObject == nullptr)
        throw BundleFieldError(value.path, "no game object at '" + at + "' in the scene");
    if (colon != std::string::npos)
    {
        const std::string className = value.text.substr(colon + 1);
        for (size_t i = 0; i < gameObject->GetComponentCount(); ++i)
        {
            ScriptingObjectPtr component = GetOrCreateScriptingWrapper(&gameObject->GetComponentAtIndex(i));
            ScriptingClassPtr own = component != nullptr ? scripting_object_get_class(component) : nullptr;
            if (own != nullptr && (className == scripting_class_get_name(own) ||
                                   className == scripting_class_get_full_name(own)) &&
                scripting_class_is_subclass_of(own, klass))
                return component;
        }
        throw BundleFieldError(value.path, "'" + at + "' has no " + className);
    }
    ScriptingObjectPtr wrapper = GetOrCreateScriptingWrapper(gameObject);
    if (scripting_class_is_subclass_of(scripting_object_get_class(wrapper), klass))
        return wrapper;
    for (size_t i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        ScriptingObjectPtr component = GetOrCreateScriptingWrapper(&gameObject->GetComponentAtIndex(i));
        if (component != nullptr && scripting_class_is_subclass_of(scripting_object_get_class(component), klass))
            return component;
    }
    throw BundleFieldError(value.path, "'" + value.text + "' has no " + scripting_class_get_name(klass));
}

void StoreValue(char* at, const std::string& type, ScriptingClassPtr klass, const BundleFieldValue& value,
                const BundleLookups& lookups);

// The listed elements of an array or list value; an array of numbers lists numbers, each as it was given.
const std::vector<BundleFieldValue>& Elements(const BundleFieldValue& value)
{
    if (value.kind != BundleFieldValue::kList && value.kind != BundleFieldValue::kNumbers)
        throw BundleFieldError(value.path, "expected an array");
    return value.fields;
}

// A new array of the arrayClass holding the value's elements.
ScriptingArrayPtr NewArray(ScriptingClassPtr arrayClass, const BundleFieldValue& value, const BundleLookups& lookups)
{
    ScriptingClassPtr element = scripting_class_get_element_class(arrayClass);
    const std::vector<BundleFieldValue>& items = Elements(value);
    const uint32_t size = scripting_array_element_size(arrayClass);
    ScriptingArrayPtr array = scripting_array_new(element, size, items.size());
    const std::string type = scripting_class_get_full_name(element);
    for (size_t i = 0; i < items.size(); ++i)
        StoreValue(static_cast<char*>(scripting_array_element_address(array, size, i)), type, element, items[i],
                   lookups);
    return array;
}

bool IsList(ScriptingClassPtr klass)
{
    return scripting_class_get_generic_argument_count(klass) == 1 &&
           std::strcmp(scripting_class_get_name(klass), "List`1") == 0 &&
           std::strcmp(scripting_class_get_namespace(klass), "System.Collections.Generic") == 0;
}

// A list gets a new list over a new array of its elements; the list's layout (items at 16, size at 24)
// is the one the engine reads.
ScriptingObjectPtr NewList(ScriptingClassPtr listClass, const BundleFieldValue& value, const BundleLookups& lookups)
{
    ScriptingClassPtr arrayClass = scripting_array_class_get(scripting_class_get_generic_argument(listClass, 0), 1);
    ScriptingArrayPtr array = NewArray(arrayClass, value, lookups);
    ScriptingObjectPtr list = scripting_object_new_and_construct(listClass, nullptr);
    Store<ScriptingArrayPtr>(reinterpret_cast<char*>(list) + 16, array);
    Store<int32_t>(reinterpret_cast<char*>(list) + 24, scripting_array_length32(array));
    return list;
}

// A nested record's fields, into the record's memory; base is where its field offsets count from.
void StoreRecord(char* base, ScriptingClassPtr klass, const BundleFieldValue& value, const BundleLookups& lookups)
{
    if (value.kind != BundleFieldValue::kRecord)
        throw BundleFieldError(value.path, std::string("expected an object with the fields of ") +
                                               scripting_class_get_name(klass));
    for (size_t i = 0; i < value.names.size(); ++i)
    {
        ScriptingFieldPtr member = FindInstanceField(klass, value.names[i].c_str());
        if (member == nullptr)
            throw BundleFieldError(value.fields[i].path,
                                   std::string("no field of that name in ") + scripting_class_get_name(klass));
        StoreValue(base + scripting_field_get_offset(member), TypeName(member),
                   scripting_class_from_type(scripting_field_get_type(member)), value.fields[i], lookups);
    }
}

void StoreValue(char* at, const std::string& type, ScriptingClassPtr klass, const BundleFieldValue& value,
                const BundleLookups& lookups)
{
    if (type == "System.Int32" || (klass != nullptr && scripting_class_is_enum(klass)) || type == "VuruzEngine.LayerMask")
        Store<int32_t>(at, static_cast<int32_t>(IntegerIn(value, std::numeric_limits<int32_t>::min(),
                                                          std::numeric_limits<int32_t>::max())));
    else if (type == "System.Int64")
        Store<int64_t>(at, IntegerIn(value, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max()));
    else if (type == "System.Single")
        Store<float>(at, static_cast<float>(Number(value)));
    else if (type == "System.Double")
        Store<double>(at, Number(value));
    else if (type == "System.Boolean")
    {
        if (value.kind != BundleFieldValue::kBoolean)
            throw BundleFieldError(value.path, "expected true or false");
        Store<uint8_t>(at, value.boolean ? 1 : 0);
    }
    else if (type == "System.Char")
    {
        // One ASCII character as text, or a character code.
        if (value.kind == BundleFieldValue::kText)
        {
            if (value.text.size() != 1 || static_cast<unsigned char>(value.text[0]) >= 0x80)
                throw BundleFieldError(value.path, "expected one ASCII character");
            Store<uint16_t>(at, static_cast<uint16_t>(value.text[0]));
        }
        else
            Store<uint16_t>(at, static_cast<uint16_t>(IntegerIn(value, 0, 0xFFFF)));
    }
    else if (type == "System.String")
    {
        if (value.kind != BundleFieldValue::kText)
            throw BundleFieldError(value.path, "expected a string");
        Store<ScriptingString*>(at, scripting_string_new(value.text.c_str()));
    }
    else
    {
        for (const IntegerType& integer : kIntegerTypes)
            if (type == integer.type)
                return StoreInteger(at, integer, value);
        for (const FloatRecord& record : kFloatRecords)
            if (type == record.type)
                return StoreFloats(at, value, record.count);
        static ScriptingClassPtr const s_EngineObject = scripting_class_from_full_name("VuruzEngine.Object");
        if (klass == nullptr)
            throw BundleFieldError(value.path, "no value can be given for a field of type " + type);
        if (scripting_class_get_element_class(klass) != nullptr)
            Store<ScriptingArrayPtr>(at, NewArray(klass, value, lookups));
        else if (IsList(klass))
            Store<ScriptingObjectPtr>(at, NewList(klass, value, lookups));
        else if (s_EngineObject != nullptr && scripting_class_is_subclass_of(klass, s_EngineObject))
            Store<ScriptingObjectPtr>(at, ReferencedObject(klass, value, lookups));
        else if (scripting_class_is_valuetype(klass))
            // Offsets inside a value type count from a boxed copy's start.
            StoreRecord(at - kScriptingObjectHeaderSize, klass, value, lookups);
        else
        {
            ScriptingObjectPtr record = nullptr;
            std::memcpy(&record, at, sizeof(record));
            if (record == nullptr)
            {
                record = scripting_object_new_and_construct(klass, nullptr);
                Store<ScriptingObjectPtr>(at, record);
            }
            StoreRecord(reinterpret_cast<char*>(record), klass, value, lookups);
        }
    }
}
} // namespace

void SetBundleFieldValue(ScriptingObjectPtr instance, ScriptingFieldPtr field, const BundleFieldValue& value,
                         const BundleSceneLookup& find, const BundleAssetLookup& findAsset)
{
    StoreValue(reinterpret_cast<char*>(instance) + scripting_field_get_offset(field), TypeName(field),
               scripting_class_from_type(scripting_field_get_type(field)), value, BundleLookups{find, findAsset});
}
