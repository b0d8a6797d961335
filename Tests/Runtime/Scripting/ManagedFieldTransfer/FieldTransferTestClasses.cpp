/*
 * Registers the managed script classes whose fields the transfer tests read and write, pairing
 * each one with a native struct that has the same layout. Most structs come from the header, while
 * the link and wide-enum structs are defined here because only the registrations below need them.
 * Field types are given as managed names in strings, so a registration can name a class that is
 * registered further down. The two callbacks of Example append to one shared log, from which a
 * caller can check the order in which they ran.
 */
#include "Tests/Runtime/Scripting/ManagedFieldTransfer/FieldTransferTestClasses.h"
#include <cstddef>

// A string literal, so it joins with its neighbours at compile time: VUZ_FT_NS ".Inner" becomes
// "FieldTests.Inner".
#define VUZ_FT_NS "FieldTests"

namespace
{
// The instance is ignored, so the log shows the order of calls but not which object was called.
// Two Example objects leave identical entries.
void Example_OnBeforeSerialize(FieldTests_Example*)
{
    CallbackLog().push_back("before:Example");
}
void Example_OnAfterDeserialize(FieldTests_Example*)
{
    CallbackLog().push_back("after:Example");
}

// The generic instances the fields name exist once compiled code uses them.
[[maybe_unused]] ScriptingClass* InstantiateCollections()
{
    // Covers List<int> for Collections.ints; the return line covers List<Inner> for Example.list.
    // A field with a new List element type needs its own line here.
    ListRecords<int32_t>::ListClass();
    return ListRecords<FieldTests_Inner*>::ListClass();
}
} // namespace

std::vector<std::string>& CallbackLog()
{
    // Built on the first call, so it is ready whenever a callback runs. Entries pile up across
    // calls until a caller clears the returned reference.
    static std::vector<std::string> log;
    return log;
}

// One layout serves all nine link classes. The next pointer is an untyped object reference, so the
// struct need not know which link class follows.
struct FieldTests_Link
{
    ScriptingObject header;
    int32_t v;
    ScriptingObject* next;
};
// Gives each link class its own identifier for the registration macros to paste, though all nine
// name the same C++ type.
#define VUZ_FT_LINK(n) typedef FieldTests_Link FieldTests_Link##n;
VUZ_FT_LINK(1)
VUZ_FT_LINK(2)
VUZ_FT_LINK(3)
VUZ_FT_LINK(4)
VUZ_FT_LINK(5)
VUZ_FT_LINK(6)
VUZ_FT_LINK(7)
VUZ_FT_LINK(8)
VUZ_FT_LINK(9)

struct FieldTests_Wide
{
    int64_t value__;
};

// Ties the native element type of Example.list to the managed name that the field's List`1<...>
// string uses.
VO2ROD_MANAGED_TYPE(FieldTests_Inner*, VUZ_FT_NS ".Inner", FieldTests_Inner);

VO2ROD_DECLARE_CLASS(FieldTests_IntBuffer);
VO2ROD_DECLARE_CLASS(FieldTests_Packed);
VO2ROD_DECLARE_CLASS(FieldTests_Wide);
VO2ROD_DECLARE_CLASS(FieldTests_Link1);
VO2ROD_DECLARE_CLASS(FieldTests_Link2);
VO2ROD_DECLARE_CLASS(FieldTests_Link3);
VO2ROD_DECLARE_CLASS(FieldTests_Link4);
VO2ROD_DECLARE_CLASS(FieldTests_Link5);
VO2ROD_DECLARE_CLASS(FieldTests_Link6);
VO2ROD_DECLARE_CLASS(FieldTests_Link7);
VO2ROD_DECLARE_CLASS(FieldTests_Link8);
VO2ROD_DECLARE_CLASS(FieldTests_Link9);

// Used for the plain classes and the struct that sit inside other objects' fields; the
// MonoBehaviour classes are registered as public only.
constexpr uint32_t kSerializableClass = kTypeAttrPublic | kTypeAttrSerializable;

VO2ROD_CLASS_BEGIN(FieldTests_Inner, VUZ_FIELD_TRANSFER_TEST_IMAGE, VUZ_FT_NS, "Inner", VO2ROD_DEF(System_Object),
                   kSerializableClass)
VO2ROD_FIELD(x, "System.Single", kFieldAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(FieldTests_Abc, VUZ_FIELD_TRANSFER_TEST_IMAGE, VUZ_FT_NS, "Abc",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
VO2ROD_FIELD(a, "System.Int32", kFieldAttrPublic);
VO2ROD_FIELD(b, "System.Boolean", kFieldAttrPublic);
// The bool before it takes one byte, so three bytes of padding follow: with a at offset n, b is at
// n+4 and c at n+8.
VO2ROD_FIELD(c, "System.Int32", kFieldAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(FieldTests_Example, VUZ_FIELD_TRANSFER_TEST_IMAGE, VUZ_FT_NS, "Example",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
builder.Interface("VuruzEngine.ISerializationCallbackReceiver");
VO2ROD_FIELD(a, "System.Int32", kFieldAttrPublic);
VO2ROD_FIELD(b, VUZ_FT_NS ".Inner", kFieldAttrPrivate);
// Applies to the field registered just before it, so it must stay directly after b. Example.c is
// private as well but carries no such attribute.
builder.FieldAttribute("VuruzEngine.SerializeField");
VO2ROD_FIELD(list, "System.Collections.Generic.List`1<" VUZ_FT_NS ".Inner>", kFieldAttrPublic);
VO2ROD_FIELD(texture, "VuruzEngine.GameObject", kFieldAttrPublic);
VO2ROD_FIELD(c, "System.Int32", kFieldAttrPrivate);
VO2ROD_METHOD("OnBeforeSerialize", Example_OnBeforeSerialize, "System.Void", "",
              kMethodAttrPublic | kMethodAttrVirtual);
VO2ROD_METHOD("OnAfterDeserialize", Example_OnAfterDeserialize, "System.Void", "",
              kMethodAttrPublic | kMethodAttrVirtual);
VO2ROD_CLASS_END()

#define VUZ_FT_ROW_FIELDS(name, type, managed)                                                                         \
    VO2ROD_FIELD(name, managed, kFieldAttrPublic);                                                                     \
    VO2ROD_FIELD(name##Array, managed "[]", kFieldAttrPublic);

VO2ROD_CLASS_BEGIN(FieldTests_Rows, VUZ_FIELD_TRANSFER_TEST_IMAGE, VUZ_FT_NS, "Rows",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
VUZ_FIELD_TEST_PLAIN_ROWS(VUZ_FT_ROW_FIELDS)
VO2ROD_FIELD(text, "System.String", kFieldAttrPublic);
// The string pair is written by hand because the row list holds plain values only. That list also
// expands into the struct members in the header, so a row added there reaches both sides in the
// same order.
VO2ROD_FIELD(textArray, "System.String[]", kFieldAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_VALUETYPE_BEGIN(FieldTests_IntBuffer, VUZ_FIELD_TRANSFER_TEST_IMAGE, VUZ_FT_NS, "IntBuffer", kTypeAttrPublic)
VO2ROD_FIELD(FixedElementField, "System.Int32", kFieldAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_VALUETYPE_BEGIN(FieldTests_Packed, VUZ_FIELD_TRANSFER_TEST_IMAGE, VUZ_FT_NS, "Packed", kSerializableClass)
VO2ROD_FIELD(data, VUZ_FT_NS ".IntBuffer", kFieldAttrPublic);
// Marks data as a fixed buffer. IntBuffer registers one int, but its native struct holds four, so
// data spans 16 bytes and count starts at offset 16, not 4.
builder.FieldAttribute("System.Runtime.CompilerServices.FixedBufferAttribute");
VO2ROD_FIELD(count, "System.Int32", kFieldAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(FieldTests_Collections, VUZ_FIELD_TRANSFER_TEST_IMAGE, VUZ_FT_NS, "Collections",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
VO2ROD_FIELD(ints, "System.Collections.Generic.List`1<System.Int32>", kFieldAttrPublic);
// All the arrays here are plain ScriptingArray pointers natively, so only these managed names tell
// their element types apart.
VO2ROD_FIELD(numbers, "System.Int32[]", kFieldAttrPublic);
VO2ROD_FIELD(inners, VUZ_FT_NS ".Inner[]", kFieldAttrPublic);
VO2ROD_FIELD(texts, "System.String[]", kFieldAttrPublic);
VO2ROD_FIELD(objects, "VuruzEngine.GameObject[]", kFieldAttrPublic);
VO2ROD_FIELD(packed, VUZ_FT_NS ".Packed", kFieldAttrPublic);
VO2ROD_CLASS_END()

#define VUZ_FT_LINK_CLASS(n, following)                                                                                \
    VO2ROD_CLASS_BEGIN(FieldTests_Link##n, VUZ_FIELD_TRANSFER_TEST_IMAGE, VUZ_FT_NS, "Link" #n,                        \
                       VO2ROD_DEF(System_Object), kSerializableClass)                                                  \
    VO2ROD_FIELD(v, "System.Int32", kFieldAttrPublic);                                                                 \
    VO2ROD_FIELD(next, VUZ_FT_NS ".Link" #following, kFieldAttrPublic);                                                \
    VO2ROD_CLASS_END()

VUZ_FT_LINK_CLASS(1, 2)
VUZ_FT_LINK_CLASS(2, 3)
VUZ_FT_LINK_CLASS(3, 4)
VUZ_FT_LINK_CLASS(4, 5)
VUZ_FT_LINK_CLASS(5, 6)
VUZ_FT_LINK_CLASS(6, 7)
VUZ_FT_LINK_CLASS(7, 8)
VUZ_FT_LINK_CLASS(8, 9)

VO2ROD_CLASS_BEGIN(FieldTests_Link9, VUZ_FIELD_TRANSFER_TEST_IMAGE, VUZ_FT_NS, "Link9", VO2ROD_DEF(System_Object),
                   kSerializableClass)
VO2ROD_FIELD(v, "System.Int32", kFieldAttrPublic);
// Registers no next field, which ends the chain: starting at Chain.first, the types nest nine deep
// from Link1 to Link9.
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(FieldTests_Chain, VUZ_FIELD_TRANSFER_TEST_IMAGE, VUZ_FT_NS, "Chain",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
VO2ROD_FIELD(first, VUZ_FT_NS ".Link1", kFieldAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_ENUM_BEGIN(FieldTests_Wide, VUZ_FIELD_TRANSFER_TEST_IMAGE, VUZ_FT_NS, "Wide", kTypeAttrPublic)
builder.EnumUnderlyingType("System.Int64");
VO2ROD_FIELD(value__, "System.Int64", kFieldAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(FieldTests_WideHolder, VUZ_FIELD_TRANSFER_TEST_IMAGE, VUZ_FT_NS, "WideHolder",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
VO2ROD_FIELD(wide, VUZ_FT_NS ".Wide", kFieldAttrPublic);
// The enum before it is 64 bits wide, so this field starts 8 bytes after the start of wide. Code
// that took every enum for 4 bytes would miss it.
VO2ROD_FIELD(after, "System.Int32", kFieldAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(FieldTests_Wrapped, VUZ_FIELD_TRANSFER_TEST_IMAGE, VUZ_FT_NS, "Wrapped",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
VO2ROD_FIELD(curve, "VuruzEngine.AnimationCurve", kFieldAttrPublic);
// Unlike the values in Rows, a curve, gradient or offset is a reference to a managed object, so
// the single field is a pointer too.
VO2ROD_FIELD(curveArray, "VuruzEngine.AnimationCurve[]", kFieldAttrPublic);
VO2ROD_FIELD(gradient, "VuruzEngine.Gradient", kFieldAttrPublic);
VO2ROD_FIELD(gradientArray, "VuruzEngine.Gradient[]", kFieldAttrPublic);
VO2ROD_FIELD(offset, "VuruzEngine.RectOffset", kFieldAttrPublic);
VO2ROD_FIELD(offsetArray, "VuruzEngine.RectOffset[]", kFieldAttrPublic);
VO2ROD_CLASS_END()
