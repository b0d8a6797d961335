/*
 * Turns an assembly name, a namespace and a class name into the managed System.Type they stand
 * for. Making the object just stores the three strings; the search runs when the type is first
 * asked for, and a type that was found is kept in the object, so later calls return it at once.
 * The block at the end registers the fields and the method with the scripting runtime under their
 * managed names.
 */
#include "VuruzEngine/AudioModule/AudioExtensionTypeName.h"
#include <string>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/AudioModule/AudioModuleImage.h"

namespace
{
// A null managed string becomes an empty one, so the searches below can be given valid C strings.
std::string Text(ScriptingString* text)
{
    return text != nullptr ? scripting_string_to_utf8(text) : std::string();
}

ScriptingClassPtr FindInImage(const std::string& fileName, const std::string& nameSpace, const std::string& className)
{
    ScriptingAssembly* assembly = scripting_domain_assembly_open(scripting_domain_get(), fileName.c_str());
    // An assembly that does not open counts as a miss, just like a class that is not in the image,
    // so the caller can go on to its next place.
    if (assembly == nullptr)
        return nullptr;
    return scripting_class_from_name(scripting_assembly_get_image(assembly), nameSpace.c_str(), className.c_str());
}
} // namespace

VuruzEngine_AudioExtensionTypeName* AudioExtensionTypeName_New(const char* assemblyName, const char* nameSpace,
                                                               const char* className)
{
    auto* typeName = reinterpret_cast<VuruzEngine_AudioExtensionTypeName*>(
        scripting_object_new(VO2ROD_CLASS(VuruzEngine_AudioExtensionTypeName)));
    if (typeName == nullptr)
        RaiseOutOfMemory();
    typeName->assemblyName = scripting_string_new(assemblyName);
    typeName->nameSpace = scripting_string_new(nameSpace);
    typeName->className = scripting_string_new(className);
    return typeName;
}

ScriptingObject* AudioExtensionTypeName_GetExtensionType(VuruzEngine_AudioExtensionTypeName* self)
{
    if (self == nullptr)
        RaiseCorlibException("System", "NullReferenceException", nullptr);
    if (self->m_cachedType != nullptr)
        return self->m_cachedType;
    // The audio module's own image is asked first, whatever assembly the name gives, then that one.
    const std::string nameSpace = Text(self->nameSpace);
    const std::string className = Text(self->className);
    ScriptingClassPtr klass = FindInImage(VUZ_AUDIO_MODULE_IMAGE, nameSpace, className);
    // With assemblyName "Foo" the second search opens "Foo.dll".
    if (klass == nullptr)
        klass = FindInImage(Text(self->assemblyName) + ".dll", nameSpace, className);
    // A miss leaves the cache null, so the next call searches again instead of remembering the
    // failure.
    self->m_cachedType = klass != nullptr ? scripting_class_get_type_object(klass) : nullptr;
    return self->m_cachedType;
}

VO2ROD_CLASS_BEGIN(VuruzEngine_AudioExtensionTypeName, VUZ_AUDIO_MODULE_IMAGE, "VuruzEngine", "AudioExtensionTypeName",
                   VO2ROD_DEF(System_Object), kTypeAttrNotPublic)
    VO2ROD_FIELD(assemblyName, "System.String", kFieldAttrPublic);
    VO2ROD_FIELD(nameSpace, "System.String", kFieldAttrPublic);
    VO2ROD_FIELD(className, "System.String", kFieldAttrPublic);
    VO2ROD_FIELD(m_cachedType, "System.Type", kFieldAttrPrivate);
    VO2ROD_METHOD("GetExtensionType", AudioExtensionTypeName_GetExtensionType, "System.Type", "", kMethodAttrPublic);
VO2ROD_CLASS_END()
