#include <gtest/gtest.h>
#include <sys/wait.h>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"
#include "Tests/Tools/DataTool/DataToolTestSupport.h"
#include "Tools/DataTool/Animation/AnimationClipJson.h"
#include "Tools/DataTool/Animation/AnimationClipWriter.h"
#include "Tools/DataTool/AnimatorController/AnimatorControllerJson.h"
#include "Tools/DataTool/AnimatorController/AnimatorControllerWriter.h"

namespace
{
const char kClipJson[] = R"({"name": "Walk", "version": 5, "animationType": 2, "sampleRate": 30,
    "rotationCurves": [{"path": "Hips", "keys": [[0, 0, 0, 0, 1], [1, 0, 1, 0, 0]]}],
    "events": [{"time": 0.5, "functionName": "OnStep", "intParameter": 3}]})";
const char kControllerJson[] = R"({"name": "Door",
    "parameters": [{"name": "Open", "type": "trigger"}],
    "layers": [{"states": [{"name": "Closed", "transitions": [{"to": "Open", "conditions": [["Open", "if"]]}]},
                           {"name": "Open"}]}]})";

std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int RunCommand(const std::string& arguments)
{
    const std::string command = std::string(VURUZ_DATATOOL_PROGRAM) + " " + arguments + " > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class VuruzDataAnimationCommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Folder.IsValid());
        RunStaticInitializers();
        CleanupObjectUnit();
        InitializeObjectUnit();
        RegisterNativeClassesByModule();
        TypeManager::Get().InitializeAllTypes();
        std::ofstream(m_Folder.File("clip.json"), std::ios::binary) << kClipJson;
        std::ofstream(m_Folder.File("controller.json"), std::ios::binary) << kControllerJson;
        std::ofstream(m_Folder.File("broken.json"), std::ios::binary) << R"({"version": 3})";
    }
    void TearDown() override { CleanupObjectUnit(); }

    TempFolder m_Folder;
};
} // namespace

// Each command writes what the library writes for the description, as the object at local ID 1.
TEST_F(VuruzDataAnimationCommandTest, CommandsWriteTheLibrarysFile)
{
    std::string error;
    AnimationClipDescription clip;
    ASSERT_TRUE(ReadAnimationClipJson(kClipJson, clip, error)) << error;
    SerializedFileWriter clipFile;
    ASSERT_TRUE(AddAnimationClipObject(clipFile, 1, clip, &error)) << error;
    ASSERT_EQ(0, RunCommand("animationclip " + m_Folder.File("clip.assets") + " " + m_Folder.File("clip.json")));
    EXPECT_EQ(clipFile.Write(), ReadBytes(m_Folder.File("clip.assets")));

    AnimatorControllerDescription controller;
    ASSERT_TRUE(ReadAnimatorControllerJson(kControllerJson, controller, error)) << error;
    SerializedFileWriter controllerFile;
    ASSERT_TRUE(AddAnimatorControllerObject(controllerFile, 1, controller, &error)) << error;
    ASSERT_EQ(0, RunCommand("animatorcontroller " + m_Folder.File("controller.assets") + " " +
                            m_Folder.File("controller.json")));
    EXPECT_EQ(controllerFile.Write(), ReadBytes(m_Folder.File("controller.assets")));
}

TEST_F(VuruzDataAnimationCommandTest, BadDescriptionsFailWithoutAFile)
{
    const std::string cases[] = {"animationclip " + m_Folder.File("out.assets") + " " + m_Folder.File("broken.json"),
                                 "animationclip " + m_Folder.File("out.assets") + " " + m_Folder.File("missing.json"),
                                 "animatorcontroller " + m_Folder.File("out.assets") + " " + m_Folder.File("clip.json")};
    for (const std::string& arguments : cases)
    {
        EXPECT_EQ(1, RunCommand(arguments)) << arguments;
        EXPECT_TRUE(ReadBytes(m_Folder.File("out.assets")).empty()) << arguments;
    }
}
