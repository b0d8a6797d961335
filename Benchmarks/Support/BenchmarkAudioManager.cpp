/*
 * Resets the audio kit before turning pump mode on, and puts the new manager in its slot before
 * InitFMOD, so the manager can already be looked up while its sound system starts.
 */
#include "Benchmarks/Support/BenchmarkAudioManager.h"
#include "Modules/Audio/Public/AudioManager.h"
#include "Platform/AudioKit/AudioKitEnvironment.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/ManagerContext.h"

AudioManager* StartBenchmarkAudioManager(int outputType)
{
    GetAudioKitEnvironment().Reset();
    GetAudioKitEnvironment().pumpMode = true;
    auto* manager = static_cast<AudioManager*>(
        Produce(&TypeRecords::AudioManager, &TypeRecords::AudioManager, 0, kMemManager, kCreateObjectDefault));
    SetManagerPtrInContext(ManagerContext::kAudioManager, manager);
    manager->InitFMOD(outputType);
    return manager;
}
