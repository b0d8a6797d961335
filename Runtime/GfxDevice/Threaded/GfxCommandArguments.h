#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <tuple>
#include <type_traits>
#include <utility>
#include "Runtime/GfxDevice/Threaded/GfxCommandLayouts.h"
#include "Runtime/GfxDevice/Threaded/GfxCommands.h"
#include "Runtime/GfxDevice/Threaded/GfxMirrorTranslation.h"
#include "Runtime/Threads/ThreadedStreamBuffer.h"

class GfxDevice;

// Arguments that name no mirror pass as they are.
template <typename T> inline T TranslateGfxMirror(T value)
{
    return value;
}

// The regular commands: those whose fields are the operation's parameters, one after the other, in
// the field codes of their GfxCommandList.inc row. The client's writer and the worker's reader of
// such a command are both generated from the row's layout and the operation's parameter types; a row
// whose layout does not fit its operation fails to compile here and gets a hand-written side.

template <uint32_t Id> struct GfxCommandRow;
#define GFX_COMMAND_FLAGS_ROW_NONE kGfxCommandFlagNone
#define GFX_COMMAND_FLAGS_ROW_S kGfxCommandFlagSubmit
#define GFX_COMMAND_FLAGS_ROW_SB (kGfxCommandFlagSubmit | kGfxCommandFlagBlock)
#define GFX_COMMAND_FLAGS_ROW_S_IF (kGfxCommandFlagSubmit | kGfxCommandFlagConditional)
#define GFX_COMMAND_FLAGS_ROW_SB_IF (kGfxCommandFlagSubmit | kGfxCommandFlagBlock | kGfxCommandFlagConditional)
#define GFX_COMMAND(id, name, layout, flags, handling)                                                                 \
    template <> struct GfxCommandRow<id>                                                                               \
    {                                                                                                                  \
        static constexpr const char* kLayout = layout;                                                                 \
        static constexpr uint8_t kFlags = static_cast<uint8_t>(GFX_COMMAND_FLAGS_ROW_##flags);                         \
    };
#include "Runtime/GfxDevice/Threaded/GfxCommandList.inc"
#undef GFX_COMMAND
#undef GFX_COMMAND_FLAGS_ROW_NONE
#undef GFX_COMMAND_FLAGS_ROW_S
#undef GFX_COMMAND_FLAGS_ROW_SB
#undef GFX_COMMAND_FLAGS_ROW_S_IF
#undef GFX_COMMAND_FLAGS_ROW_SB_IF

namespace GfxCommandArgumentsDetail
{
template <typename T, typename = void> struct IsComplete : std::false_type {};
template <typename T> struct IsComplete<T, decltype(void(sizeof(T)))> : std::true_type {};

enum ParameterKind : uint8_t
{
    kParamFlag,    // bool
    kParamScalar,  // a 4-byte number, enum or id
    kParamWide,    // a pointer or another 8-byte value
    kParamRecord,  // a record passed by reference; its size is 0 when the type is not known here
};

struct ParameterInfo
{
    ParameterKind kind;
    uint32_t size;
    uint32_t alignment;
};

template <typename P> constexpr ParameterInfo DescribeParameter()
{
    using T = std::remove_cv_t<std::remove_reference_t<P>>;
    if constexpr (std::is_same<T, bool>::value)
        return {kParamFlag, 1, 1};
    else if constexpr (std::is_reference<P>::value && !std::is_arithmetic<T>::value && !std::is_enum<T>::value)
    {
        if constexpr (IsComplete<T>::value)
            return {kParamRecord, static_cast<uint32_t>(sizeof(T)), static_cast<uint32_t>(alignof(T))};
        else
            return {kParamRecord, 0, 4};
    }
    else if constexpr (sizeof(T) == 4 && std::is_trivially_copyable<T>::value)
        return {kParamScalar, 4, 4};
    else if constexpr (sizeof(T) == 8 && std::is_trivially_copyable<T>::value)
        return {kParamWide, 8, 8};
    else
        return {kParamRecord, 0xffffffffu, 1}; // fits no field
}

// Where one parameter travels.
struct Field
{
    char code = 0;         // 'w', 'f', 'F', 'b', 'q' or 'B'
    bool blockStart = false;
    bool blockAligned = false;
    uint32_t blockSize = 0;
    uint32_t offset = 0;   // inside the block
};

template <size_t N> struct Plan
{
    bool valid = false;
    Field fields[N == 0 ? 1 : N] = {};
};

constexpr bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

constexpr uint32_t AlignUp(uint32_t value, uint32_t alignment)
{
    return (value + alignment - 1) / alignment * alignment;
}

template <size_t N> constexpr Plan<N> MakePlan(const char* layout, const ParameterInfo (&params)[N == 0 ? 1 : N])
{
    Plan<N> plan;
    size_t index = 0;
    for (const char* code = layout; *code != '\0';)
    {
        const char c = *code;
        if (c == ' ')
        {
            ++code;
            continue;
        }
        if (c == 'B')
        {
            uint32_t size = 0;
            ++code;
            while (IsDigit(*code))
                size = size * 10 + static_cast<uint32_t>(*code++ - '0');
            const bool aligned = *code == 'a';
            if (aligned)
                ++code;
            uint32_t offset = 0;
            bool first = true;
            while (offset < size)
            {
                if (index >= N)
                    break;
                const ParameterInfo& info = params[index];
                uint32_t bytes = info.size;
                if (info.kind == kParamFlag)
                    return plan; // a flag inside a block has no agreed width
                if (info.kind == kParamRecord && bytes == 0)
                    bytes = size - offset; // an unknown record fills the rest of its block
                offset = AlignUp(offset, info.alignment > 8 ? 8 : info.alignment);
                if (info.kind == kParamWide && !aligned)
                    return plan;
                Field& field = plan.fields[index];
                field.code = 'B';
                field.blockStart = first;
                field.blockAligned = aligned;
                field.blockSize = size;
                field.offset = offset;
                first = false;
                offset += bytes;
                ++index;
            }
            // A block may end in padding up to its alignment.
            if (offset != size && AlignUp(offset, aligned ? 8 : 4) != size)
                return plan;
            continue;
        }
        if (index >= N)
            return plan;
        const ParameterInfo& info = params[index];
        switch (c)
        {
            case 'w':
            case 'f':
                if (info.kind != kParamScalar)
                    return plan;
                break;
            case 'F':
                if (info.kind != kParamFlag)
                    return plan;
                break;
            case 'b':
                if (info.kind != kParamFlag && info.kind != kParamScalar)
                    return plan;
                break;
            case 'q':
                if (info.kind != kParamWide)
                    return plan;
                break;
            default:
                // '+', "visit", '*' and 'u' are never regular.
                return plan;
        }
        plan.fields[index].code = c;
        ++index;
        ++code;
    }
    plan.valid = index == N;
    return plan;
}

template <typename... P> struct ParameterTable
{
    static constexpr size_t kCount = sizeof...(P);
    static constexpr ParameterInfo kInfo[kCount == 0 ? 1 : kCount] = {DescribeParameter<P>()...};
};
template <> struct ParameterTable<>
{
    static constexpr size_t kCount = 0;
    static constexpr ParameterInfo kInfo[1] = {{kParamScalar, 4, 4}};
};

template <typename T> uint64_t WideBits(const T& value)
{
    uint64_t bits = 0;
    if constexpr (std::is_pointer<T>::value)
        bits = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(value));
    else
        std::memcpy(&bits, &value, sizeof(T));
    return bits;
}

template <typename T> T FromWideBits(uint64_t bits)
{
    if constexpr (std::is_pointer<T>::value)
        return reinterpret_cast<T>(static_cast<uintptr_t>(bits));
    else
    {
        T value;
        std::memcpy(static_cast<void*>(&value), &bits, sizeof(T));
        return value;
    }
}

// How a parameter is held between reading and the call: values by value, records as a pointer
// into the stream (or into a local copy when the stream position is not aligned enough).
template <typename P> struct Slot
{
    using T = std::remove_cv_t<std::remove_reference_t<P>>;
    static constexpr bool kByPointer = DescribeParameter<P>().kind == kParamRecord;
    using Type = std::conditional_t<kByPointer, const T*, T>;
};

// A parameter as the real device receives it: mirrors replaced by their real objects.
template <typename P> decltype(auto) Deliver(typename Slot<P>::Type& slot)
{
    if constexpr (Slot<P>::kByPointer)
        return static_cast<P>(*const_cast<typename Slot<P>::T*>(slot));
    else if constexpr (std::is_reference<P>::value)
        return static_cast<P>(slot);
    else
        return static_cast<P>(TranslateGfxMirror(slot));
}

template <typename P, typename A> decltype(auto) TranslateArgument(A&& argument)
{
    if constexpr (std::is_reference<P>::value)
        return static_cast<P>(argument);
    else
        return static_cast<P>(TranslateGfxMirror(static_cast<P>(argument)));
}
} // namespace GfxCommandArgumentsDetail

// The generated writer and reader of a regular command `Id` carrying an operation with parameters P.
template <uint32_t Id, typename... P> class GfxCommandArguments
{
    using Table = GfxCommandArgumentsDetail::ParameterTable<P...>;
    static constexpr size_t kCount = sizeof...(P);

public:
    static constexpr GfxCommandArgumentsDetail::Plan<kCount> kPlan =
        GfxCommandArgumentsDetail::MakePlan<kCount>(GfxCommandRow<Id>::kLayout, Table::kInfo);
    static_assert(kPlan.valid, "the command's layout does not carry its operation's parameters one by one: "
                               "write both sides of it by hand");

    // The id and the fields; submitting is the caller's.
    template <typename... A> static void Write(ThreadedStreamBuffer& stream, const A&... arguments)
    {
        static_assert(sizeof...(A) == kCount, "one argument per parameter");
        stream.WriteValueType<uint32_t>(Id);
        const auto values = std::forward_as_tuple(arguments...);
        WriteFields(stream, values, std::make_index_sequence<kCount>());
    }

    // Reads the fields and calls `member` of `device` with them. False when the stream ran short (a
    // cut recording): then nothing is called.
    template <typename D, typename R> static bool ReadAndCall(ThreadedStreamBuffer& stream, D& device, R (D::*member)(P...))
    {
        std::tuple<typename GfxCommandArgumentsDetail::Slot<P>::Type...> slots{};
        const uint8_t* block = nullptr;
        if (!ReadFields(stream, slots, block, std::make_index_sequence<kCount>()))
            return false;
        Call(device, member, slots, std::make_index_sequence<kCount>());
        return true;
    }

private:
    template <typename Tuple, size_t... I>
    static void WriteFields(ThreadedStreamBuffer& stream, const Tuple& values, std::index_sequence<I...>)
    {
        (WriteField<I>(stream, values), ...);
    }

    template <size_t I, typename Tuple> static void WriteField(ThreadedStreamBuffer& stream, const Tuple& values)
    {
        using namespace GfxCommandArgumentsDetail;
        constexpr Field field = kPlan.fields[I];
        const auto& value = std::get<I>(values);
        if constexpr (field.code == 'w' || field.code == 'f')
        {
            uint32_t bits;
            std::memcpy(&bits, &value, sizeof(bits));
            stream.WriteValueType(bits);
        }
        else if constexpr (field.code == 'F')
            stream.WriteValueType<uint32_t>(value ? 1u : 0u);
        else if constexpr (field.code == 'b')
        {
            // The other three bytes of the slot carry no meaning and are left as they are.
            if (uint8_t* slot = static_cast<uint8_t*>(stream.GetWriteDataPointer(1)))
                *slot = value ? 1 : 0;
        }
        else if constexpr (field.code == 'q')
            stream.WriteValueType(WideBits(value));
        else if constexpr (field.blockStart)
        {
            GfxCommandBlock<field.blockSize, field.blockAligned ? 8 : 4> block;
            std::memset(block.bytes, 0, sizeof(block.bytes));
            FillBlock<I>(block.bytes, values, std::make_index_sequence<kCount>());
            stream.WriteValueType(block);
        }
    }

    template <size_t Start, typename Tuple, size_t... J>
    static void FillBlock(uint8_t* bytes, const Tuple& values, std::index_sequence<J...>)
    {
        (FillBlockField<Start, J>(bytes, values), ...);
    }

    template <size_t Start, size_t J, typename Tuple> static void FillBlockField(uint8_t* bytes, const Tuple& values)
    {
        using namespace GfxCommandArgumentsDetail;
        constexpr Field field = kPlan.fields[J];
        if constexpr (J >= Start && field.code == 'B' && (J == Start || !field.blockStart) &&
                      BlockOf(J) == BlockOf(Start))
        {
            using PJ = std::tuple_element_t<J, std::tuple<P...>>;
            constexpr ParameterInfo info = DescribeParameter<PJ>();
            constexpr uint32_t bytesOfField = info.size != 0 ? info.size : field.blockSize - field.offset;
            std::memcpy(bytes + field.offset, &std::get<J>(values), bytesOfField);
        }
    }

    // The index of the first field of the block that field `index` belongs to.
    static constexpr size_t BlockOf(size_t index)
    {
        while (index > 0 && !kPlan.fields[index].blockStart)
            --index;
        return index;
    }

    template <typename Tuple, size_t... I>
    static bool ReadFields(ThreadedStreamBuffer& stream, Tuple& slots, const uint8_t*& block, std::index_sequence<I...>)
    {
        bool ok = true;
        ((ok = ok && ReadField<I>(stream, slots, block)), ...);
        return ok;
    }

    template <size_t I, typename Tuple> static bool ReadField(ThreadedStreamBuffer& stream, Tuple& slots, const uint8_t*& block)
    {
        using namespace GfxCommandArgumentsDetail;
        constexpr Field field = kPlan.fields[I];
        using PI = std::tuple_element_t<I, std::tuple<P...>>;
        using T = typename Slot<PI>::T;
        auto& slot = std::get<I>(slots);
        if constexpr (field.code == 'w' || field.code == 'f')
        {
            const uint32_t* source = stream.ReadValuePointer<uint32_t>();
            if (source == nullptr)
                return false;
            std::memcpy(static_cast<void*>(&slot), source, sizeof(uint32_t));
        }
        else if constexpr (field.code == 'F' || field.code == 'b')
        {
            const uint8_t* source = static_cast<const uint8_t*>(stream.GetReadDataPointer(field.code == 'F' ? 4 : 1));
            if (source == nullptr)
                return false;
            if constexpr (std::is_same<T, bool>::value)
                slot = source[0] != 0;
            else
                slot = static_cast<T>(source[0] != 0 ? 1 : 0);
        }
        else if constexpr (field.code == 'q')
        {
            const uint64_t* source = stream.ReadValuePointer<uint64_t>();
            if (source == nullptr)
                return false;
            slot = FromWideBits<T>(*source);
        }
        else
        {
            if constexpr (field.blockStart)
            {
                using Block = GfxCommandBlock<field.blockSize, field.blockAligned ? 8 : 4>;
                const Block* source = stream.ReadValuePointer<Block>();
                if (source == nullptr)
                    return false;
                block = source->bytes;
            }
            if constexpr (Slot<PI>::kByPointer)
            {
                // Blocks of the stream are 4-aligned (8 when marked); records that need more are
                // not expected here.
                if constexpr (IsComplete<T>::value)
                    static_assert(alignof(T) <= (field.blockAligned ? 8 : 4), "record more aligned than its block");
                slot = reinterpret_cast<const T*>(block + field.offset);
            }
            else
                std::memcpy(static_cast<void*>(&slot), block + field.offset, sizeof(T));
        }
        return true;
    }

    template <typename D, typename R, typename Tuple, size_t... I>
    static void Call(D& device, R (D::*member)(P...), Tuple& slots, std::index_sequence<I...>)
    {
        (device.*member)(GfxCommandArgumentsDetail::Deliver<P>(std::get<I>(slots))...);
    }
};

// Writes a regular command for the operation `member` with the caller's arguments.
template <uint32_t Id, typename D, typename R, typename... P, typename... A>
inline void WriteGfxCommand(ThreadedStreamBuffer& stream, R (D::*)(P...), const A&... arguments)
{
    GfxCommandArguments<Id, P...>::Write(stream, arguments...);
}

// Calls `member` of the real device with the caller's arguments, mirrors replaced by real objects.
template <typename D, typename R, typename... P, typename... A>
inline R CallWithRealObjects(D& device, R (D::*member)(P...), A&&... arguments)
{
    return (device.*member)(GfxCommandArgumentsDetail::TranslateArgument<P>(std::forward<A>(arguments))...);
}

// Reads a regular command and calls `member` of `device` with its fields.
template <uint32_t Id, typename D, typename R, typename... P>
inline bool ReadGfxMirroredCommandAndCall(ThreadedStreamBuffer& stream, D& device, R (D::*member)(P...))
{
    return GfxCommandArguments<Id, P...>::ReadAndCall(stream, device, member);
}
