/*
 * Moves the fields of managed objects to and from a binary stream, one handler function per kind
 * of value. Each handler comes as a read and write pair that must agree byte for byte: single
 * values, arrays, fixed-size buffers, strings, object references, engine values, nested classes
 * and serialization callbacks. ReadFunctions and WriteFunctions name the handlers under the same
 * member names, and FillBinaryTable puts one of the two sets into a ManagedTransferer table. A
 * handler then gets a command, which describes the field, and a context, which carries the stream,
 * the owning object and the current array slot. Read handlers consume their stored bytes even when
 * there is nowhere to put them, so that the next command starts at the right position.
 */
#include "Runtime/Scripting/ManagedFieldTransfer/BinaryManagedTransferer.h"
#include <cstring>
#include <vector>
#include "Platform/VO2ROD/ManagedObjects.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Math/AnimationCurveTransfer.h"
#include "Runtime/Math/GradientTransfer.h"
#include "Runtime/Math/RectOffset.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/ManagedFieldTransfer/ManagedClassArrayHelpers.h"
#include "Runtime/Scripting/ManagedFieldTransfer/ManagedFieldAddress.h"
#include "Runtime/Scripting/ManagedFieldTransfer/ManagedTableRows.h"
#include "Runtime/Scripting/ManagedFieldTransfer/ManagedFieldsTransfer.h"
#include "Runtime/Scripting/ManagedFieldTransfer/ManagedNativeConverters.h"
#include "Runtime/Scripting/ManagedFieldTransfer/ScriptingFieldAccessor.h"
#include "Runtime/Scripting/ScriptingExceptionLogging.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/ScriptingBackend/ScriptingStrings.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamWriteTransfer.h"

namespace
{
// Stored size of one object reference: i32 file id, i64 path id.
constexpr uint64_t kStoredReferenceSize = 12;

// The context holds its transfer untyped and the cast is unchecked. It holds because the functions
// that call this are put only into the table filled for BinaryStreamReadTransfer.
BinaryStreamReadTransfer& Reader(TransferCommandContext& context)
{
    return *static_cast<BinaryStreamReadTransfer*>(context.transfer);
}
// The counterpart for the table filled for BinaryStreamWriteTransfer; a context of the other
// direction must not reach it.
BinaryStreamWriteTransfer& Writer(TransferCommandContext& context)
{
    return *static_cast<BinaryStreamWriteTransfer*>(context.transfer);
}

// A count the bytes left cannot hold (at minimumSize bytes per element) is corruption: it is reported
// by the reader and reads as 0.
int32_t ReadStoredCount(CachedReader& reader, uint64_t minimumSize)
{
    int32_t stored = 0;
    reader.Read(stored);
    // The position is taken after the count itself was read, so the check weighs only the bytes
    // that follow it.
    return static_cast<int32_t>(reader.AcceptStoredCount(stored, reader.GetPosition(), minimumSize));
}



// Values of plain layout: N bytes in the managed order, except the matrix, stored row by row.
struct PlainBytes
{
    static void Load(char* target, const char* stored, uint32_t size) { std::memcpy(target, stored, size); }
    static void Store(char* stored, const char* source, uint32_t size) { std::memcpy(stored, source, size); }
};
struct MatrixRows
{
    // The managed matrix keeps its elements column by column.
    static void Load(char* target, const char* stored, uint32_t)
    {
        // Both sides are 64 bytes of 4-byte elements, whatever size is passed. The element at row
        // 1, column 2 is stored at (1 * 4 + 2) * 4 = 24 and lies in the managed matrix at (2 * 4 +
        // 1) * 4 = 36.
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
                std::memcpy(target + (column * 4 + row) * 4, stored + (row * 4 + column) * 4, 4);
    }
    static void Store(char* stored, const char* source, uint32_t)
    {
        // Uses the same two index formulas as Load with source and target exchanged, so a matrix
        // written and read back is unchanged.
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
                std::memcpy(stored + (row * 4 + column) * 4, source + (column * 4 + row) * 4, 4);
    }
};

// The value goes through a local buffer, so its bytes are consumed before the field address is
// asked for. A null address drops the value but leaves the stream in step.
template <uint32_t N, class Layout>
void ReadPlainSingle(const SerializationCommand& command, TransferCommandContext& context)
{
    CachedReader& reader = Reader(context).GetCachedReader();
    char stored[N];
    reader.ReadRange(stored, N);
    // Only the one-byte and two-byte values need padding. The other sizes in the table are
    // multiples of 4 and keep an aligned stream aligned.
    if (N < 4)
        reader.Align4();
    if (char* at = GetManagedFieldAddress(context, command.desc.offset))
        Layout::Load(at, stored, N);
}

// A field without an address is written as N zero bytes instead of being skipped, because the
// reader expects the value to be there.
template <uint32_t N, class Layout>
void WritePlainSingle(const SerializationCommand& command, TransferCommandContext& context)
{
    CachedWriter& writer = Writer(context).GetCachedWriter();
    char stored[N] = {};
    if (const char* at = GetManagedFieldAddress(context, command.desc.offset))
        Layout::Store(stored, at, N);
    writer.WriteRange(stored, N);
    if (N < 4)
        writer.Align4();
}

// Stored form: i32 count, the elements packed N bytes apart, then Align. Everything is read into a
// temporary first, and the managed array is asked for only afterwards.
template <uint32_t N, class Layout>
void ReadPlainArray(const SerializationCommand& command, TransferCommandContext& context)
{
    CachedReader& reader = Reader(context).GetCachedReader();
    const int32_t count = ReadStoredCount(reader, N);
    // The count was checked against the bytes left, so this allocation cannot exceed what the
    // stream still holds.
    std::vector<char> stored(static_cast<size_t>(count) * N);
    if (count != 0)
        reader.ReadRange(stored.data(), stored.size());
    // Elements are not aligned one by one, only the array as a whole: after an aligned count, five
    // one-byte elements take 5 bytes and 3 of padding.
    reader.Align4();
    ManagedArraySlot* slot = context.arraySlot;
    if (slot == nullptr || context.ownerAddress == nullptr)
        return;
    // Managed elements lie stride bytes apart and stored ones N bytes apart. The plain layout
    // copies the smaller of the two sizes, so that a copy neither runs into the next managed
    // element nor past the stored one.
    const uint32_t stride = ManagedElementSize(command.desc.valueClass, N);
    ScriptingArrayPtr array = ArrayForCount(*slot, command.desc.valueClass, stride, count);
    // Without an array the elements are dropped; the stream already stands behind them.
    if (array == nullptr)
        return;
    char* elements = ScriptingArrayElements(array);
    for (int32_t i = 0; i < count; ++i)
        Layout::Load(elements + static_cast<size_t>(i) * stride, stored.data() + static_cast<size_t>(i) * N,
                     stride < N ? stride : N);
}

// A missing slot, a null array and a count of zero or less are all written as an empty array, so a
// null array cannot be told from an empty one in the stream.
template <uint32_t N, class Layout>
void WritePlainArray(const SerializationCommand& command, TransferCommandContext& context)
{
    CachedWriter& writer = Writer(context).GetCachedWriter();
    const ManagedArraySlot* slot = context.arraySlot;
    const int32_t count = slot != nullptr && slot->array != nullptr && slot->count > 0 ? slot->count : 0;
    writer.Write(count);
    if (count != 0)
    {
        const uint32_t stride = ManagedElementSize(command.desc.valueClass, N);
        // The buffer starts as zeros, so with a stride below N the uncovered tail of each stored
        // element is written as zeros and not as stray memory.
        std::vector<char> stored(static_cast<size_t>(count) * N);
        const char* elements = ScriptingArrayElements(slot->array);
        for (int32_t i = 0; i < count; ++i)
            Layout::Store(stored.data() + static_cast<size_t>(i) * N, elements + static_cast<size_t>(i) * stride,
                          stride < N ? stride : N);
        writer.WriteRange(stored.data(), stored.size());
    }
    writer.Align4();
}

// A fixed-size buffer is stored as an array of its capacity; surplus stored elements are dropped and
// later buffer elements keep their values.
uint32_t FixedBufferCapacity(const SerializationCommand& command, uint32_t elementSize)
{
    // A buffer type of 32 bytes with 4-byte elements gives a capacity of 8. Without a type class
    // the capacity is 0, and the callers then copy nothing.
    const uint32_t size = command.desc.typeClass != nullptr ? scripting_class_value_size(command.desc.typeClass) : 0;
    return size / elementSize;
}

// All stored elements are consumed, also those beyond the capacity, so a buffer that has since
// shrunk does not shift the fields that follow.
template <uint32_t N> void ReadFixedBuffer(const SerializationCommand& command, TransferCommandContext& context)
{
    CachedReader& reader = Reader(context).GetCachedReader();
    const int32_t count = ReadStoredCount(reader, N);
    std::vector<char> stored(static_cast<size_t>(count) * N);
    if (count != 0)
        reader.ReadRange(stored.data(), stored.size());
    reader.Align4();
    char* at = GetManagedFieldAddress(context, command.desc.offset);
    const uint32_t capacity = FixedBufferCapacity(command, N);
    // With a capacity of 8, a stored count of 10 copies 8 elements, and a stored count of 3
    // replaces the first 3 and leaves the other 5 alone.
    const uint32_t copied = static_cast<uint32_t>(count) < capacity ? static_cast<uint32_t>(count) : capacity;
    if (at != nullptr && copied != 0)
        std::memcpy(at, stored.data(), static_cast<size_t>(copied) * N);
}

// The count written is the capacity of the type and does not depend on the object. Without a field
// address that many zero elements follow.
template <uint32_t N> void WriteFixedBuffer(const SerializationCommand& command, TransferCommandContext& context)
{
    CachedWriter& writer = Writer(context).GetCachedWriter();
    const uint32_t capacity = FixedBufferCapacity(command, N);
    writer.Write(static_cast<int32_t>(capacity));
    std::vector<char> stored(static_cast<size_t>(capacity) * N);
    if (const char* at = GetManagedFieldAddress(context, command.desc.offset))
        std::memcpy(stored.data(), at, stored.size());
    if (!stored.empty())
        writer.WriteRange(stored.data(), stored.size());
    writer.Align4();
}

// Strings: i32 byte length, UTF-8 bytes, Align. The stored length counts every byte, an embedded NUL
// included, so a text comes back whole; ill-formed UTF-8 becomes U+FFFD (the runtime's decoding).
core::string ReadStringText(CachedReader& reader)
{
    // The minimum of 1 is per byte, since the stored length counts bytes and not characters.
    const int32_t length = ReadStoredCount(reader, 1);
    core::string text;
    text.resize(static_cast<size_t>(length));
    if (length != 0)
        reader.ReadRange(text.data(), text.size());
    reader.Align4();
    return text;
}

// The text "abc" takes 8 bytes: 4 for the length, 3 for the characters and 1 of padding. An empty
// text is its length alone.
void WriteStringText(CachedWriter& writer, const core::string& text)
{
    writer.Write(static_cast<int32_t>(text.size()));
    if (!text.empty())
        writer.WriteRange(text.data(), text.size());
    writer.Align4();
}

// Never null after a read, also for length 0.
void ReadStringSingle(const SerializationCommand& command, TransferCommandContext& context)
{
    SetScriptingStringField(context, command.desc.offset, ReadStringText(Reader(context).GetCachedReader()));
}

void WriteStringSingle(const SerializationCommand& command, TransferCommandContext& context)
{
    WriteStringText(Writer(context).GetCachedWriter(),
                    ScriptingStringToCppString(reinterpret_cast<ScriptingStringPtr>(
                        GetScriptingFieldObject(context, command.desc.offset))));
}

// Each text is read through ReadStringText with its own length and padding, and the managed array
// is made only once all of them are in native form.
void ReadStringArray(const SerializationCommand& command, TransferCommandContext& context)
{
    CachedReader& reader = Reader(context).GetCachedReader();
    // Even an empty string stores its 4-byte length, so 40 bytes left allow at most 10 strings.
    const int32_t count = ReadStoredCount(reader, 4);
    std::vector<core::string> texts(static_cast<size_t>(count));
    for (core::string& text : texts)
        text = ReadStringText(reader);
    reader.Align4();
    // The texts have been consumed by now; without a slot or an owner they are simply discarded.
    if (context.arraySlot != nullptr && context.ownerAddress != nullptr)
        StringsToScriptingStringArray(texts, *context.arraySlot, command.desc.valueClass);
}

// Without a slot the list stays empty and a count of 0 is written. The count comes from the
// converted list, so it matches the number of texts that follow.
void WriteStringArray(const SerializationCommand&, TransferCommandContext& context)
{
    CachedWriter& writer = Writer(context).GetCachedWriter();
    std::vector<core::string> texts;
    if (context.arraySlot != nullptr)
        ScriptingStringArrayToStrings(*context.arraySlot, texts);
    writer.Write(static_cast<int32_t>(texts.size()));
    for (const core::string& text : texts)
        WriteStringText(writer, text);
    writer.Align4();
}

// Object references: the pair the reference transfer reads and writes (file-relative for serialized
// files, the instance id in memory); the field holds the object's wrapper.
int32_t ReadInstanceID(BinaryStreamReadTransfer& transfer)
{
    // Starts at 0, so the result is defined even if the transfer leaves the variable untouched.
    int32_t instanceID = 0;
    TransferPPtrInstanceID(instanceID, transfer);
    return instanceID;
}

// The id is taken by value because the shared transfer helper wants a variable it can refer to, in
// both directions.
void WriteInstanceID(BinaryStreamWriteTransfer& transfer, int32_t instanceID)
{
    TransferPPtrInstanceID(instanceID, transfer);
}

// The id is read first in every case; the wrapper is requested only when there is an owner to hold
// it. The field's declared class and the transfer's flags go along with the request.
void ReadReferenceSingle(const SerializationCommand& command, TransferCommandContext& context)
{
    BinaryStreamReadTransfer& transfer = Reader(context);
    const int32_t instanceID = ReadInstanceID(transfer);
    if (context.ownerAddress != nullptr)
        SetScriptingFieldObject(
            context, command.desc.offset,
            GetScriptingWrapperForInstanceIDShim(instanceID, command.desc.typeClass, nullptr, transfer.GetFlags()));
}

void WriteReferenceSingle(const SerializationCommand& command, TransferCommandContext& context)
{
    WriteInstanceID(Writer(context),
                    GetInstanceIDFromScriptingWrapper(GetScriptingFieldObject(context, command.desc.offset)));
}

// The ids of the whole array are collected first and turned into wrappers in one call, after the
// stream part is finished.
void ReadReferenceArray(const SerializationCommand& command, TransferCommandContext& context)
{
    BinaryStreamReadTransfer& transfer = Reader(context);
    CachedReader& reader = transfer.GetCachedReader();
    // At 12 bytes per reference, 120 bytes left admit at most 10 elements; a larger count reads as
    // 0.
    const int32_t count = ReadStoredCount(reader, kStoredReferenceSize);
    std::vector<int32_t> ids(static_cast<size_t>(count));
    for (int32_t& id : ids)
        id = ReadInstanceID(transfer);
    reader.Align4();
    if (context.arraySlot != nullptr && context.ownerAddress != nullptr)
        InstanceIDsToScriptingObjectArray(ids, *context.arraySlot, command.desc.valueClass, transfer.GetFlags());
}

void WriteReferenceArray(const SerializationCommand&, TransferCommandContext& context)
{
    BinaryStreamWriteTransfer& transfer = Writer(context);
    std::vector<int32_t> ids;
    if (context.arraySlot != nullptr)
        ScriptingObjectArrayToInstanceIDs(*context.arraySlot, ids);
    // The count goes through the cached writer of the same transfer that writes the references, so
    // both land in one stream in this order.
    transfer.GetCachedWriter().Write(static_cast<int32_t>(ids.size()));
    for (int32_t id : ids)
        WriteInstanceID(transfer, id);
    transfer.GetCachedWriter().Align4();
}

// Engine values held by managed objects (curves, gradients, rect offsets): the engine type's own
// layout, moved through a native copy of the object's value.
// kMinimumSize is the least a stored value takes, so that a hostile count is refused before anything
// is made.
template <class T> struct NativeLayout;
// An empty curve still takes these 16 bytes, so 160 bytes left admit at most 10 curves. A curve
// with keys takes more, which is why ReadNativeArray also checks the bounds while it reads.
template <> struct NativeLayout<AnimationCurve>
{
    // Key count and the three modes.
    static constexpr uint64_t kMinimumSize = 16;
    template <class Transfer> static void Move(AnimationCurve& value, Transfer& transfer) { value.Transfer(transfer); }
};
// The sum is 128 + 32 + 4 + 4 = 168 bytes for each gradient.
template <> struct NativeLayout<Gradient>
{
    // Eight keys, sixteen times, the mode, the two counts and Align.
    static constexpr uint64_t kMinimumSize = 8 * 16 + 16 * 2 + 4 + 4;
    template <class Transfer> static void Move(Gradient& value, Transfer& transfer) { value.Transfer(transfer); }
};
template <> struct NativeLayout<RectOffset>
{
    static constexpr uint64_t kMinimumSize = 16;
    // One function serves both directions, so the order left, right, top, bottom is the stored
    // format; changing it would make existing data read into the wrong sides.
    template <class Transfer> static void Move(RectOffset& value, Transfer& transfer)
    {
        transfer.TransferBasicData(value.left);
        transfer.TransferBasicData(value.right);
        transfer.TransferBasicData(value.top);
        transfer.TransferBasicData(value.bottom);
    }
};

// The engine value is read completely into a local copy and only then handed to the field, so the
// stream advances by the same amount whatever becomes of the target.
template <class T> void ReadNativeSingle(const SerializationCommand& command, TransferCommandContext& context)
{
    T value = T();
    NativeLayout<T>::Move(value, Reader(context));
    SetNativeValueOfField(context, command.desc.offset, command.desc.typeClass, value);
}

template <class T> void WriteNativeSingle(const SerializationCommand& command, TransferCommandContext& context)
{
    // Starts as a default value, so a complete value is written even where the getter fills
    // nothing in.
    T value = T();
    GetNativeValueOfField(context, command.desc.offset, command.desc.typeClass, value);
    NativeLayout<T>::Move(value, Writer(context));
}

// Stored form: count, the values one after the other in their own layout, then Align.
template <class T> void ReadNativeArray(const SerializationCommand& command, TransferCommandContext& context)
{
    BinaryStreamReadTransfer& transfer = Reader(context);
    CachedReader& reader = transfer.GetCachedReader();
    const int32_t count = ReadStoredCount(reader, NativeLayout<T>::kMinimumSize);
    std::vector<T> values(static_cast<size_t>(count));
    for (T& value : values)
    {
        // The count check covers only the minimum size of each value, so longer values can still
        // use up the bytes early. The loop then stops, and the remaining values keep their
        // defaults.
        if (reader.IsOutOfBounds())
            break;
        NativeLayout<T>::Move(value, transfer);
    }
    reader.Align4();
    if (context.arraySlot != nullptr && context.ownerAddress != nullptr)
        NativeValuesToScriptingArray(values, *context.arraySlot, command.desc.valueClass);
}

template <class T> void WriteNativeArray(const SerializationCommand&, TransferCommandContext& context)
{
    BinaryStreamWriteTransfer& transfer = Writer(context);
    std::vector<T> values;
    if (context.arraySlot != nullptr)
        ScriptingArrayToNativeValues(*context.arraySlot, values);
    transfer.GetCachedWriter().Write(static_cast<int32_t>(values.size()));
    // The reference is not const because Move also serves reading and therefore takes a value it
    // may change.
    for (T& value : values)
        NativeLayout<T>::Move(value, transfer);
    transfer.GetCachedWriter().Align4();
}

// Runs the commands of the nested class's fields on a context made for the nested object. This
// function adds no count, marker or padding, so the nested fields lie in the stream directly among
// those of the outer object. T is the transfer type, which lets one template serve both
// directions.
template <class T> void RunNestedClass(const SerializationCommand& command, TransferCommandContext& context)
{
    const SerializationCommand* begin = nullptr;
    const SerializationCommand* end = nullptr;
    TakeSubCommands(command, context, begin, end);
    TransferCommandContext nested = MakeNestedClassContext(command, context);
    RunSerializationSubCommands(begin, end, *static_cast<T*>(context.transfer), nested);
}

// An element with at least one value command takes at least one byte; an array of classes whose
// elements store nothing is refused past the bytes left rather than allocated without bound.
void ReadArrayOfClass(const SerializationCommand& command, TransferCommandContext& context)
{
    const SerializationCommand* begin = nullptr;
    const SerializationCommand* end = nullptr;
    // The sub-commands are taken before the count is known, hence also for an empty array. The
    // same range is then run once per element.
    TakeSubCommands(command, context, begin, end);
    BinaryStreamReadTransfer& transfer = Reader(context);
    const int32_t count = ReadStoredCount(transfer.GetCachedReader(), 1);
    // Without a slot in the context this local one stands in, so that the elements are read in the
    // usual way; what it holds is dropped on return.
    ManagedArraySlot scratch = {nullptr, -1};
    ManagedArraySlot& slot = context.arraySlot != nullptr ? *context.arraySlot : scratch;
    // The array has to have its size before the loop, since each element is read directly into its
    // place in the array and not through a temporary list.
    ResizeClassArraySlot(slot, command.desc.valueClass, count);
    for (int32_t i = 0; i < count; ++i)
    {
        // When there is no array, the element gets a context with the transfer and the element
        // class but no object. The commands still run once per stored element and consume its
        // bytes.
        TransferCommandContext element =
            slot.array != nullptr ? MakeClassElementContext(context, slot.array, command.desc.valueClass, i)
                                  : TransferCommandContext{1,       nullptr, command.desc.valueClass, -1,     nullptr,
                                                           nullptr, nullptr, context.transfer,        nullptr};
        RunSerializationSubCommands(begin, end, transfer, element);
    }
}

// A missing slot, a null array or a count of zero or less is written as a count of 0. Neither this
// function nor ReadArrayOfClass aligns after the last element, unlike the other arrays here, and
// the two must stay alike in that.
void WriteArrayOfClass(const SerializationCommand& command, TransferCommandContext& context)
{
    const SerializationCommand* begin = nullptr;
    const SerializationCommand* end = nullptr;
    TakeSubCommands(command, context, begin, end);
    BinaryStreamWriteTransfer& transfer = Writer(context);
    const ManagedArraySlot* slot = context.arraySlot;
    const int32_t count = slot != nullptr && slot->array != nullptr && slot->count > 0 ? slot->count : 0;
    transfer.GetCachedWriter().Write(count);
    for (int32_t i = 0; i < count; ++i)
    {
        TransferCommandContext element = MakeClassElementContext(context, slot->array, command.desc.valueClass, i);
        RunSerializationSubCommands(begin, end, transfer, element);
    }
}


// Calls back into the managed object only for a command marked for after deserialization, and not
// while cloning. It reads nothing from the stream, so skipping the call does not disturb the
// fields around it.
void ReadSerializationCallback(const SerializationCommand& command, TransferCommandContext& context)
{
    if (command.afterDeserialize && (Reader(context).GetFlags() & kManagedTransferCloningFlag) == 0)
        InvokeSerializationCallback(command, context);
}

// The same for the call before serialization. It writes nothing to the stream, so the reader needs
// no matching bytes.
void WriteSerializationCallback(const SerializationCommand& command, TransferCommandContext& context)
{
    if (command.beforeSerialize && (Writer(context).GetFlags() & kManagedTransferCloningFlag) == 0)
        InvokeSerializationCallback(command, context);
}

// The read side of the set that FillBinaryTable takes as its parameter F. The member names must be
// the same as in WriteFunctions, as the template reaches both through them. Layout defaults to a
// plain copy, so only a value whose managed order differs from the stored one has to name it.
struct ReadFunctions
{
    typedef BinaryStreamReadTransfer Transfer;
    template <uint32_t N, class Layout = PlainBytes> static constexpr SerializationCommandFunction Single()
    {
        return &ReadPlainSingle<N, Layout>;
    }
    template <uint32_t N, class Layout = PlainBytes> static constexpr SerializationCommandFunction Array()
    {
        return &ReadPlainArray<N, Layout>;
    }
    // Takes no layout, since fixed buffers are copied as raw bytes in the managed order.
    template <uint32_t N> static constexpr SerializationCommandFunction Fixed() { return &ReadFixedBuffer<N>; }
    template <class T> static constexpr SerializationCommandFunction NativeSingle() { return &ReadNativeSingle<T>; }
    template <class T> static constexpr SerializationCommandFunction NativeArray() { return &ReadNativeArray<T>; }
    static constexpr SerializationCommandFunction kStringSingle = &ReadStringSingle;
    static constexpr SerializationCommandFunction kStringArray = &ReadStringArray;
    static constexpr SerializationCommandFunction kReferenceSingle = &ReadReferenceSingle;
    static constexpr SerializationCommandFunction kReferenceArray = &ReadReferenceArray;
    static constexpr SerializationCommandFunction kArrayWrapper = &ReadArrayField;
    static constexpr SerializationCommandFunction kArrayOfClass = &ReadArrayOfClass;
    static constexpr SerializationCommandFunction kCallback = &ReadSerializationCallback;
};

// The write side. Each member has to produce exactly the bytes that the member of the same name in
// ReadFunctions consumes, so a change to one handler needs the matching change in the other.
struct WriteFunctions
{
    typedef BinaryStreamWriteTransfer Transfer;
    template <uint32_t N, class Layout = PlainBytes> static constexpr SerializationCommandFunction Single()
    {
        return &WritePlainSingle<N, Layout>;
    }
    template <uint32_t N, class Layout = PlainBytes> static constexpr SerializationCommandFunction Array()
    {
        return &WritePlainArray<N, Layout>;
    }
    template <uint32_t N> static constexpr SerializationCommandFunction Fixed() { return &WriteFixedBuffer<N>; }
    template <class T> static constexpr SerializationCommandFunction NativeSingle() { return &WriteNativeSingle<T>; }
    template <class T> static constexpr SerializationCommandFunction NativeArray() { return &WriteNativeArray<T>; }
    static constexpr SerializationCommandFunction kStringSingle = &WriteStringSingle;
    static constexpr SerializationCommandFunction kStringArray = &WriteStringArray;
    static constexpr SerializationCommandFunction kReferenceSingle = &WriteReferenceSingle;
    static constexpr SerializationCommandFunction kReferenceArray = &WriteReferenceArray;
    static constexpr SerializationCommandFunction kArrayWrapper = &WriteArrayField;
    static constexpr SerializationCommandFunction kArrayOfClass = &WriteArrayOfClass;
    static constexpr SerializationCommandFunction kCallback = &WriteSerializationCallback;
};

// Being one list for both directions, it gives each class the same size and layout when reading
// and when writing. A row holds the class, the functions for a single value, an array and a fixed
// buffer, and the meta flags. Null in place of the fixed-buffer function means that the type has
// none.
template <class F> void FillBinaryTable(ManagedTransferer& table)
{
    const CoreScriptingClasses& core = GetCoreScriptingClasses();
    ManagedTableRows rows(table);
    rows.Add(rows.System("Int32"), F::template Single<4>(), F::template Array<4>(), F::template Fixed<4>(), 0);
    // A single Boolean takes 4 bytes with its padding, while an array of 8 takes 4 for the count
    // and 8 for the elements. The flag sets the row apart from Byte, which uses the same
    // functions.
    rows.Add(rows.System("Boolean"), F::template Single<1>(), F::template Array<1>(), F::template Fixed<1>(),
             kManagedTransferMetaBoolean);
    rows.Add(rows.System("Single"), F::template Single<4>(), F::template Array<4>(), F::template Fixed<4>(), 0);
    rows.Add(rows.System("String"), F::kStringSingle, F::kStringArray, nullptr, 0);
    rows.Add(core.vector3, F::template Single<12>(), F::template Array<12>(), nullptr, 0);
    rows.Add(core.vector3Int, F::template Single<12>(), F::template Array<12>(), nullptr, 0);
    rows.Add(core.vector2, F::template Single<8>(), F::template Array<8>(), nullptr, 0);
    rows.Add(core.vector2Int, F::template Single<8>(), F::template Array<8>(), nullptr, 0);
    rows.Add(core.quaternion, F::template Single<16>(), F::template Array<16>(), nullptr, 0);
    rows.Add(core.color, F::template Single<16>(), F::template Array<16>(), nullptr, 0);
    rows.Add(core.bounds, F::template Single<24>(), F::template Array<24>(), nullptr, 0);
    rows.Add(core.boundsInt, F::template Single<24>(), F::template Array<24>(), nullptr, 0);
    rows.Add(rows.System("Byte"), F::template Single<1>(), F::template Array<1>(), F::template Fixed<1>(), 0);
    rows.Add(rows.System("Int16"), F::template Single<2>(), F::template Array<2>(), F::template Fixed<2>(), 0);
    rows.Add(rows.System("Int64"), F::template Single<8>(), F::template Array<8>(), F::template Fixed<8>(), 0);
    // Moved by the same two-byte functions as Int16 and UInt16; the meta flag is what tells the
    // row from theirs.
    rows.Add(rows.System("Char"), F::template Single<2>(), F::template Array<2>(), F::template Fixed<2>(),
             kManagedTransferMetaChar16);
    rows.Add(core.vector4, F::template Single<16>(), F::template Array<16>(), nullptr, 0);
    rows.Add(core.rect, F::template Single<16>(), F::template Array<16>(), nullptr, 0);
    rows.Add(core.rectInt, F::template Single<16>(), F::template Array<16>(), nullptr, 0);
    // The one row with a layout of its own, because the managed matrix is ordered by column and
    // the stored one by row.
    rows.Add(core.matrix4x4, F::template Single<64, MatrixRows>(), F::template Array<64, MatrixRows>(), nullptr, 0);
    rows.Add(core.color32, F::template Single<4>(), F::template Array<4>(), nullptr, 0);
    rows.Add(core.layerMask, F::template Single<4>(), F::template Array<4>(), nullptr, 0);
    rows.Add(core.propertyName, F::template Single<4>(), F::template Array<4>(), nullptr, 0);
    // This row and the next two move engine values through a native copy, as their managed objects
    // cannot be copied as plain bytes.
    rows.Add(core.animationCurve, F::template NativeSingle<AnimationCurve>(), F::template NativeArray<AnimationCurve>(),
             nullptr, 0);
    rows.Add(core.gradient, F::template NativeSingle<Gradient>(), F::template NativeArray<Gradient>(), nullptr, 0);
    rows.Add(core.rectOffset, F::template NativeSingle<RectOffset>(), F::template NativeArray<RectOffset>(), nullptr,
             0);
    rows.Add(rows.System("SByte"), F::template Single<1>(), F::template Array<1>(), F::template Fixed<1>(), 0);
    rows.Add(rows.System("UInt16"), F::template Single<2>(), F::template Array<2>(), F::template Fixed<2>(), 0);
    rows.Add(rows.System("UInt32"), F::template Single<4>(), F::template Array<4>(), F::template Fixed<4>(), 0);
    rows.Add(rows.System("UInt64"), F::template Single<8>(), F::template Array<8>(), F::template Fixed<8>(), 0);
    rows.Add(rows.System("Double"), F::template Single<8>(), F::template Array<8>(), F::template Fixed<8>(), 0);

    // The handlers from here on are set in members of the table itself and not added as rows: they
    // serve kinds of command, not one listed value class.
    table.serializationCallback = F::kCallback;
    table.arrayWrapper = F::kArrayWrapper;
    table.objectReference = {core.object, F::kReferenceSingle, F::kReferenceArray, nullptr, 0, 1};
    // F::Transfer picks the transfer type of this direction, to which RunNestedClass casts the
    // untyped pointer in the context.
    table.nestedClass = &RunNestedClass<typename F::Transfer>;
    table.arrayOfClass = F::kArrayOfClass;
}
} // namespace

// Selects the read handlers. The transfer type named here must be the one Reader casts to.
template <> void FillManagedTransferer<BinaryStreamReadTransfer>(ManagedTransferer& table)
{
    FillBinaryTable<ReadFunctions>(table);
}

// Selects the write handlers, for the type Writer casts to.
template <> void FillManagedTransferer<BinaryStreamWriteTransfer>(ManagedTransferer& table)
{
    FillBinaryTable<WriteFunctions>(table);
}
