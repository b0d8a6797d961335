#include "Platform/Media/MediaAudioMix.h"
#include <utility>
#include "Platform/Media/MediaAudioMixInputParameters.h"

std::shared_ptr<MediaAudioMix> MediaAudioMix::Make(std::vector<ParametersRef> inputParameters)
{
    std::shared_ptr<MediaAudioMix> mix = std::make_shared<MediaAudioMix>();
    mix->m_InputParameters = std::move(inputParameters);
    return mix;
}

const MediaAudioMixInputParameters* MediaAudioMix::FindParameters(const MediaAssetTrack* track) const
{
    for (const ParametersRef& parameters : m_InputParameters)
        if (parameters != nullptr && parameters->GetTrack() == track)
            return parameters.get();
    return nullptr;
}
