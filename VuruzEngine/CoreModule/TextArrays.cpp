/*
 * Replaces a managed array behind the caller's reference with one of a new length. The three forms
 * differ in where that length comes from: the current length, a rounded request, or a request
 * rounded on demand. Each ends in ArrayResize, with the element class taken from
 * ManagedTypeTraits. The class table registers the generic method and its two compiled instances,
 * so a new element type needs both an instantiation and a describe call.
 */
#include "VuruzEngine/CoreModule/TextArrays.h"
#include <string>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibArray.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "VuruzEngine/CoreModule/Mathf.h"
#include "VuruzEngine/CoreModule/TypesetImage.h"

// 300 gives 512 and 1024 stays 1024, while 1025 gives 1281, because above the limit 256 is added
// to the request itself.
int32_t TextArrays_RoundedSize(int32_t size)
{
    return size > 1024 ? size + 256 : Mathf_NextPowerOfTwo(size);
}

template <typename T>
void TextArrays<T>::Grow(ScriptingArray** array)
{
    if (*array == nullptr)
        vo2rod_collections::RaiseNullReference();
    const int32_t length = static_cast<int32_t>((*array)->length);
    // Adding one makes even an exact power of two grow: 8 becomes 16, and an empty array gets
    // length 1.
    ArrayResize(array, ManagedTypeTraits<T>::Class(), Mathf_NextPowerOfTwo(length + 1));
}

template <typename T>
void TextArrays<T>::ResizeTo(ScriptingArray** array, int32_t size)
{
    ArrayResize(array, ManagedTypeTraits<T>::Class(), TextArrays_RoundedSize(size));
}

template <typename T>
void TextArrays<T>::ResizeRounded(ScriptingArray** array, int32_t size, bool rounded)
{
    if (*array == nullptr)
        vo2rod_collections::RaiseNullReference();
    const int32_t length = rounded ? TextArrays_RoundedSize(size) : size;
    // The comparison uses the final length, so a rounded request for 300 leaves a 512-element
    // array alone, while a smaller result shrinks the array.
    if (length == static_cast<int32_t>((*array)->length))
        return;
    ArrayResize(array, ManagedTypeTraits<T>::Class(), length);
}

template struct TextArrays<int32_t>;
template struct TextArrays<ScriptingObject*>;

namespace
{
template <typename T>
void DescribeResizeInstances(ClassBuilder& builder, const std::string& argument)
{
    typedef TextArrays<T> Forms;
    const uint32_t flags = kMethodAttrPublic | kMethodAttrStatic;
    // Static, so the pointers from c_str stay valid after this function returns; each T has its
    // own set.
    static const std::string array = argument + "[]&";
    static const std::string toSize = array + ",System.Int32";
    static const std::string rounded = toSize + ",System.Boolean";
    VO2ROD_GENERIC_METHOD_INSTANCE("Resize", Forms::Grow, "System.Void", array.c_str(), flags, argument.c_str());
    VO2ROD_GENERIC_METHOD_INSTANCE("Resize", Forms::ResizeTo, "System.Void", toSize.c_str(), flags, argument.c_str());
    VO2ROD_GENERIC_METHOD_INSTANCE("Resize", Forms::ResizeRounded, "System.Void", rounded.c_str(), flags,
                                   argument.c_str());
}
} // namespace

VO2ROD_CLASS_BEGIN(Typeset_TextArrays, VUZ_TYPESET_IMAGE, "Typeset", "TextArrays", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic | kTypeAttrAbstract | kTypeAttrSealed)
    const uint32_t flags = kMethodAttrPublic | kMethodAttrStatic;
    VO2ROD_GENERIC_METHOD("Resize", "System.Void", "!!0[]&", flags, 1);
    VO2ROD_GENERIC_METHOD("Resize", "System.Void", "!!0[]&,System.Int32", flags, 1);
    VO2ROD_GENERIC_METHOD("Resize", "System.Void", "!!0[]&,System.Int32,System.Boolean", flags, 1);
    static const std::string int32Name = "System.Int32";
    static const std::string objectName = "System.Object";
    DescribeResizeInstances<int32_t>(builder, int32Name);
    DescribeResizeInstances<ScriptingObject*>(builder, objectName);
VO2ROD_CLASS_END()
