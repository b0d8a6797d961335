#pragma once
// What a test sets before the engine creates its system: the device (drivers, clock, pump mode,
// where the WAV writer writes) and the faults to inject. Read by System at creation and init.
#include "Platform/AudioKit/AudioKitTypes.h"

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

class AudioKitClock;
class AudioKitDevice;

struct AudioKitFaults
{
    std::set<int> refusedRates;
    std::set<int> refusedSpeakerModes;
    std::set<int> refusedDrivers;
    std::set<int> refusedOutputs;
    bool failNextCreateSoundFormat = false;  // the next createSound answers 25 once
    FMOD_RESULT nextPlaySoundResult = 0;     // the next playSound answers this once (10, 54 ...)
    FMOD_RESULT debugLevelResult = 0;        // what setting the debug level answers
    std::map<std::string, FMOD_RESULT> failingCalls;  // "Class::method" -> result, every time
    bool holdLoader = false;                 // the loader thread takes no work while set
};

class AudioKitEnvironment
{
public:
    AudioKitEnvironment();

    void Reset();

    // Device description.
    std::vector<AudioKitDriver> drivers;
    AudioKitClock* clock = nullptr;   // null: the machine's monotonic clock
    bool pumpMode = false;            // the mixer mixes only when System::pump asks
    std::string wavWriterPath = "audiokit-output.wav";
    uint64_t initialDSPClock = 0;
    AudioKitDevice* device = nullptr;  // null: no device hears the mix

    AudioKitFaults faults;

    // Call log: every kit call's name, in order, while logging is on.
    bool logCalls = false;
    std::vector<std::string> CallLog();
    void ClearCallLog();

    // Holds or frees the loader thread (the loader reads this under the lock).
    void HoldLoader(bool hold);

    // Called at the entry of every kit call on the calling thread, outside the environment's lock,
    // so that a test can stop a thread at a chosen call.
    void SetCallHook(void (*hook)(const char* name, void* data), void* data);

    // Raised by a test; the next System::update delivers a device-list change.
    void RaiseDeviceListChanged();

    // Internal to the kit.
    FMOD_RESULT EnterCall(const char* name);
    bool TakeDeviceListChanged();

    std::mutex lock;

private:
    std::vector<std::string> m_CallLog;
    void (*m_CallHook)(const char* name, void* data) = nullptr;
    void* m_CallHookData = nullptr;
    bool m_DeviceListChanged = false;
};

AudioKitEnvironment& GetAudioKitEnvironment();
