#pragma once
#include <cstdint>
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/GpuProgramParametersPrepare.h"
#include "Runtime/Utilities/DynamicArray.h"

class ThreadSharedObject;
class ThreadedStreamBuffer;

// What the client knows about the commands going into one stream: context 0 is the live stream,
// context 1 the growable stream a display list records into.
struct DisplayListRecordingContext
{
    ThreadedStreamBuffer* stream = nullptr;
    DisplayListPatchTables patches;
    // Set by every recorded call whose effect a replay cannot reproduce.
    bool invalidatesList = false;
    bool shadersChanged = false;
    bool stageActive[kShaderTypeCount] = {};
    int32_t stencilRefBits = 0;
    // One reference per recorded command that hands a shared object to the worker (a list called,
    // a command-buffer section, a shared property block): the worker drops one at every run of the
    // command, so the list made from the recording keeps these and adds one more for each replay.
    dynamic_array<ThreadSharedObject*> heldReferences;
};
