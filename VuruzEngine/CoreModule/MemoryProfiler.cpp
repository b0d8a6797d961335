/*
 * Serves the managed end of a memory snapshot through two one-delegate static fields.
 * PrepareMetadata lets the createMetaData subscriber fill a MetaData object, then packs its texts
 * and optional picture into one byte array. The size is computed first and BlockWriter fills the
 * array front to back, so the size formula and the sequence of writes must match. FinalizeSnapshot
 * reports the path and result to the snapshotFinished callback. Exceptions from either callback
 * are raised again on the caller's side.
 */
#include "VuruzEngine/CoreModule/MemoryProfiler.h"
#include <cstring>
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/CorlibString.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/Assertions.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"
#include "VuruzEngine/CoreModule/Texture.h"

namespace
{
typedef VuruzEngine_Profiling_Memory_Experimental_MetaData MetaData;

// Shorthand for the class's static fields; both delegates are looked up afresh at the time of use.
VuruzEngine_Profiling_Memory_Experimental_MemoryProfiler_StaticFields* Statics()
{
    return VO2ROD_STATICS(VuruzEngine_Profiling_Memory_Experimental_MemoryProfiler);
}

// Every write checks the block's end, so a wrong size raises instead of writing past the array.
class BlockWriter
{
public:
    // Keeps a pointer to the caller's array and starts at byte 0; it neither allocates nor grows
    // the block.
    explicit BlockWriter(ScriptingArray* block) : m_Block(block) {}

    // Writes four bytes, lowest first: 258 becomes 2, 1, 0, 0.
    void Int32(int32_t value)
    {
        // Converted to unsigned so that shifting a negative value brings in zeros; -1 is written
        // as four bytes of 255.
        const uint32_t bits = static_cast<uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8)
            Byte(static_cast<uint8_t>(bits >> shift));
    }
    // Writes two bytes per UTF-16 unit, low byte first, with no terminator. A reader needs the
    // length, which the caller writes beforehand in units, not bytes.
    void Text(const ScriptingString* text)
    {
        const uint16_t* units = &text->firstChar;
        for (int32_t i = 0; i < text->length; ++i)
        {
            Byte(static_cast<uint8_t>(units[i] & 0xFF));
            Byte(static_cast<uint8_t>(units[i] >> 8));
        }
    }
    void Bytes(ScriptingArray* bytes)
    {
        const uint8_t* data = vo2rod_collections::Elements<uint8_t>(bytes);
        for (uintptr_t i = 0; i < bytes->length; ++i)
            Byte(data[i]);
    }
    int32_t Position() const { return static_cast<int32_t>(m_Position); }

private:
    void Byte(uint8_t value)
    {
        if (m_Position >= m_Block->length)
            RaiseCorlibException("System", "IndexOutOfRangeException", "Index was outside the bounds of the array.");
        vo2rod_collections::Elements<uint8_t>(m_Block)[m_Position++] = value;
    }

    ScriptingArray* m_Block;
    uintptr_t m_Position = 0;
};
} // namespace

ScriptingArray* MemoryProfiler_PrepareMetadata()
{
    System_MulticastDelegate* callback = Statics()->createMetaData;
    // No subscriber means a zero-length array, not null and not a block of empty entries.
    if (callback == nullptr)
        return scripting_array_new(VO2ROD_CLASS(System_Byte), 1, 0);
    MetaData* data = reinterpret_cast<MetaData*>(
        scripting_object_new(VO2ROD_CLASS(VuruzEngine_Profiling_Memory_Experimental_MetaData)));
    void* arguments[] = {data};
    ScriptingObject* exception = nullptr;
    // The delegate gets the MetaData reference and fills the object in place. Its exception comes
    // back through the pointer and must be checked before the data is used.
    ManagedDelegate::Invoke(callback, arguments, &exception);
    if (exception != nullptr)
        scripting_raise_exception(exception);
    // A subscriber may leave a text unset; an empty string stands in, so the length reads below
    // work and a length of 0 is written.
    if (data->content == nullptr)
        data->content = StringEmpty();
    if (data->platform == nullptr)
        data->platform = StringEmpty();

    // Two bytes per unit, plus three integers of four bytes each: both text lengths and the
    // picture length. Texts of 2 units each and no picture give 8 + 12 = 20 bytes.
    const uintptr_t texts = 2u * (static_cast<uintptr_t>(data->content->length) + data->platform->length);
    ScriptingArray* picture = nullptr;
    uintptr_t size = texts + 12;
    if (data->screenshot != nullptr)
    {
        picture = Texture2D_GetRawTextureData(data->screenshot);
        // With a picture there are six integers, as width, height and format follow its bytes: the
        // same texts and a 16-byte picture give 8 + 16 + 24 = 48.
        size = texts + picture->length + 24;
    }
    ScriptingArray* block = scripting_array_new(VO2ROD_CLASS(System_Byte), 1, size);
    BlockWriter writer(block);
    writer.Int32(data->content->length);
    writer.Text(data->content);
    writer.Int32(data->platform->length);
    writer.Text(data->platform);
    if (picture != nullptr)
    {
        VuruzEngine_Texture* texture = &data->screenshot->base;
        writer.Int32(static_cast<int32_t>(picture->length));
        writer.Bytes(picture);
        writer.Int32(Texture_VirtualGetWidth(texture));
        writer.Int32(Texture_VirtualGetHeight(texture));
        writer.Int32(Texture2D_get_format(data->screenshot));
    }
    else
    {
        // A picture length of 0 ends the block; no width, height or format follows.
        writer.Int32(0);
    }
    // BlockWriter catches a size that is too small; this check also catches one that is too large
    // and would leave unused bytes at the end.
    Assertions_AreEqual(static_cast<int32_t>(block->length), writer.Position());
    return block;
}

void MemoryProfiler_FinalizeSnapshot(ScriptingString* path, bool result)
{
    System_MulticastDelegate* callback = Statics()->snapshotFinished;
    if (callback == nullptr)
        return;
    // Cleared first: a callback that starts another snapshot can register its own.
    Statics()->snapshotFinished = nullptr;
    // The string reference is passed as it is, the bool by address; that address is the
    // parameter's own and stays valid for the duration of the call.
    void* arguments[] = {path, &result};
    ScriptingObject* exception = nullptr;
    ManagedDelegate::Invoke(callback, arguments, &exception);
    if (exception != nullptr)
        scripting_raise_exception(exception);
}

VO2ROD_CLASS_BEGIN(VuruzEngine_Profiling_Memory_Experimental_MetaData, VUZ_CORE_MODULE_IMAGE,
                   "VuruzEngine.Profiling.Memory.Experimental", "MetaData", VO2ROD_DEF(System_Object), kTypeAttrPublic)
VO2ROD_FIELD(content, "System.String", kFieldAttrPublic);
VO2ROD_FIELD(platform, "System.String", kFieldAttrPublic);
VO2ROD_FIELD(screenshot, "VuruzEngine.Texture2D", kFieldAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_Profiling_Memory_Experimental_MemoryProfiler, VUZ_CORE_MODULE_IMAGE,
                   "VuruzEngine.Profiling.Memory.Experimental", "MemoryProfiler", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic | kTypeAttrAbstract | kTypeAttrSealed)
VO2ROD_STATIC_FIELD(VuruzEngine_Profiling_Memory_Experimental_MemoryProfiler_StaticFields, snapshotFinished,
                    "System.MulticastDelegate", kFieldAttrPrivate | kFieldAttrStatic);
// This delegate stays in place after PrepareMetadata, unlike snapshotFinished, which is cleared
// for each run.
VO2ROD_STATIC_FIELD(VuruzEngine_Profiling_Memory_Experimental_MemoryProfiler_StaticFields, createMetaData,
                    "System.MulticastDelegate", kFieldAttrPrivate | kFieldAttrStatic);
VO2ROD_METHOD("PrepareMetadata", MemoryProfiler_PrepareMetadata, "System.Byte[]", "",
              kMethodAttrPrivate | kMethodAttrStatic);
VO2ROD_METHOD("FinalizeSnapshot", MemoryProfiler_FinalizeSnapshot, "System.Void", "System.String,System.Boolean",
              kMethodAttrPrivate | kMethodAttrStatic);
VO2ROD_CLASS_END()
