#pragma once
#include <cstdint>
#include <map>
#include <utility>
#include "Runtime/BaseClasses/GlobalGameManager.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/Utilities/DynamicArray.h"
#include "Runtime/Utilities/STLAllocator.h"

// The assets one Resources asset needs loaded along with it.
struct ResourceManager_Dependency
{
    PPtr<Object> m_Object;
    dynamic_array<PPtr<Object>> m_Dependencies;

    explicit ResourceManager_Dependency(MemLabelId label = kMemManager) : m_Dependencies(label) {}

    static const char* GetTypeString() { return "ResourceManager_Dependency"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

template <> struct IsBitwiseRelocatable<ResourceManager_Dependency> : std::true_type
{
};

// Every asset a build placed in a Resources folder, by its lower-case path with forward slashes
// (manager slot 12), and for each such asset the assets it depends on. The container's references
// never keep an asset loaded. Main thread; nothing changes the data after it was read.
class ResourceManager : public GlobalGameManager
{
public:
    typedef std::multimap<core::string, PPtr<Object>, StringLessThan,
                          stl_allocator<std::pair<const core::string, PPtr<Object>>, ResourceId>>
        Container;
    typedef Container::const_iterator const_iterator;
    typedef std::pair<const_iterator, const_iterator> range;

    ResourceManager(MemLabelId label, ObjectCreationMode mode);
    ~ResourceManager() override;

    const Vuruz::Type* GetType() const override;
    static const Vuruz::Type* GetStaticType();
    // The class hooks: engine start-up lets the Resources bindings reach this manager, clean-up
    // takes that back.
    static void InitializeClass();
    static void CleanupClass();

    DECLARE_OBJECT_TRANSFER()

    // The entries stored under the path after lower-casing its ASCII letters; empty when none.
    range GetPathRange(const core::string& path) const;
    // Loads the dependency closure of the asset: first every script object in it, then the rest.
    void PreloadDependencies(int32_t instanceID);

    const Container& GetContainer() const { return m_Container; }
    const dynamic_array<ResourceManager_Dependency>& GetDependentAssets() const { return m_DependentAssets; }
    // For tools and tests: replace the data, kept in search order.
    void SetContainer(const Container& container) { m_Container = container; }
    void SetDependentAssets(const dynamic_array<ResourceManager_Dependency>& dependencies);

private:
    enum Pass
    {
        kLoadScriptsPass = 1,
        kLoadEverythingPass = 2,
    };
    // Index of the record of the asset, or -1 when it lists no dependencies.
    int32_t FindDependencyRecord(int32_t instanceID) const;
    void CollectDependencies(int32_t instanceID, Pass pass);
    void SortDependentAssets();

    dynamic_array<ResourceManager_Dependency> m_DependentAssets;
    Container m_Container;
};

// The manager in slot 12; null before start-up loaded it.
ResourceManager* GetResourceManager();

// Fills the Resources bindings' hooks with this manager and the built-in resource table; the
// uninstall empties them again.
void InstallResourceManagerHooks();
void UninstallResourceManagerHooks();
