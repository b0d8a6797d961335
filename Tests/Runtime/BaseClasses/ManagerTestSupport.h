/*
 * Gives the manager tests objects that take their class record from the caller, a loader that
 * answers from memory, and a fixture that joins the two. Place registers an object under the ID
 * the loader returns for a file and local identifier, so code that asks for that pair and looks up
 * the ID finds the object. TearDown finds what to delete through the IDs held by the loader and
 * the fixture, so neither may be cleared before it has run.
 */
#pragma once
#include <gtest/gtest.h>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>
#include "Runtime/BaseClasses/GlobalGameManager.h"
#include "Runtime/BaseClasses/GlobalManagerLoader.h"
#include "Runtime/BaseClasses/LevelGameManager.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"
#include "Tests/Runtime/BaseClasses/ObjectTestClasses.h"

// Managers that claim whatever class record the test gives them, so any slot can be filled.
class FakeGlobalManager : public GlobalGameManager
{
public:
    FakeGlobalManager(MemLabelId label, const Vuruz::Type* type)
        : GlobalGameManager(label, kCreateObjectDefault), m_Type(type)
    {
    }
    const Vuruz::Type* GetType() const override { return m_Type; }

private:
    const Vuruz::Type* m_Type;
};

class FakeLevelManager : public LevelGameManager
{
public:
    FakeLevelManager(MemLabelId label, const Vuruz::Type* type)
        : LevelGameManager(label, kCreateObjectDefault), m_Type(type)
    {
    }
    const Vuruz::Type* GetType() const override { return m_Type; }

private:
    const Vuruz::Type* m_Type;
};

// Derives straight from Object, for file entries that are not managers, such as the preload data.
class FakeTypedObject : public Object
{
public:
    FakeTypedObject(MemLabelId label, const Vuruz::Type* type) : Object(label), m_Type(type) {}
    const Vuruz::Type* GetType() const override { return m_Type; }

private:
    const Vuruz::Type* m_Type;
};

// Registers under the given ID (0: a new runtime ID).
template <typename T> T* MakeRegisteredObject(const Vuruz::Type* type, int32_t instanceID = 0)
{
    // The memory and the constructor get the same label. The caller must end the object with
    // DeleteObject, not with delete.
    void* memory = MallocWithLabel(sizeof(T), kMemBaseObject, alignof(T), __FILE__, __LINE__);
    T* object = new (memory) T(kMemBaseObject, type);
    if (instanceID == 0)
        Object::AssignNewInstanceID(object);
    else
    {
        // The ID is set before registering, as the object is registered under it. The type index
        // can only be taken now: inside the base constructor, GetType would not yet reach the
        // fake's override.
        object->SetInstanceID(instanceID);
        object->SetRuntimeTypeIndexFromType();
        RegisterObject(object);
    }
    return object;
}

// Stands in for the persistent manager: hands out IDs per (file, local identifier) and records calls.
class FakeManagerLoader : public GlobalManagerLoader
{
public:
    int32_t GetInstanceIDFromPathAndLocalID(const char* path, int64_t localIdentifier) override
    {
        // Only calls through the loader interface are logged. Place goes to IDFor directly, so
        // setting up a file leaves the log empty.
        requests.emplace_back(path, localIdentifier);
        return IDFor(path, localIdentifier);
    }
    bool CopyPreloadDataInstanceIDs(Object&, dynamic_array<int32_t>& instanceIDs) override
    {
        // Appends to whatever the caller's array already holds, and does not look at the object.
        for (int32_t id : preloadIDs)
            instanceIDs.push_back(id);
        return true;
    }
    void LoadObjects(const int32_t* instanceIDs, size_t count) override
    {
        // Copies the range, so a test can still compare it after the caller's array is gone.
        batches.emplace_back(instanceIDs, instanceIDs + count);
    }
    int32_t LoadFileCompletely(const char* path) override
    {
        completelyLoaded.push_back(path);
        return loadFileResult;
    }

    // The same pair gets the same ID each time. A pair seen for the first time gets one too, even
    // if nothing was placed, so a missing object shows up as an ID with no object behind it. The
    // first two new pairs get 100002 and 100004.
    int32_t IDFor(const std::string& path, int64_t localIdentifier)
    {
        auto found = ids.find(std::make_pair(path, localIdentifier));
        if (found != ids.end())
            return found->second;
        nextID += 2;
        ids[std::make_pair(path, localIdentifier)] = nextID;
        return nextID;
    }
    // Makes the object the file's entry for the identifier.
    template <typename T> T* Place(const std::string& path, int64_t localIdentifier, const Vuruz::Type* type)
    {
        return MakeRegisteredObject<T>(type, IDFor(path, localIdentifier));
    }

    std::map<std::pair<std::string, int64_t>, int32_t> ids;
    std::vector<std::pair<std::string, int64_t>> requests;
    std::vector<int32_t> preloadIDs;
    std::vector<std::vector<int32_t>> batches;
    std::vector<std::string> completelyLoaded;
    int32_t loadFileResult = 0;
    int32_t nextID = 100000;
};

// The object unit with this build's class list, the context filled and every slot empty.
class ManagerContextTest : public ::testing::Test
{
protected:
    // The classes must be registered and their types initialised before the context is filled,
    // since its slots take their class records.
    void SetUp() override
    {
        RunStaticInitializers();
        RestartObjectUnit();
        RegisterNativeClassesByModule();
        TypeManager::Get().InitializeAllTypes();
        InitializeManagerContext();
        // The context is shared by all tests in the process, so pointers from an earlier one must
        // not remain.
        ClearSlots();
        SetGlobalManagerLoader(&m_Loader);
    }
    void TearDown() override
    {
        SetGlobalManagerLoader(nullptr);
        // The objects are gathered before the first is deleted. IDs without a live object are
        // skipped, which covers entries never placed and objects a test deleted itself.
        std::vector<Object*> objects;
        for (const auto& entry : m_Loader.ids)
            if (Object* object = InstanceIDToObject(entry.second))
                objects.push_back(object);
        for (int32_t id : m_Others)
            if (Object* object = InstanceIDToObject(id))
                objects.push_back(object);
        for (Object* object : objects)
            DeleteObject(object);
        // The slots may still point to the objects just deleted.
        ClearSlots();
        CleanupObjectUnit();
    }
    static void ClearSlots()
    {
        for (int32_t slot = 0; slot < ManagerContext::kManagerCount; ++slot)
            SetManagerPtrInContext(slot, nullptr);
    }
    // For objects outside the fake file; those still alive are deleted at the end.
    template <typename T> T* Make(const Vuruz::Type* type)
    {
        T* object = MakeRegisteredObject<T>(type);
        // Keeps the ID, not the pointer, so TearDown can tell whether the object is still alive.
        m_Others.push_back(object->GetInstanceID());
        return object;
    }

    FakeManagerLoader m_Loader;
    std::vector<int32_t> m_Others;
};
