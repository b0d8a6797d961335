/*
 * Exercises the Crunch entry points first with no backend, where they answer null or false, and
 * then with a stub backend installed. The backend is process-wide state, so the test that installs
 * one also removes it.
 */
#include <gtest/gtest.h>
#include "Platform/Crunch/CrunchDecoder.h"

namespace
{
TEST(CrunchDecoderTest, ThisBuildHasNoDecoder)
{
    const uint8_t data[16] = {};
    EXPECT_EQ(CrunchUnpackBegin(data, sizeof(data)), nullptr);
    CrunchTextureInfo info = {};
    // The size is filled in so that the refusal comes from the absent backend and not from the
    // record.
    info.structSize = sizeof(info);
    EXPECT_FALSE(CrunchGetTextureInfo(data, sizeof(data), &info));
    EXPECT_FALSE(CrunchUnpackLevel(nullptr, nullptr, 0, 0, 0, 0));
    EXPECT_FALSE(CrunchUnpackEnd(nullptr));
}

// Agrees to every call and hands itself out as the context, so a refusal seen while it is
// installed comes from the entry point in front of it.
class AnsweringBackend : public CrunchDecoderBackend
{
public:
    CrunchUnpackContext UnpackBegin(const void*, uint32_t) override { return this; }
    bool GetTextureInfo(const void*, uint32_t, CrunchTextureInfo* info) override
    {
        info->format = 12;
        return true;
    }
    bool UnpackLevel(CrunchUnpackContext, void**, uint32_t, uint32_t, uint32_t, uint32_t) override { return true; }
    bool UnpackEnd(CrunchUnpackContext) override { return true; }
};

TEST(CrunchDecoderTest, InformationNeedsItsRecordSize)
{
    AnsweringBackend backend;
    SetCrunchDecoderBackend(&backend);
    const uint8_t data[16] = {};
    CrunchTextureInfo info = {};
    // structSize is still zero here, and the request is refused although the backend would have
    // answered.
    EXPECT_FALSE(CrunchGetTextureInfo(data, sizeof(data), &info));
    info.structSize = 40;
    EXPECT_TRUE(CrunchGetTextureInfo(data, sizeof(data), &info));
    EXPECT_EQ(info.format, 12u);
    CrunchUnpackContext context = CrunchUnpackBegin(data, sizeof(data));
    EXPECT_NE(context, nullptr);
    EXPECT_TRUE(CrunchUnpackEnd(context));
    // The backend lives on this test's stack and has to be taken out before it goes out of scope.
    SetCrunchDecoderBackend(nullptr);
}
} // namespace
