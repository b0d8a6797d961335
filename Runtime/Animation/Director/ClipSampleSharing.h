#pragma once
// Within one evaluation batch, the playables of a thread that sample a clip at a time already
// sampled there copy the values instead of reading their own caches: the values are the same when
// the clip's pieces depend on the time only (see animcore::IsStreamedReadTimeOnly), and the copying
// cache reads up to that time before its next own sample. Crowds playing one clip in step read
// its pieces once per thread.
#include <cstdint>
#include "Runtime/Animation/animcore/ClipSampling.h"

class ClipSampleSharing
{
public:
    // Copies are taken from here until the destructor, while no clip is changed nor freed.
    ClipSampleSharing();
    ~ClipSampleSharing();
    ClipSampleSharing(const ClipSampleSharing&) = delete;
    ClipSampleSharing& operator=(const ClipSampleSharing&) = delete;

    // animcore::EvaluateClip, or a copy of the same sample taken earlier in the batch.
    static void Evaluate(const animcore::Clip& clip, float time, animcore::ClipMemory& memory,
                         animcore::ClipOutput& output);
    // The same, but a sample taken earlier is read where it is kept rather than copied: the values
    // (output's, or the kept ones) hold until the thread's next sample. The output's values are
    // left as they were in that case.
    static const float* SampleValues(const animcore::Clip& clip, float time, animcore::ClipMemory& memory,
                                     animcore::ClipOutput& output);

private:
    uint64_t m_Previous;
};
