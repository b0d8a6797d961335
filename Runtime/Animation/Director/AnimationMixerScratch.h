#pragma once
// What a mixer blends its inputs in: the inputs' buffer, the weight sums and the saved mask are
// dead once the mix is done, so one set per nesting level and thread serves every mixer of every
// graph the thread evaluates. Kept in each mixer, a crowd's frame brought all of them in from
// memory again, one animator after the other.
#include "Runtime/Animation/Director/AnimationEvaluationRecords.h"
#include "Runtime/Animation/animcore/ValueArray.h"

class AnimationMixerScratch
{
public:
    // Enters the next nesting level of this thread for as long as the object lives; its set is laid
    // out as the constant's values, which `like` (a buffer of the same evaluation) already is.
    AnimationMixerScratch(const EvaluationConstant& constant, const animcore::ValueArray& like);
    ~AnimationMixerScratch();
    // Makes the first levels of this thread ready for the constant's values, so that the first
    // mixes of a graph whose memory was just taken take no heap block of their own.
    static void Reserve(const EvaluationConstant& constant);

    AnimationMixerScratch(const AnimationMixerScratch&) = delete;
    AnimationMixerScratch& operator=(const AnimationMixerScratch&) = delete;

    // Null when the memory could not be had, or the thread is nested too deep for its levels.
    const MixWorkspace* Get() const { return m_Workspace; }

private:
    const MixWorkspace* m_Workspace = nullptr;
};
