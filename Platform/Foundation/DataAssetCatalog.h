#pragma once
#include <map>
#include "Platform/Foundation/DataAsset.h"
#include "Platform/Foundation/DataAssetClass.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/Utilities/DynamicArray.h"
#include "Runtime/Utilities/STLAllocator.h"

// The application's data assets: assets registered at run time (tests fill these) and the files of
// the bundle's "DataAssets" folder, registered ones first. A name is one file name: names holding
// "/" or ".." are refused, so no name reaches outside that folder. The availability switch stands
// in for the OS-version check: switched off, the platform has no data-asset class at all.
class DataAssetCatalog : public DataAssetClass
{
public:
    static constexpr const char* kBundleFolderName = "DataAssets";

    DataAssetCatalog();
    ~DataAssetCatalog() override;
    DataAssetCatalog(const DataAssetCatalog&) = delete;
    DataAssetCatalog& operator=(const DataAssetCatalog&) = delete;

    static bool IsValidAssetName(const char* name);

    // Copies the bytes; a second registration of a name replaces the first. False for a refused
    // name.
    bool Register(const char* name, const void* data, size_t size);
    bool Unregister(const char* name);
    void Clear();

    void SetAvailable(bool available);
    bool IsAvailable() const;

    // The bundle folder at the time of the look-up (ShellFolderBundlePath) joined with kBundleFolderName.
    static core::string GetBundleAssetFolder();

    DataAsset* CreateWithName(const char* name) override;

private:
    typedef std::map<core::string, dynamic_array<uint8_t>, StringLessThan,
                     stl_allocator<std::pair<const core::string, dynamic_array<uint8_t> >, FileId> >
        AssetMap;

    AssetMap m_Assets;
    mutable Mutex m_Mutex;
    bool m_Available;
};

// What the catalog asks of the engine's asset-catalog file system, which sits above it: the file
// system sets this as soon as it is linked in. Without it an installation tells no one.
struct DataAssetCatalogHooks
{
    // Makes the look-up the one behind "res:"; null: the platform has no data-asset class.
    void (*setClassLookup)(DataAssetClass* (*lookup)());
};

void SetDataAssetCatalogHooks(const DataAssetCatalogHooks& hooks);

// The process-wide catalog behind "res:".
DataAssetCatalog& GetDataAssetCatalog();
// Makes the catalog the platform's data-asset class (while it is available).
void InstallDataAssetCatalog();
void UninstallDataAssetCatalog();
