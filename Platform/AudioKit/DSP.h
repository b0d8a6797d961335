#pragma once
// A unit of the mixing graph. Units pull their inputs (each through a connection with a mix level),
// then process: a custom unit through its read callback (output handed in silent), a built-in unit
// passes its input through. Channel groups and channels are built from units of the same kind.
#include "Platform/AudioKit/AudioKitMemory.h"

class AudioKitEffect;

namespace FMOD
{
class DSPConnection
{
public:
    FMOD_RESULT setMix(float volume);
    FMOD_RESULT getMix(float* volume);
    FMOD_RESULT getInput(DSP** input);
    FMOD_RESULT getOutput(DSP** output);

private:
    friend class System;
    friend class ChannelGroup;
    friend class Channel;
    friend class Sound;
    friend class DSP;
    DSP* m_Input = nullptr;
    DSP* m_Output = nullptr;
    float m_Mix = 1.0f;
};

class DSP
{
public:
    enum Kind
    {
        kKindCustom,
        kKindBuiltin,
        kKindGroupHead,
        kKindGroupMix,
        kKindChannelHead,
        kKindChannelSource,
        kKindOutput,
    };

    // Made by the system only.
    DSP(System* system, Kind kind, const char* name);
    ~DSP();

    FMOD_RESULT release();
    FMOD_RESULT getSystemObject(System** system);
    FMOD_RESULT setUserData(void* userData);
    FMOD_RESULT getUserData(void** userData);
    FMOD_RESULT setBypass(bool bypass);
    FMOD_RESULT getBypass(bool* bypass);
    FMOD_RESULT setActive(bool active);
    FMOD_RESULT getActive(bool* active);
    FMOD_RESULT reset();
    FMOD_RESULT setParameter(int index, float value);
    FMOD_RESULT getParameter(int index, float* value, char* valueText, int valueTextLength);
    FMOD_RESULT getNumParameters(int* count);
    FMOD_RESULT getInfo(char* name, unsigned* version, int* channels, int* configWidth, int* configHeight);
    FMOD_RESULT getType(int* type);

    FMOD_RESULT addInput(DSP* input, DSPConnection** connection);
    FMOD_RESULT disconnectFrom(DSP* other);
    FMOD_RESULT disconnectAll(bool inputs, bool outputs);
    FMOD_RESULT remove();
    FMOD_RESULT getNumInputs(int* count);
    FMOD_RESULT getNumOutputs(int* count);
    FMOD_RESULT getInput(int index, DSP** input, DSPConnection** connection);
    FMOD_RESULT getOutput(int index, DSP** output, DSPConnection** connection);

private:
    friend class System;
    friend class ChannelGroup;
    friend class Channel;
    friend class Sound;
    friend class DSPConnection;
    void Connect(DSP* input, DSPConnection** connection);
    void Disconnect(DSP* input);
    void InsertBelow(DSP* unit);
    // Takes the unit out of the graph and puts it right below this one, above what fed this one.
    void ChainBelow(DSP* unit, DSPConnection** connection);
    void Unlink();
    // Made by createDSP or createDSPByType: a unit the engine may add, move and release; the
    // others belong to the system's channels and groups.
    bool IsCreated() const { return m_Kind == kKindCustom || m_Kind == kKindBuiltin; }

    System* m_System;
    Kind m_Kind;
    int m_Type = 0;
    AudioKitDSPDescription m_Description = {};
    void* m_UserData = nullptr;
    bool m_Bypass = false;
    bool m_Active = true;
    AudioKitVector<float> m_Parameters;
    AudioKitVector<DSPConnection*> m_Inputs;
    AudioKitVector<DSPConnection*> m_Outputs;
    AudioKitEffect* m_Effect = nullptr;  // what a built-in unit does to its input
    Channel* m_Channel = nullptr;  // the channel a source unit plays for
    DSP* m_Generator = nullptr;    // a custom unit played on a channel
    // Mixer-thread state: the block this unit was last pulled for and its output.
    uint64_t m_Stamp = ~uint64_t(0);
    const float* m_Result = nullptr;
    AudioKitDSPBuffer m_In;
    AudioKitDSPBuffer m_Out;
};
}
