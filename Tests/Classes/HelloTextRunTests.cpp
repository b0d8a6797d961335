#include <gtest/gtest.h>
#include <algorithm>
#include <cctype>
#include <string>
#include "Tests/Classes/PlayerRunFixture.h"

// The player on a bundle whose level0 holds an overlay canvas with a white image and, over it, a black
// "Hello" in the built-in default font, a dynamic font over DejaVu Sans.
namespace
{
class HelloTextRunTest : public PlayerRunFixture
{
protected:
    void SetUp() override
    {
        WriteBundle(std::string(VURUZ_FIXTURES_DIR) + "/Bundles/HelloText.json", "\"m_Text\": \"Hello\"",
                    "\"m_Text\": \"Hello\"");
    }
};

std::string Lowered(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}
} // namespace

// Every class of the UI and of text rendering is found, and the font loads and renders its glyphs
// without a word about fonts in the log.
TEST_F(HelloTextRunTest, TheTextOverTheImageRunsTenFramesWithEveryTypeFoundAndNoFontError)
{
    const PlayerRunResult run = Run("'" + Bundle() + "' -frames 10");
    ASSERT_EQ(0, run.exitCode) << run.output;
    // "[image]Namespace.Class": the UI's and text rendering's images, and their namespaces anywhere.
    for (const std::string& missing : TextsAfter(run.output, "Unable to find type "))
        for (const char* part :
             {"[VuruzEngine.UI.dll]", "[VuruzEngine.UIModule.dll]", "[VuruzEngine.TextRenderingModule.dll]",
              "]VuruzEngine.UI.", "]VuruzEngine.EventSystems.", "]VuruzEngine.Font", "]VuruzEngine.TextGenerator",
              "]VuruzEngine.Canvas"})
            EXPECT_EQ(std::string::npos, missing.find(part)) << missing;
    EXPECT_EQ(std::string::npos, Lowered(run.output).find("font")) << run.output;
}
