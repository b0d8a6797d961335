#include "VuruzEngine/CoreModule/VuruzLogWriter.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

void VuruzLogWriter_WriteChar(VuruzEngine_VuruzLogWriter*, uint16_t value)
{
    VuruzLogWriter_WriteStringToVuruzLog(scripting_string_new_utf16(&value, 1));
}

void VuruzLogWriter_WriteString(VuruzEngine_VuruzLogWriter*, ScriptingString* value)
{
    VuruzLogWriter_WriteStringToVuruzLog(value);
}

void VuruzLogWriter_WriteChars(VuruzEngine_VuruzLogWriter*, ScriptingArray* buffer, int32_t index, int32_t count)
{
    if (buffer == nullptr)
        vo2rod_collections::RaiseArgumentNull("buffer");
    if (index < 0 || count < 0 || static_cast<uint64_t>(index) + static_cast<uint64_t>(count) > buffer->length)
        vo2rod_collections::RaiseArgumentOutOfRange("count", "Index and count must refer to a location within the buffer.");
    const uint16_t* units = vo2rod_collections::Elements<uint16_t>(buffer) + index;
    Binding::VuruzLogWriter_WriteStringToVuruzLogImpl::Call(scripting_string_new_utf16(units, static_cast<size_t>(count)));
}

void VuruzLogWriter_WriteStringToVuruzLog(ScriptingString* text)
{
    if (text != nullptr)
        Binding::VuruzLogWriter_WriteStringToVuruzLogImpl::Call(text);
}

void VuruzLogWriter_Init()
{
    ScriptingObject* writer = scripting_object_new(VO2ROD_CLASS(VuruzEngine_VuruzLogWriter));
    VO2ROD_STATICS(VuruzEngine_VuruzLogWriter)->consoleOut = reinterpret_cast<VuruzEngine_VuruzLogWriter*>(writer);
}

VuruzEngine_VuruzLogWriter* VuruzLogWriter_GetConsoleOut()
{
    return VO2ROD_STATICS(VuruzEngine_VuruzLogWriter)->consoleOut;
}

VO2ROD_CLASS_BEGIN(VuruzEngine_VuruzLogWriter, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "VuruzLogWriter",
                   VO2ROD_DEF(System_Object), kTypeAttrNotPublic | kTypeAttrSealed)
    VO2ROD_STATIC_FIELD(VuruzEngine_VuruzLogWriter_StaticFields, consoleOut, "VuruzEngine.VuruzLogWriter",
                        kFieldAttrPrivate | kFieldAttrStatic);
    VO2ROD_METHOD("Init", VuruzLogWriter_Init, "System.Void", "", kMethodAttrPublic | kMethodAttrStatic);
    VO2ROD_METHOD("Write", VuruzLogWriter_WriteChar, "System.Void", "System.Char", kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("Write", VuruzLogWriter_WriteString, "System.Void", "System.String",
                  kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("Write", VuruzLogWriter_WriteChars, "System.Void", "System.Char[],System.Int32,System.Int32",
                  kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("WriteStringToVuruzLog", VuruzLogWriter_WriteStringToVuruzLog, "System.Void", "System.String",
                  kMethodAttrPublic | kMethodAttrStatic);
VO2ROD_CLASS_END()
