#pragma once
#include <cstdint>
#include <memory>
#include <vector>

class MediaAudioMixInputParameters;

// The audio mix an item plays with: input parameters per track. A track without parameters plays
// at full volume with no tap. Items take the mix as a whole; changing one means making a new mix.
class MediaAudioMix
{
public:
    typedef std::shared_ptr<MediaAudioMixInputParameters> ParametersRef;

    static std::shared_ptr<MediaAudioMix> Make(std::vector<ParametersRef> inputParameters);

    const std::vector<ParametersRef>& GetInputParameters() const { return m_InputParameters; }
    // The first parameters for the track, or null.
    const MediaAudioMixInputParameters* FindParameters(int32_t trackID) const;

private:
    std::vector<ParametersRef> m_InputParameters;
};
