/*
 * Brings up what the built-in resource table needs to load from a given file, and takes it down in
 * the reverse order of creation. The made flag ties the two calls together: it has to be passed
 * back, so that a persistent manager that was already there is left alone.
 */
#include "Tests/Runtime/Graphics/Sprite/BuiltinResourceFile.h"
#include "Runtime/Misc/AsyncReadManager.h"
#include "Runtime/Misc/BuiltinResourceTable.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"

void UseBuiltinResourceFile(const std::string& path, bool& made)
{
    made = GetPersistentManagerPtr() == nullptr;
    if (made)
    {
        if (GetFileSystemPointer() == nullptr)
            CreateFileSystem(kMemFile);
        StartAsyncReadManager();
        CreatePersistentManager();
    }
    // Set before the table is filled, so that loads under the library name reach the file at path.
    GetPersistentManager().SetPathRemap("library/vuruz default resources", path.c_str());
    // Unloading empties the rows and leaves the table ready: a later user fills them again.
    if (!GetBuiltinResourceTable().IsReady() || GetBuiltinResourceTable().GetRows().empty())
        InitializeBuiltinResources();
}

void StopUsingBuiltinResourceFile(bool made)
{
    if (GetBuiltinResourceTable().IsReady())
        GetBuiltinResourceTable().UnloadAllResources();
    if (made)
    {
        DestroyPersistentManager();
        DestroyAsyncReadManager();
        DestroyFileSystem();
    }
}
