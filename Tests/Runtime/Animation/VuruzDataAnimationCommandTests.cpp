/*
 * Runs the data tool's animationclip and animatorcontroller commands on small JSON descriptions
 * and checks the files they write. The fixture puts descriptions into a temporary folder and
 * initializes the object system, because the first test also builds the expected bytes in its own
 * process through the library. The second test searches the written bytes for keys and object
 * names, and the third expects bad input to end with exit code 1 and no output.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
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
// Two sprites' keys naming the file's own objects 2 and 3, which the objects' description adds.
const char kSwitchingClipJson[] = R"({"name": "Blink", "pptrCurves": [{"path": "", "attribute": "m_Sprite",
    "classID": 212, "times": [0, 0.5], "objects": [[0, 2], [0, 3]]}]})";
// Object 2 spells out its tree, and object 3 of the same classId gives just a value. Both names
// have four characters, which the search for them counts on.
const char kKeyObjectsJson[] = R"({"objects": [
    {"localId": 2, "classId": 114, "tree": {"type": "Frame", "children": [{"type": "string", "name": "m_Name"}]},
     "value": {"m_Name": "Open"}},
    {"localId": 3, "classId": 114, "value": {"m_Name": "Shut"}}]})";
// "Open" is both a parameter and a state: "to" names the state, the first entry of the condition
// names the trigger.
const char kControllerJson[] = R"({"name": "Door",
    "parameters": [{"name": "Open", "type": "trigger"}],
    "layers": [{"states": [{"name": "Closed", "transitions": [{"to": "Open", "conditions": [["Open", "if"]]}]},
                           {"name": "Open"}]}]})";

class VuruzDataAnimationCommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test works without a
        // folder.
        ASSERT_TRUE(m_Folder.IsValid());
        RunStaticInitializers();
        CleanupObjectUnit();
        InitializeObjectUnit();
        RegisterNativeClassesByModule();
        TypeManager::Get().InitializeAllTypes();
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a command reads it.
        std::ofstream(m_Folder.File("clip.json"), std::ios::binary) << kClipJson;
        std::ofstream(m_Folder.File("controller.json"), std::ios::binary) << kControllerJson;
        // Used both as a bad clip and as a bad objects file.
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
    ASSERT_EQ(0,
              RunDataToolQuietly("animationclip " + m_Folder.File("clip.assets") + " " + m_Folder.File("clip.json")));
    // Compared byte by byte, so the command may add nothing of its own to what the library writes,
    // and both have to use local ID 1.
    EXPECT_EQ(clipFile.Write(), ReadTestFileBytes(m_Folder.File("clip.assets")));

    AnimatorControllerDescription controller;
    ASSERT_TRUE(ReadAnimatorControllerJson(kControllerJson, controller, error)) << error;
    SerializedFileWriter controllerFile;
    ASSERT_TRUE(AddAnimatorControllerObject(controllerFile, 1, controller, &error)) << error;
    ASSERT_EQ(0, RunDataToolQuietly("animatorcontroller " + m_Folder.File("controller.assets") + " " +
                                    m_Folder.File("controller.json")));
    EXPECT_EQ(controllerFile.Write(), ReadTestFileBytes(m_Folder.File("controller.assets")));
}

// A key stored as its time and then its object's reference: file index (4 bytes), local ID (8 bytes).
std::vector<uint8_t> StoredKey(float time, int32_t fileIndex, int64_t localID)
{
    // 4 + 4 + 8 bytes fill the 16 without a gap. memcpy takes the machine's byte order, so a match
    // needs a file in that same order.
    std::vector<uint8_t> bytes(16);
    std::memcpy(bytes.data(), &time, 4);
    std::memcpy(bytes.data() + 4, &fileIndex, 4);
    std::memcpy(bytes.data() + 8, &localID, 8);
    return bytes;
}

// Finds part at any offset. If bytes is empty the result is false, so an empty output fails the
// check.
bool Holds(const std::vector<uint8_t>& bytes, const std::vector<uint8_t>& part)
{
    return std::search(bytes.begin(), bytes.end(), part.begin(), part.end()) != bytes.end();
}

// The clip's object keys carry their objects: the file holds them, and the keys name them.
TEST_F(VuruzDataAnimationCommandTest, ObjectKeysNameTheObjectsTheFileHolds)
{
    std::ofstream(m_Folder.File("blink.json"), std::ios::binary) << kSwitchingClipJson;
    std::ofstream(m_Folder.File("frames.json"), std::ios::binary) << kKeyObjectsJson;
    ASSERT_EQ(0, RunDataToolQuietly("animationclip " + m_Folder.File("blink.assets") + " " +
                                    m_Folder.File("blink.json") + " --objects " + m_Folder.File("frames.json")));
    const std::vector<uint8_t> written = ReadTestFileBytes(m_Folder.File("blink.assets"));
    EXPECT_TRUE(Holds(written, StoredKey(0.0f, 0, 2)));
    EXPECT_TRUE(Holds(written, StoredKey(0.5f, 0, 3)));
    const char* const names[] = {"Open", "Shut"};
    for (const char* name : names)
        EXPECT_TRUE(Holds(written, std::vector<uint8_t>(name, name + 4))) << name;
}

TEST_F(VuruzDataAnimationCommandTest, BadDescriptionsFailWithoutAFile)
{
    // In order: a bad clip, an absent clip file, a clip given to the controller command, and a
    // good clip whose objects file is absent or bad.
    const std::string cases[] = {"animationclip " + m_Folder.File("out.assets") + " " + m_Folder.File("broken.json"),
                                 "animationclip " + m_Folder.File("out.assets") + " " + m_Folder.File("missing.json"),
                                 "animatorcontroller " + m_Folder.File("out.assets") + " " + m_Folder.File("clip.json"),
                                 "animationclip " + m_Folder.File("out.assets") + " " + m_Folder.File("clip.json") +
                                     " --objects " + m_Folder.File("missing.json"),
                                 "animationclip " + m_Folder.File("out.assets") + " " + m_Folder.File("clip.json") +
                                     " --objects " + m_Folder.File("broken.json")};
    for (const std::string& arguments : cases)
    {
        EXPECT_EQ(1, RunDataToolQuietly(arguments)) << arguments;
        // The cases share one output name, so a file left by one would also show up in the next.
        EXPECT_TRUE(ReadTestFileBytes(m_Folder.File("out.assets")).empty()) << arguments;
    }
}
