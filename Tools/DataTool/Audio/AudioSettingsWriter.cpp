#include "Tools/DataTool/Audio/AudioSettingsWriter.h"
#include "Modules/Audio/Public/AudioManager.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/ManagerContext.h"

namespace
{
// The first stored form of the settings: the twelve fields before the requested buffer size.
struct AudioSettingsVersion1
{
    float m_Volume;
    float m_RolloffScale;
    float m_DopplerFactor;
    int32_t m_DefaultSpeakerMode;
    int32_t m_SampleRate;
    int32_t m_DSPBufferSize;
    int32_t m_VirtualVoiceCount;
    int32_t m_RealVoiceCount;
    core::string m_SpatializerPlugin;
    core::string m_AmbisonicDecoderPlugin;
    bool m_DisableAudio;
    bool m_VirtualizeEffects;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(1);
        transfer.Transfer(m_Volume, "m_Volume");
        transfer.Transfer(m_RolloffScale, "Rolloff Scale");
        transfer.Transfer(m_DopplerFactor, "Doppler Factor");
        transfer.Transfer(m_DefaultSpeakerMode, "Default Speaker Mode");
        transfer.Transfer(m_SampleRate, "m_SampleRate");
        transfer.Transfer(m_DSPBufferSize, "m_DSPBufferSize");
        transfer.Transfer(m_VirtualVoiceCount, "m_VirtualVoiceCount");
        transfer.Transfer(m_RealVoiceCount, "m_RealVoiceCount");
        transfer.Transfer(m_SpatializerPlugin, "m_SpatializerPlugin");
        transfer.Transfer(m_AmbisonicDecoderPlugin, "m_AmbisonicDecoderPlugin");
        transfer.Transfer(m_DisableAudio, "m_DisableAudio");
        transfer.Transfer(m_VirtualizeEffects, "m_VirtualizeEffects");
        transfer.Align();
    }
};
} // namespace

ObjectBody MakeAudioManagerSettingsBody(AudioManager& settings, int version)
{
    if (version != 1)
        return MakeObjectBody(static_cast<Object&>(settings));
    AudioSettingsVersion1 old;
    old.m_Volume = settings.m_Volume;
    old.m_RolloffScale = settings.m_RolloffScale;
    old.m_DopplerFactor = settings.m_DopplerFactor;
    old.m_DefaultSpeakerMode = settings.m_DefaultSpeakerMode;
    old.m_SampleRate = settings.m_SampleRate;
    old.m_DSPBufferSize = settings.m_DSPBufferSize;
    old.m_VirtualVoiceCount = settings.m_VirtualVoiceCount;
    old.m_RealVoiceCount = settings.m_RealVoiceCount;
    old.m_SpatializerPlugin = settings.m_SpatializerPlugin;
    old.m_AmbisonicDecoderPlugin = settings.m_AmbisonicDecoderPlugin;
    old.m_DisableAudio = settings.m_DisableAudio;
    old.m_VirtualizeEffects = settings.m_VirtualizeEffects;
    return MakeObjectBody(old, TypeRecords::AudioManager.GetName());
}

bool AddAudioManagerSettings(SerializedFileWriter& writer, AudioManager& settings, int version, std::string* error)
{
    if (version != 1 && version != 2)
    {
        if (error != nullptr)
            *error = "the audio manager's settings have versions 1 and 2 only";
        return false;
    }
    return writer.AddObject(ManagerContext::kAudioManager + 1, TypeRecords::AudioManager.GetPersistentTypeID(),
                            MakeAudioManagerSettingsBody(settings, version), error);
}
