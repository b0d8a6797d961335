/*
 * Tests helpers that pass managed data to native callers: stream access that stores its result
 * through a raw address, a wrapper around a boot-config pointer, and access to a list's own array.
 * A small stream is registered as a managed class, so the helpers can call its methods. Its fields
 * choose what it claims to support and count the seeks. Result variables are preset to telltale
 * values, so a write that should not happen, or one that is too wide, shows up.
 */
#include <gtest/gtest.h>
#include <cstring>
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/CorlibList.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Tests/Platform/VO2ROD/TestClasses.h" // VUZ_TEST_IMAGE
#include "Tests/Runtime/Scripting/RaisedException.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"
#include "VuruzEngine/CoreModule/BootConfigData.h"
#include "VuruzEngine/CoreModule/ManagedStreamHelpers.h"
#include "VuruzEngine/CoreModule/NoAllocHelpers.h"

namespace
{
// A stream over bytes 0, 1, 2 ... 9 that notes how often it was asked to move.
struct HelperTests_Stream
{
    // Stays first, because the tests hand the stream to the helpers by the address of this header.
    ScriptingObject header;
    bool canRead;
    bool canSeek;
    int64_t position;
    int32_t seeks;
};

bool Stream_get_CanRead(HelperTests_Stream* self) { return self->canRead; }
bool Stream_get_CanSeek(HelperTests_Stream* self) { return self->canSeek; }
int64_t Stream_get_Length(HelperTests_Stream*) { return 10; }
int32_t Stream_Read(HelperTests_Stream* self, ScriptingArray* buffer, int32_t offset, int32_t count)
{
    // Stops at the requested count or at the end, whichever comes first, and returns what was
    // copied. At position 7 a request for 5 bytes yields 3; at position 10 it yields 0.
    int32_t read = 0;
    uint8_t* bytes = vo2rod_collections::Elements<uint8_t>(buffer);
    for (; read < count && self->position < 10; ++read)
        bytes[offset + read] = static_cast<uint8_t>(self->position++);
    return read;
}
int64_t Stream_Seek(HelperTests_Stream* self, int64_t offset, int32_t origin)
{
    ++self->seeks;
    // Origin 0 counts from the start, 1 from the current position, and other values from the end
    // at 10. The result is not limited to the stream's range.
    self->position = (origin == 0 ? 0 : origin == 1 ? self->position : 10) + offset;
    return self->position;
}
} // namespace

VO2ROD_CLASS_BEGIN(HelperTests_Stream, VUZ_TEST_IMAGE, "HelperTests", "Stream", VO2ROD_DEF(System_Object), kTypeAttrPublic)
    const uint32_t flags = kMethodAttrPublic | kMethodAttrVirtual;
    // The special-name flag marks the property getters, as metadata does for accessors.
    VO2ROD_METHOD("get_CanRead", Stream_get_CanRead, "System.Boolean", "", flags | kMethodAttrSpecialName);
    VO2ROD_METHOD("get_CanSeek", Stream_get_CanSeek, "System.Boolean", "", flags | kMethodAttrSpecialName);
    VO2ROD_METHOD("get_Length", Stream_get_Length, "System.Int64", "", flags | kMethodAttrSpecialName);
    VO2ROD_METHOD("Read", Stream_Read, "System.Int32", "System.Byte[],System.Int32,System.Int32", flags);
    VO2ROD_METHOD("Seek", Stream_Seek, "System.Int64", "System.Int64,System.Int32", flags);
VO2ROD_CLASS_END()

namespace
{
class EngineHelpersTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(EnsureCoreModuleTestRuntime()); }

    static HelperTests_Stream* NewStream(bool canRead, bool canSeek)
    {
        // Position and seek count are not set here; the tests rely on a new object starting with
        // both at 0.
        auto* stream = vo2rod_collections::NewObject<HelperTests_Stream>(VO2ROD_CLASS(HelperTests_Stream));
        stream->canRead = canRead;
        stream->canSeek = canSeek;
        return stream;
    }
};

TEST_F(EngineHelpersTest, StreamAccessRefusesItsInputsInOrder)
{
    int64_t result = -1;
    // The variable starts at -1, so a refused call that stored something anyway would be noticed.
    const intptr_t address = reinterpret_cast<intptr_t>(&result);
    struct Case
    {
        HelperTests_Stream* stream;
        intptr_t address;
        const char* raised;
        const char* parameter;
    };
    const Case cases[] = {
        {nullptr, 0, "System.ArgumentException", "returnValueAddress"}, // the address before the stream
        {nullptr, address, "System.ArgumentNullException", "stream"},
        {NewStream(false, true), address, "System.ArgumentException", "stream"},
        {NewStream(true, false), address, "System.ArgumentException", "stream"},
    };
    for (const Case& c : cases)
    {
        ScriptingObject* stream = c.stream != nullptr ? &c.stream->header : nullptr;
        // Each row fails a different check. The first has neither address nor stream, and the
        // error names the address. A stream that can't read is refused even though this call only
        // seeks.
        RaisedException raised = RaisedBy([&] { ManagedStreamHelpers_ManagedStreamSeek(4, 0, stream, c.address); });
        EXPECT_EQ(c.raised, raised.klass);
        EXPECT_EQ(c.parameter, raised.parameter);
        if (c.stream != nullptr)
        {
            EXPECT_EQ(0, c.stream->seeks) << "refused before seeking";
        }
        EXPECT_EQ(-1, result);
    }
}

TEST_F(EngineHelpersTest, StreamAccessStoresReadCountPositionAndLength)
{
    HelperTests_Stream* stream = NewStream(true, true);
    int64_t position = 0;
    // Three bytes before the end, with origin 2: 10 - 3 = 7. The read below carries on from there.
    ManagedStreamHelpers_ManagedStreamSeek(-3, 2, &stream->header, reinterpret_cast<intptr_t>(&position));
    EXPECT_EQ(7, position);
    ScriptingArray* buffer = vo2rod_collections::NewArray<uint8_t>(6);
    // The count is 32 bits wide: the bytes after it must stay as they were.
    int32_t read[2] = {-1, -1};
    ManagedStreamHelpers_ManagedStreamRead(buffer, 1, 5, &stream->header, reinterpret_cast<intptr_t>(&read[0]));
    EXPECT_EQ(3, read[0]);
    EXPECT_EQ(-1, read[1]);
    // Three bytes were left, 7, 8 and 9. They start at buffer offset 1, so index 0 and the last
    // two bytes keep their zeros.
    const uint8_t expected[] = {0, 7, 8, 9, 0, 0};
    EXPECT_EQ(0, std::memcmp(expected, vo2rod_collections::Elements<uint8_t>(buffer), sizeof(expected)));
    int64_t length = 0;
    ManagedStreamHelpers_ManagedStreamLength(&stream->header, reinterpret_cast<intptr_t>(&length));
    EXPECT_EQ(10, length);
}

TEST_F(EngineHelpersTest, BootConfigDataRefusesAZeroPointer)
{
    EXPECT_EQ("System.ArgumentException", RaisedBy([] { BootConfigData_WrapBootConfigData(0); }).klass);
    // The address is taken over as given. It points at nothing real, so wrapping must not read
    // through it.
    EXPECT_EQ(0x1234, BootConfigData_WrapBootConfigData(0x1234)->m_Ptr);
}

TEST_F(EngineHelpersTest, NoCopyListAccessHandsOutTheWholeStorage)
{
    // Room for 8 but only three items, so the length below tells the whole storage from the used
    // part. A caller has to take the item count from the list.
    ManagedList<int32_t>* list = List_New<int32_t>(8);
    for (int32_t i = 1; i <= 3; ++i)
        List_Add(list, i * 10);
    ScriptingArray* items = NoAllocHelpers_ExtractArrayFromList(&list->header);
    ASSERT_EQ(list->_items, items);
    EXPECT_EQ(8, scripting_array_length(items));
    const int32_t* elements = vo2rod_collections::Elements<int32_t>(items);
    EXPECT_EQ(10, elements[0]);
    EXPECT_EQ(30, elements[2]);
    // A null list gives null back and doesn't raise.
    EXPECT_EQ(nullptr, NoAllocHelpers_ExtractArrayFromList(nullptr));
}
} // namespace
