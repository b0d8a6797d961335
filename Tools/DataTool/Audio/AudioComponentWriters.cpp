/*
 * Builds the stored bodies of audio sources and listeners and adds them to a serialized file.
 * Older source versions go through small wrappers whose Transfer writes that version's layout from
 * the live source. Version 2 also rescales the source's curves in place while its body is made.
 * AddAudioSource checks the version before MakeAudioSourceBody picks the layout.
 */
#include "Tools/DataTool/Audio/AudioComponentWriters.h"
#include <vector>
#include "Modules/Audio/Public/AudioClip.h"
#include "Modules/Audio/Public/AudioListener.h"
#include "Modules/Audio/Public/AudioMixerGroup.h"
#include "Modules/Audio/Public/AudioSource.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/Math/AnimationCurveTransfer.h"

namespace
{
struct SourceVersion1
{
    // A reference, not a copy: the wrapper must not outlive the source it writes.
    AudioSource& source;
    AudioSourceVersion1Rolloff rolloff;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(1);
        source.Behaviour::TransferFields(transfer);
        transfer.Transfer(source.m_AudioClip, "m_audioClip");
        transfer.Transfer(source.m_PlayOnAwake, "m_PlayOnAwake");
        // Pads after the flag so that the floats behind it start on an aligned position.
        transfer.Align();
        transfer.Transfer(source.m_Volume, "m_Volume");
        transfer.Transfer(source.m_Pitch, "m_Pitch");
        transfer.Transfer(rolloff.minVolume, "m_MinVolume");
        transfer.Transfer(rolloff.maxVolume, "m_MaxVolume");
        transfer.Transfer(rolloff.rolloffFactor, "m_RolloffFactor");
        transfer.Transfer(source.m_Loop, "Loop");
        transfer.Align();
    }
};

struct SourceVersion2
{
    AudioSource& source;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // Calling TransferFields directly bypasses the source's own Transfer, so the fields are
        // stored under version 2 instead of 4.
        transfer.SetVersion(2);
        source.TransferFields(transfer);
    }
};

// Times (and slopes the other way) brought from units of MaxDistance to distances, and back.
void ScaleCurveTimes(AnimationCurve& curve, float factor)
{
    std::vector<Keyframe> keys(curve.GetKeys().begin(), curve.GetKeys().end());
    for (Keyframe& key : keys)
    {
        // The key's value stays, so a slope, being value per time, shrinks as time grows. With
        // factor 500, time 0.5 and slope 2 become 250 and 0.004.
        key.time *= factor;
        key.inSlope /= factor;
        key.outSlope /= factor;
    }
    curve.AssignKeys(keys.data(), keys.data() + keys.size());
}
} // namespace

ObjectBody MakeAudioSourceBody(AudioSource& source, int version, const AudioSourceVersion1Rolloff& rolloff)
{
    const char* name = TypeRecords::AudioSource.GetName();
    switch (version)
    {
        case 4:
            return MakeObjectBody(static_cast<Object&>(source));
        case 2:
        {
            const float distance = source.m_MaxDistance;
            // The negated test also catches NaN. A zero distance would make the scaling divide the
            // slopes by zero, so such a source is written with its curves unscaled.
            if (!(distance > 0.0f))
            {
                SourceVersion2 old{source};
                return MakeObjectBody(old, name);
            }
            AnimationCurve* curves[] = {&source.m_RolloffCustomCurve, &source.m_PanLevelCustomCurve,
                                        &source.m_SpreadCustomCurve};
            for (AnimationCurve* curve : curves)
                ScaleCurveTimes(*curve, distance);
            SourceVersion2 old{source};
            ObjectBody body = MakeObjectBody(old, name);
            // The body already holds the scaled curves; this returns the caller's source to units
            // of MaxDistance, such as 250 back to 0.5 for a distance of 500.
            for (AnimationCurve* curve : curves)
                ScaleCurveTimes(*curve, 1.0f / distance);
            return body;
        }
        case 1:
        {
            SourceVersion1 old{source, rolloff};
            return MakeObjectBody(old, name);
        }
        default:
            return ObjectBody();
    }
}

bool AddAudioSource(SerializedFileWriter& writer, int64_t localID, AudioSource& source, int version,
                    std::string* error, const AudioSourceVersion1Rolloff& rolloff)
{
    // Checked here because MakeAudioSourceBody answers an unknown version with an empty body and
    // no message, which would otherwise go on to AddObject.
    if (version != 1 && version != 2 && version != 4)
    {
        if (error != nullptr)
            *error = "audio sources are stored in versions 1, 2 and 4 only";
        return false;
    }
    return writer.AddObject(localID, TypeRecords::AudioSource.GetPersistentTypeID(),
                            MakeAudioSourceBody(source, version, rolloff), error);
}

bool AddAudioListener(SerializedFileWriter& writer, int64_t localID, AudioListener& listener, std::string* error)
{
    return writer.AddObject(localID, TypeRecords::AudioListener.GetPersistentTypeID(), MakeObjectBody(listener), error);
}
