/*
 * Starts and stops the engine parts that renderer tests need and records what is logged in
 * between. SetUp registers the types, prepares messages, runs the class set-up and only then
 * starts recording; TearDown stops recording, destroys the remaining objects and cleans up the
 * classes last. The animated variant wraps both steps, so that its animation recorder is in place
 * throughout.
 */
#include "Tests/Runtime/Graphics/Renderer/RendererTestSupport.h"
#include <cstdarg>
#include <cstdio>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/ModuleInterfaceRegistry.h"
#include "Runtime/BaseClasses/TagManager.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Camera/RendererRegistry.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Tests/Fixtures/Objects/RestartTestEngine.h"
#include "Tests/Runtime/BaseClasses/TestClassRegistration.h"

std::vector<std::string> RendererTestBase::s_Logged;

namespace
{
bool RecordLog(LogType, const char* format, va_list args)
{
    char text[1024];
    // Text beyond 1023 characters is cut off, so CountLogged can find only what stands in the
    // first part of a long message.
    std::vsnprintf(text, sizeof(text), format, args);
    RendererTestBase::s_Logged.push_back(text);
    return true;
}
} // namespace

TagManager& RendererTestBase::NewTagManagerWithThreeLayers()
{
    TagManager& tags = *static_cast<TagManager*>(
        Produce(TagManager::GetStaticType(), TagManager::GetStaticType(), 0, kMemBaseObject, kCreateObjectDefault));
    tags.ResetFields();
    dynamic_array<SortingLayerEntry> layers;
    layers.resize_initialized(3);
    layers[0].name = "Back";
    layers[0].uniqueID = 77;
    // The default layer, with ID 0, stands in the middle, so a layer's position in the list and
    // its unique ID cannot be mistaken for each other.
    layers[1].name = "Default";
    layers[1].uniqueID = 0;
    layers[2].name = "Front";
    layers[2].uniqueID = 99;
    tags.SetSortingLayers(layers);
    return tags;
}

int RendererTestBase::CountLogged(const char* text)
{
    int count = 0;
    // Counts matching lines: a text that occurs twice in one line counts once.
    for (const std::string& line : s_Logged)
        if (line.find(text) != std::string::npos)
            ++count;
    return count;
}

void RendererTestBase::RegisterRendererClass(Vuruz::Type& type, ObjectFactoryFunction factory, const char* className,
                                             int32_t persistentTypeID)
{
    RegisterTestClass(type, className, persistentTypeID, &TypeRecords::Renderer, factory);
}

void RendererTestBase::SetUp()
{
    RestartTestEngine(EngineStart::kRegistered);
    RegisterTestTypes();
    TypeManager::Get().InitializeAllTypes();
    FinalizeEngineMessages();
    MessageHandler& handler = GetMessageHandler();
    handler.SetRootType(&TypeRecords::Object);
    handler.Initialize();
    TypeManager::Get().CallInitializeClass();
    AfterClassInitialize();
    // Recording starts last, so messages from the start-up are not counted by a test.
    s_Logged.clear();
    SetPrintHook(&RecordLog);
}

void RendererTestBase::TearDown()
{
    SetPrintHook(nullptr);
    dynamic_array<Object*> leftovers(kMemTempAlloc);
    // Destroying a parent destroys its children: look again after each one.
    for (;;)
    {
        leftovers.clear();
        Object::FindObjectsOfType(&TypeRecords::GameObject, leftovers, false);
        if (leftovers.empty())
            break;
        DestroyObjectInternal(leftovers[0]);
    }
    // The loop above ends with an empty list, which is reused here for what belongs to no
    // GameObject, such as meshes and materials.
    Object::FindObjectsOfType(&TypeRecords::Object, leftovers, false);
    for (size_t i = 0; i < leftovers.size(); ++i)
        DeleteObject(leftovers[i]);
    // Class cleanup waits until the objects are gone.
    TypeManager::Get().CallCleanupClass();
    GetMessageHandler().Cleanup();
    DestroyRendererRegistry();
    CleanupObjectUnit();
}

void AnimatedRendererTestBase::SetUp()
{
    // Must come before the base set-up, because the renderer class registers its bindings during
    // class set-up and only if the animation interface is present.
    SetIAnimation(&m_Animation);
    RendererTestBase::SetUp();
}

void AnimatedRendererTestBase::TearDown()
{
    // The reverse order of SetUp: the interface stays in place until class cleanup has run.
    RendererTestBase::TearDown();
    SetIAnimation(nullptr);
}
