#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/Texture2D.h"

// VuruzEngine.Profiling.Memory.Experimental.MetaData: what a snapshot's subscriber adds to it.
struct VuruzEngine_Profiling_Memory_Experimental_MetaData
{
    ScriptingObject header;
    ScriptingString* content;
    ScriptingString* platform;
    VuruzEngine_Texture2D* screenshot;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Profiling_Memory_Experimental_MetaData);

// VuruzEngine.Profiling.Memory.Experimental.MemoryProfiler: the managed end of a memory snapshot.
struct VuruzEngine_Profiling_Memory_Experimental_MemoryProfiler
{
    ScriptingObject header;
};
struct VuruzEngine_Profiling_Memory_Experimental_MemoryProfiler_StaticFields
{
    System_MulticastDelegate* snapshotFinished; // (string path, bool result), one shot
    System_MulticastDelegate* createMetaData;   // (MetaData), null without subscriber
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Profiling_Memory_Experimental_MemoryProfiler);

// The block of the subscriber's texts and picture, empty without a subscriber.
ScriptingArray* MemoryProfiler_PrepareMetadata();
// Runs the pending snapshot-finished callback once, cleared before it runs.
void MemoryProfiler_FinalizeSnapshot(ScriptingString* path, bool result);
