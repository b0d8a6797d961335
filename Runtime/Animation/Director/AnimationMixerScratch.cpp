#include "Runtime/Animation/Director/AnimationMixerScratch.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Animation/animcore/InPlaceAllocator.h"
#include "Runtime/Animation/animcore/ValueArrayOperations.h"

using namespace animcore;

namespace
{
bool SameLayout(const ValueArray& a, const ValueArray& b)
{
    return a.m_PositionCount == b.m_PositionCount && a.m_QuaternionCount == b.m_QuaternionCount &&
           a.m_ScaleCount == b.m_ScaleCount && a.m_FloatCount == b.m_FloatCount && a.m_IntCount == b.m_IntCount &&
           a.m_BoolCount == b.m_BoolCount;
}

// A set that needs more is left to the mixers' own memory.
constexpr size_t kMaxCapacity = 64 * 1024 * 1024;

// One nesting level's set. The layout of a value array and its companions follows from the
// counts of each type alone: a set made for one constant serves any other of the same counts.
class Level
{
public:
    ~Level()
    {
        Clear();
        VZ_FREE(kMemAnimation, m_Block);
    }

    bool Fits(const EvaluationConstant& constant, const ValueArray& like) const
    {
        return IsComplete(m_Workspace) && SameLayout(*m_Workspace.buffer->values, like) && SamePoses(constant);
    }

    // Lays the set out for the constant, in a larger block while the one held is too small; with
    // `like`, only when it comes out in that layout.
    bool Make(const EvaluationConstant& constant, const ValueArray* like)
    {
        Clear();
        m_MadeFor = constant.valueArrayConstant;
        for (;;)
        {
            memory::InPlaceAllocator allocator(m_Block, m_Capacity);
            m_Workspace = CreateMixWorkspace(constant, allocator);
            if (IsComplete(m_Workspace))
                break;
            Clear();
            // The block is all the memory the set takes: a set that does not come out needs more.
            if (m_Capacity >= kMaxCapacity)
                return false;
            const size_t capacity = m_Capacity == 0 ? 4096 : 2 * m_Capacity;
            char* block = static_cast<char*>(VZ_MALLOC_ALIGNED(kMemAnimation, capacity, 64));
            if (block == nullptr)
                return false;
            VZ_FREE(kMemAnimation, m_Block);
            m_Block = block;
            m_Capacity = capacity;
        }
        // The mixer adds into buffers of `like`'s layout: a constant of other counts cannot serve.
        if (like != nullptr && !SameLayout(*m_Workspace.buffer->values, *like))
        {
            Clear();
            return false;
        }
        return true;
    }

    // Made last for this constant: a hint only, since another constant may take its place.
    bool MadeFor(const EvaluationConstant& constant) const
    {
        return IsComplete(m_Workspace) && m_MadeFor == constant.valueArrayConstant && SamePoses(constant);
    }

    MixWorkspace m_Workspace;

private:
    // The human poses the constant asks for.
    bool SamePoses(const EvaluationConstant& constant) const
    {
        const EvaluationBuffer& buffer = *m_Workspace.buffer;
        return (buffer.humanPose != nullptr) == (constant.humanoid != 0) &&
               (buffer.secondHumanPose != nullptr) == (constant.humanoid != 0 && constant.noSecondPose == 0);
    }

    void Clear()
    {
        memory::InPlaceAllocator allocator(m_Block, m_Capacity);
        DestroyMixWorkspace(m_Workspace, allocator);
    }

    char* m_Block = nullptr;
    size_t m_Capacity = 0;
    const ValueArrayConstant* m_MadeFor = nullptr;
};

// Per thread: a mix of one animator's graph runs on one thread from start to end, and a mix that
// starts while another is under way on the thread (a nested mixer, or a job taken while waiting)
// takes the next level. Plain pointers, so that a mix finds its level without the guard a thread
// object with a destructor costs on every use; the owner, made with the first level, frees them.
constexpr size_t kLevels = 16;
thread_local Level* t_Levels[kLevels];
thread_local size_t t_Depth = 0;

struct LevelOwner
{
    bool made = false;
    ~LevelOwner()
    {
        for (Level*& level : t_Levels)
        {
            delete level;
            level = nullptr;
        }
    }
};
thread_local LevelOwner t_LevelOwner;

Level* TakeLevel(size_t depth)
{
    if (depth >= kLevels)
        return nullptr;
    Level*& level = t_Levels[depth];
    if (level == nullptr)
    {
        // Touching the owner makes it, and has it free the levels when the thread ends.
        t_LevelOwner.made = true;
        level = new Level();
    }
    return level;
}
} // namespace

AnimationMixerScratch::AnimationMixerScratch(const EvaluationConstant& constant, const ValueArray& like)
{
    Level* level = TakeLevel(t_Depth++);
    if (level == nullptr || (!level->Fits(constant, like) && !level->Make(constant, &like)))
        return;
    m_Workspace = &level->m_Workspace;
}

AnimationMixerScratch::~AnimationMixerScratch()
{
    --t_Depth;
}

void AnimationMixerScratch::Reserve(const EvaluationConstant& constant)
{
    // A controller's state machine mixes at the first level and its blend trees at the second.
    constexpr size_t kReserved = 4;
    for (size_t depth = t_Depth; depth < t_Depth + kReserved; ++depth)
        if (Level* level = TakeLevel(depth))
            if (!level->MadeFor(constant))
                level->Make(constant, nullptr);
}
