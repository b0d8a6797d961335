/*
 * Wraps a list of per-track parameters and finds a track's entry by linear search.
 */
#include "Platform/Media/MediaAudioMix.h"
#include <utility>
#include "Platform/Media/MediaAudioMixInputParameters.h"

std::shared_ptr<MediaAudioMix> MediaAudioMix::Make(std::vector<ParametersRef> inputParameters)
{
    std::shared_ptr<MediaAudioMix> mix = std::make_shared<MediaAudioMix>();
    mix->m_InputParameters = std::move(inputParameters);
    return mix;
}

const MediaAudioMixInputParameters* MediaAudioMix::FindParameters(int32_t trackID) const
{
    // Make stores the list unchecked, so null entries can occur and are skipped here.
    for (const ParametersRef& parameters : m_InputParameters)
        if (parameters != nullptr && parameters->GetTrackID() == trackID)
            return parameters.get();
    return nullptr;
}
