#pragma once
#include <cstdint>
#include "Runtime/Graphics/AsyncUpload/AsyncUploadManager.h"

class Object;

// The pending upload of a loaded object: a texture's or a mesh's stored handle, {null, 0} for
// anything else (and for a mesh whose streamed read has been released).
AsyncUploadHandle GetAsyncUploadHandle(const Object& object);

// The same handle in the loader's fence form (the command's address and the version), for the scene
// loader's upload hooks: true while the object's upload is still running.
bool GetPendingAsyncUpload(Object& object, uint64_t* fence, uint64_t* fenceFlags);
bool IsAsyncUploadFenceDone(uint64_t fence, uint64_t fenceFlags);
