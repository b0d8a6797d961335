/*
 * Keeps one process-wide set of simulated device settings, faults and call records behind a single
 * mutex. Kit calls pass their name to EnterCall, which runs the hook, logs the name if logging is
 * on and returns any result listed for that name. Reset restores every field, including the hook
 * and the log, so state from an earlier run does not leak.
 */
#include "Platform/AudioKit/AudioKitEnvironment.h"

#include <cstring>

AudioKitEnvironment::AudioKitEnvironment()
{
    Reset();
}

void AudioKitEnvironment::Reset()
{
    std::lock_guard<std::mutex> guard(lock);
    drivers.clear();
    AudioKitDriver speaker = {};
    // The struct starts zeroed and the copy leaves the last byte alone, so the name stays
    // terminated.
    std::strncpy(speaker.name, "Built-in Output", sizeof(speaker.name) - 1);
    speaker.guid.data1 = 0x41554b31;
    speaker.rate = 48000;
    speaker.speakerMode = kSpeakerModeStereo;
    drivers.push_back(speaker);
    clock = nullptr;
    pumpMode = false;
    wavWriterPath = "audiokit-output.wav";
    initialDSPClock = 0;
    device = nullptr;
    faults = AudioKitFaults();
    logCalls = false;
    m_CallLog.clear();
    m_DeviceListChanged = false;
    m_CallHook = nullptr;
    m_CallHookData = nullptr;
}

std::vector<std::string> AudioKitEnvironment::CallLog()
{
    std::lock_guard<std::mutex> guard(lock);
    return m_CallLog;
}

void AudioKitEnvironment::ClearCallLog()
{
    std::lock_guard<std::mutex> guard(lock);
    m_CallLog.clear();
}

void AudioKitEnvironment::RaiseDeviceListChanged()
{
    std::lock_guard<std::mutex> guard(lock);
    m_DeviceListChanged = true;
}

void AudioKitEnvironment::HoldLoader(bool hold)
{
    std::lock_guard<std::mutex> guard(lock);
    faults.holdLoader = hold;
}

void AudioKitEnvironment::SetCallHook(void (*hook)(const char* name, void* data), void* data)
{
    std::lock_guard<std::mutex> guard(lock);
    m_CallHook = hook;
    m_CallHookData = data;
}

bool AudioKitEnvironment::TakeDeviceListChanged()
{
    std::lock_guard<std::mutex> guard(lock);
    bool raised = m_DeviceListChanged;
    // Raises are a flag, not a count: two raises before one take report a single change.
    m_DeviceListChanged = false;
    return raised;
}

FMOD_RESULT AudioKitEnvironment::EnterCall(const char* name)
{
    // The hook is copied under the lock but run without it, since the mutex is not recursive and a
    // hook that blocks or calls CallLog would otherwise deadlock.
    void (*hook)(const char*, void*) = nullptr;
    void* hookData = nullptr;
    {
        std::lock_guard<std::mutex> guard(lock);
        hook = m_CallHook;
        hookData = m_CallHookData;
    }
    if (hook != nullptr)
        hook(name, hookData);
    std::lock_guard<std::mutex> guard(lock);
    if (logCalls)
        m_CallLog.push_back(name);
    if (faults.failingCalls.empty())
        return kAudioOk;
    auto found = faults.failingCalls.find(name);
    return found == faults.failingCalls.end() ? kAudioOk : found->second;
}

AudioKitEnvironment& GetAudioKitEnvironment()
{
    static AudioKitEnvironment environment;
    return environment;
}
