/*
 * Gives each test a freshly initialised class registry and clips to work on. A description becomes
 * bytes and a type tree through Body. Load reads those bytes in the current layout, LoadConverting
 * reads them through the tree, and both then call AwakeFromLoad. The references handed out need no
 * release by the test: TearDown finds the remaining objects and deletes them, so a clip must not
 * be used after the test ends.
 */
#pragma once
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeIterator.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"
#include "Tests/Runtime/Serialize/ObjectRoundTripSupport.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"
#include "Tools/DataTool/Animation/AnimationClipWriter.h"

// The class registry with the clip class, clips made through the factory and read back from the
// data tool's bytes.
class AnimationClipTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RunStaticInitializers();
        CleanupObjectUnit();
        InitializeObjectUnit();
        RegisterNativeClassesByModule();
        TypeManager::Get().InitializeAllTypes();
        TypeManager::Get().CallInitializeClass();
    }
    void TearDown() override
    {
        // Objects are deleted while their classes and the object unit are still up, hence before
        // the two clean-up calls below.
        dynamic_array<Object*> objects(kMemTempAlloc);
        Object::FindObjectsOfType(&TypeRecords::Object, objects, false);
        for (Object* object : objects)
            DeleteObject(object);
        TypeManager::Get().CallCleanupClass();
        CleanupObjectUnit();
    }

    static AnimationClip& NewClip()
    {
        Object* object = Produce(AnimationClip::GetStaticType(), AnimationClip::GetStaticType(), 0, kMemAnimation,
                                 kCreateObjectDefault);
        object->ResetFields();
        return static_cast<AnimationClip&>(*object);
    }
    static ObjectBody Body(const AnimationClipDescription& description)
    {
        ObjectBody body;
        std::string error;
        // ASSERT_TRUE works only in functions returning void, so a failure is recorded here and
        // the body is returned regardless.
        EXPECT_TRUE(MakeAnimationClipBody(description, body, error)) << error;
        return body;
    }
    // Read as a file of this build would be (the current layout) or through the stored tree.
    static AnimationClip& Load(const ObjectBody& body, TransferInstructionFlags flags = kReadWriteFromSerializedFile)
    {
        AnimationClip& clip = NewClip();
        StoredBytes(body.bytes).ReadBinary(clip, flags);
        clip.AwakeFromLoad(kAwakeFromLoadDidLoad);
        return clip;
    }
    static AnimationClip& LoadConverting(const ObjectBody& body)
    {
        AnimationClip& clip = NewClip();
        StoredBytes(body.bytes).ReadConverting(clip, *body.tree);
        clip.AwakeFromLoad(kAwakeFromLoadDidLoad);
        return clip;
    }
    static bool TreeHasField(const ObjectBody& body, const char* name)
    {
        // Looks at the direct children of the root; a field of that name nested deeper is not
        // found.
        for (TypeTreeIterator child = body.tree->Root().Children(); !child.IsNull(); child = child.Next())
            if (std::strcmp(child.Name(), name) == 0)
                return true;
        return false;
    }
    static uint32_t WordAt(const std::vector<uint8_t>& bytes, size_t offset)
    {
        // Copied rather than cast, since the offset may be unaligned. The caller keeps offset + 4
        // within the bytes.
        uint32_t word = 0;
        std::memcpy(&word, bytes.data() + offset, 4);
        return word;
    }

    TestLogRecorder m_Log;
};
