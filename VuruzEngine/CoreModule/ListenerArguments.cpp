/*
 * Holds the stored arguments of a persistent event listener and keeps the saved type name in a
 * form independent of assembly versions. The getters return the fields as they stand. Both
 * serialization callbacks run the same tidying step, which rewrites the type name in place, so a
 * name is normalised on its way out and again on its way in. The registration at the end marks the
 * private fields for serialization and publishes the getters and callbacks.
 */
#include "VuruzEngine/CoreModule/ListenerArguments.h"
#include <algorithm>
#include <string>
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

namespace
{
// The parts of an assembly-qualified name that change with every build of an assembly.
const char* const kVersionMarkers[] = {", Version=", ", Culture=", ", PublicKeyToken="};
// Engine module assemblies ("VuruzEngine.CoreModule", "VuruzEngine.AudioModule") are stored under
// the facade's name, which forwards to whichever module holds the type today.
const char kModuleMarker[] = ", VuruzEngine.";
// Tested at the end of the name, so an assembly outside the engine's module naming keeps its name.
const char kModuleSuffix[] = "Module";
const char kFacadeAssembly[] = ", VuruzEngine";

// The length test comes first because a text shorter than the suffix would make the subtraction
// wrap around.
bool EndsWith(const std::string& text, const char* suffix)
{
    const size_t length = std::char_traits<char>::length(suffix);
    return text.size() >= length && text.compare(text.size() - length, length, suffix) == 0;
}
} // namespace

VuruzEngine_Events_ListenerArguments* ListenerArguments_New()
{
    return vo2rod_collections::NewObject<VuruzEngine_Events_ListenerArguments>(
        VO2ROD_CLASS(VuruzEngine_Events_ListenerArguments));
}

VuruzEngine_Object* ListenerArguments_get_objectArgument(VuruzEngine_Events_ListenerArguments* self)
{
    return self->m_ObjectArgument;
}

ScriptingString* ListenerArguments_get_objectArgumentTypeName(VuruzEngine_Events_ListenerArguments* self)
{
    return self->m_ObjectArgumentAssemblyTypeName;
}

int32_t ListenerArguments_get_intArgument(VuruzEngine_Events_ListenerArguments* self)
{
    return self->m_IntArgument;
}

float ListenerArguments_get_floatArgument(VuruzEngine_Events_ListenerArguments* self)
{
    return self->m_FloatArgument;
}

ScriptingString* ListenerArguments_get_stringArgument(VuruzEngine_Events_ListenerArguments* self)
{
    return self->m_StringArgument;
}

bool ListenerArguments_get_boolArgument(VuruzEngine_Events_ListenerArguments* self)
{
    return self->m_BoolArgument;
}

void ListenerArguments_TidyTypeName(VuruzEngine_Events_ListenerArguments* self)
{
    // A missing or empty name is left as it is, so null stays null and no string is allocated.
    if (self->m_ObjectArgumentAssemblyTypeName == nullptr || scripting_string_length(self->m_ObjectArgumentAssemblyTypeName) == 0)
        return;
    std::string name = scripting_string_to_utf8(self->m_ObjectArgumentAssemblyTypeName);
    // npos is the largest size_t, so a marker that isn't found never wins the minimum below, and
    // npos remaining at the end means none was found.
    size_t cut = std::string::npos;
    for (const char* marker : kVersionMarkers)
        cut = std::min(cut, name.find(marker));
    if (cut != std::string::npos)
        name.erase(cut);
    // Depends on the cut above, since the suffix test needs the assembly name to be last. The
    // comma in the marker keeps a type's own namespace from matching. "VuruzEngine.AudioClip,
    // VuruzEngine.AudioModule" becomes "VuruzEngine.AudioClip, VuruzEngine", which has no dot
    // after the assembly name and so passes through a second run unchanged.
    const size_t module = name.find(kModuleMarker);
    if (module != std::string::npos && EndsWith(name, kModuleSuffix))
        name = name.substr(0, module) + kFacadeAssembly;
    // Stores a newly created string even when the text did not change, so the field's reference
    // differs after each run on a non-empty name.
    self->m_ObjectArgumentAssemblyTypeName = scripting_string_new_len(name.data(), name.size());
}

void ListenerArguments_OnBeforeSerialize(VuruzEngine_Events_ListenerArguments* self)
{
    ListenerArguments_TidyTypeName(self);
}

// Tidying on load as well covers names that were saved in the long form.
void ListenerArguments_OnAfterDeserialize(VuruzEngine_Events_ListenerArguments* self)
{
    ListenerArguments_TidyTypeName(self);
}

VO2ROD_ENUM_BEGIN(VuruzEngine_Events_ListenerMode, VUZ_CORE_MODULE_IMAGE, "VuruzEngine.Events", "ListenerMode",
                  kTypeAttrPublic | kTypeAttrSerializable)
    builder.EnumUnderlyingType("System.Int32");
    VO2ROD_FIELD(value__, "System.Int32", kFieldAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_Events_ListenerArguments, VUZ_CORE_MODULE_IMAGE, "VuruzEngine.Events", "ListenerArguments",
                   VO2ROD_DEF(System_Object), kTypeAttrNotPublic | kTypeAttrSerializable)
    builder.Interface("VuruzEngine.ISerializationCallbackReceiver");
    // The fields stay private to managed code; the SerializeField attribute is what opts them in
    // to serialization.
    const uint32_t serialized = kFieldAttrPrivate;
    VO2ROD_FIELD(m_ObjectArgument, "VuruzEngine.Object", serialized);
    // Follows the field it belongs to, so keep each field and its attribute line together when
    // reordering.
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_ObjectArgumentAssemblyTypeName, "System.String", serialized);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_IntArgument, "System.Int32", serialized);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_FloatArgument, "System.Single", serialized);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_StringArgument, "System.String", serialized);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_BoolArgument, "System.Boolean", serialized);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    const uint32_t getter = kMethodAttrPublic | kMethodAttrSpecialName;
    VO2ROD_METHOD("get_objectArgument", ListenerArguments_get_objectArgument, "VuruzEngine.Object", "", getter);
    VO2ROD_METHOD("get_objectArgumentTypeName", ListenerArguments_get_objectArgumentTypeName,
                  "System.String", "", getter);
    VO2ROD_METHOD("get_intArgument", ListenerArguments_get_intArgument, "System.Int32", "", getter);
    VO2ROD_METHOD("get_floatArgument", ListenerArguments_get_floatArgument, "System.Single", "", getter);
    VO2ROD_METHOD("get_stringArgument", ListenerArguments_get_stringArgument, "System.String", "", getter);
    VO2ROD_METHOD("get_boolArgument", ListenerArguments_get_boolArgument, "System.Boolean", "", getter);
    // The managed name differs from the native function's name, so a lookup by name has to use the
    // one given here.
    VO2ROD_METHOD("TidyAssemblyTypeName", ListenerArguments_TidyTypeName, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("OnBeforeSerialize", ListenerArguments_OnBeforeSerialize, "System.Void", "",
                  kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("OnAfterDeserialize", ListenerArguments_OnAfterDeserialize, "System.Void", "",
                  kMethodAttrPublic | kMethodAttrVirtual);
VO2ROD_CLASS_END()
