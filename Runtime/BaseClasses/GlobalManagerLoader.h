#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Utilities/DynamicArray.h"

class Object;

// What the manager loaders need of the persistent manager, which lives above the object model and
// installs itself here at start-up. Objects are read through the instance-ID look-up (and with it the
// persistent manager's read hook); this interface covers the rest.
class GlobalManagerLoader
{
public:
    virtual ~GlobalManagerLoader();

    // Adds the file to the persistent manager's table when new; an unknown pair gets a new ID.
    virtual int32_t GetInstanceIDFromPathAndLocalID(const char* path, int64_t localIdentifier) = 0;
    // The instance IDs that a PreloadData object lists; false when the object is not one.
    virtual bool CopyPreloadDataInstanceIDs(Object& preloadData, dynamic_array<int32_t>& instanceIDs) = 0;
    // Reads every listed object that is not loaded yet.
    virtual void LoadObjects(const int32_t* instanceIDs, size_t count) = 0;
    // 0 on success.
    virtual int32_t LoadFileCompletely(const char* path) = 0;
};

// Null uninstalls; without a loader no manager can be found and the loaders report failure.
void SetGlobalManagerLoader(GlobalManagerLoader* loader);
GlobalManagerLoader* GetGlobalManagerLoader();
