#pragma once
#include <cstdint>

class Object;

// An object reference as stored in a serialized file: the file-local number of the referenced file
// (0 = the file being read or written) and the object's local identifier in it (0 = null).
struct LocalSerializedObjectIdentifier
{
    int32_t localSerializedFileIndex;
    int64_t localIdentifierInFile;
};

// The persistent manager lives above the object model; it installs these at its start-up. Every
// entry may be null, and then the object model behaves as if no serialized file were loaded.
struct PersistentManagerHooks
{
    // The object of a persistent ID, read from its file when not in memory; null when unreadable.
    Object* (*readObject)(int32_t instanceID, int32_t flags);
    // For loading threads: the registered object, else the object read on the calling thread.
    Object* (*readObjectThreaded)(int32_t instanceID, int32_t lockFlags);
    // The object the loading thread read and the main thread has not integrated yet, or null.
    Object* (*findNotYetIntegrated)(int32_t instanceID);
    // Mode 1 when the object is being destroyed, 0 from DestroyObjectFromInstanceID.
    void (*makeObjectUnpersistent)(int32_t instanceID, int32_t mode);
    bool (*isInstanceIDLoadable)(int32_t instanceID);
    // For pointer references resolved while a file is being read: the live or queued object, else
    // the object produced now and read later in the same load. Never starts a second read.
    Object* (*preallocateObject)(int32_t instanceID);
    void (*instanceIDToLocalIdentifier)(int32_t instanceID, LocalSerializedObjectIdentifier& identifier);
    void (*localIdentifierToInstanceID)(const LocalSerializedObjectIdentifier& identifier, int32_t& instanceID);
};

void SetPersistentManagerHooks(const PersistentManagerHooks& hooks);
const PersistentManagerHooks& GetPersistentManagerHooks();
