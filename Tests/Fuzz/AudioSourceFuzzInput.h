#pragma once
// One input read as a stored audio source, shared by the fuzzer and the regular test that keeps a
// fixed run of it. Byte 0 picks the reader: its low two bits 0 read the rest as the current stored
// bytes; 1, 2 and 3 read through the stored tree of version 1, 2 or 4. With bit 2 set the rest is
// the stored bytes themselves, else (offset, value) byte pairs written over a data-tool source of
// that version. What was read must hold together: consistency, the distance curves and writing back.
#include <cmath>
#include <cstdint>
#include <vector>
#include "Modules/Audio/Public/AudioSource.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Tests/Runtime/Serialize/ObjectRoundTripSupport.h"
#include "Tools/DataTool/Audio/AudioComponentWriters.h"

// The bodies the pairs are written over, one per version; made once the type system is up.
inline const std::vector<ObjectBody>& AudioSourceFuzzBodies()
{
    static const std::vector<ObjectBody> bodies = []
    {
        AudioSource* source = static_cast<AudioSource*>(
            Produce(&TypeRecords::AudioSource, &TypeRecords::AudioSource, 0, kMemAudio, kCreateObjectDefault));
        source->m_MaxDistance = 40.0f;
        source->SetSpread(90.0f);
        source->SetReverbZoneMix(1.05f);
        std::vector<ObjectBody> made;
        for (int version : {1, 2, 4})
            made.push_back(MakeAudioSourceBody(*source, version, AudioSourceVersion1Rolloff{0.1f, 0.9f, 2.0f}));
        DeleteObject(source);
        return made;
    }();
    return bodies;
}

inline float ReadAudioSourceFuzzInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > (1u << 16))
        return 0.0f;
    const uint8_t mode = data[0] & 3u;
    const bool raw = (data[0] & 4u) != 0;
    std::vector<uint8_t> bytes;
    const ObjectBody* body = mode != 0 ? &AudioSourceFuzzBodies()[mode - 1] : nullptr;
    if (body == nullptr || raw)
        bytes.assign(data + 1, data + size);
    else
    {
        bytes = body->bytes;
        for (size_t i = 1; i + 1 < size; i += 2)
            if (!bytes.empty())
                bytes[data[i] % bytes.size()] = data[i + 1];
    }
    AudioSource* source = static_cast<AudioSource*>(
        Produce(&TypeRecords::AudioSource, &TypeRecords::AudioSource, 0, kMemAudio, kCreateObjectDefault));
    StoredBytes stored(bytes);
    if (body == nullptr)
        stored.ReadBinary(*source);
    else
        stored.ReadConverting(*source, *body->tree);
    source->CheckConsistency();
    float sum = 0.0f;
    for (float distance : {0.0f, 0.5f, 3.0f, 100.0f, 1e6f})
        sum += source->ComputeDistanceAttenuation(distance);
    sum += source->GetSpread() + source->GetSpatialBlend() + source->GetReverbZoneMix();
    for (AnimationCurve* curve : {&source->m_RolloffCustomCurve, &source->m_PanLevelCustomCurve,
                                  &source->m_SpreadCustomCurve, &source->m_ReverbZoneMixCustomCurve})
        sum += EvaluateDistanceCurve(*curve, 0.5f, true);
    const ObjectBody written = MakeObjectBody(*source);
    sum += static_cast<float>(written.bytes.size());
    DeleteObject(source);
    return sum;
}
