#include <gtest/gtest.h>
#include <cstdint>
#include <utility>
#include <vector>
#include "Runtime/Serialize/TransferFunctions/PPtrRemapTransfer.h"

namespace
{
// Records what the visitor passes and answers the ID + 100.
class RecordingFunctor : public GenerateIDFunctor
{
public:
    int32_t GenerateInstanceID(int32_t instanceID, TransferMetaFlags metaFlags) override
    {
        seen.push_back({instanceID, metaFlags});
        return instanceID + 100;
    }
    std::vector<std::pair<int32_t, TransferMetaFlags>> seen;
};

struct Inner
{
    int32_t m_Strong = 1;
    int32_t m_Plain = 2;
    int32_t m_Count = 5;
    static const char* GetTypeString() { return "Inner"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.TransferPPtr(m_Strong, "m_Strong", kStrongPPtrMask);
        transfer.TransferPPtr(m_Plain, "m_Plain");
        transfer.Transfer(m_Count, "m_Count");
    }
};

struct Outer
{
    Inner m_Inner;
    std::vector<Inner> m_List{Inner()};
    int32_t m_Last = 3;
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Inner, "m_Inner", kHideInEditorMask);
        transfer.Transfer(m_List, "m_List");
        transfer.TransferPPtr(m_Last, "m_Last");
    }
};

TEST(PPtrRemapTransfer, MetaFlagsAccumulateInwardsAndAnswersAreWrittenBackOnlyWhenAsked)
{
    for (const bool writeBack : {false, true})
    {
        SCOPED_TRACE(writeBack ? "write-back" : "visit only");
        RecordingFunctor functor;
        PPtrRemapTransfer transfer(kNoTransferInstructionFlags, writeBack);
        transfer.SetGenerateIDFunctor(&functor);
        Outer outer;
        outer.Transfer(transfer);

        const std::vector<std::pair<int32_t, TransferMetaFlags>> expected = {
            {1, 0x41}, {2, 0x1}, {1, 0x40}, {2, 0x0}, {3, 0x0}};
        EXPECT_EQ(expected, functor.seen);
        EXPECT_EQ(0u, transfer.GetMetaFlags());
        EXPECT_EQ(writeBack ? 101 : 1, outer.m_Inner.m_Strong);
        EXPECT_EQ(writeBack ? 103 : 3, outer.m_Last);
        EXPECT_EQ(5, outer.m_Inner.m_Count);
    }
}
} // namespace
