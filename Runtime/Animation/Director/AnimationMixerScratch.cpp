#include "Runtime/Animation/Director/AnimationMixerScratch.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Animation/animcore/ValueArrayOperations.h"

using namespace animcore;

namespace
{
// Hands out one block front to back; its records are let go all at once, when the set is laid out
// anew.
class BlockAllocator : public memory::RuntimeBaseAllocator
{
public:
    BlockAllocator(char* block, size_t capacity) : m_Block(block), m_Capacity(capacity) {}

    void* Allocate(size_t size, size_t alignment) override
    {
        const uintptr_t start = reinterpret_cast<uintptr_t>(m_Block) + m_Used;
        const uintptr_t aligned = (start + alignment - 1) & ~(static_cast<uintptr_t>(alignment) - 1);
        const size_t end = static_cast<size_t>(aligned - reinterpret_cast<uintptr_t>(m_Block)) + size;
        if (m_Block == nullptr || end > m_Capacity)
        {
            m_Short = true;
            return nullptr;
        }
        m_Used = end;
        return reinterpret_cast<void*>(aligned);
    }
    void Deallocate(void*) override {}

    bool WasShort() const { return m_Short; }

private:
    char* m_Block;
    size_t m_Capacity;
    size_t m_Used = 0;
    bool m_Short = false;
};

bool SameLayout(const ValueArray& a, const ValueArray& b)
{
    return a.m_PositionCount == b.m_PositionCount && a.m_QuaternionCount == b.m_QuaternionCount &&
           a.m_ScaleCount == b.m_ScaleCount && a.m_FloatCount == b.m_FloatCount && a.m_IntCount == b.m_IntCount &&
           a.m_BoolCount == b.m_BoolCount;
}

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
        return m_Buffer != nullptr && SameLayout(*m_Buffer->values, like) &&
               (m_Buffer->humanPose != nullptr) == (constant.humanoid != 0) &&
               (m_Buffer->secondHumanPose != nullptr) == (constant.humanoid != 0 && constant.noSecondPose == 0);
    }

    // Lays the set out for the constant, in a larger block while the one held is too small; with
    // `like`, only when it comes out in that layout.
    bool Make(const EvaluationConstant& constant, const ValueArray* like)
    {
        Clear();
        m_MadeFor = constant.valueArrayConstant;
        for (;;)
        {
            BlockAllocator allocator(m_Block, m_Capacity);
            m_Buffer = CreateEvaluationBuffer(constant.valueArrayConstant, constant.humanoid != 0,
                                              constant.noSecondPose != 0, allocator);
            m_Weights = m_Buffer != nullptr ? CreateValueArrayWeight(constant.valueArrayConstant, allocator) : nullptr;
            m_SavedMask = m_Weights != nullptr ? CreateValueArrayMask(constant.valueArrayConstant, allocator) : nullptr;
            if (m_SavedMask != nullptr)
                break;
            Clear();
            if (!allocator.WasShort())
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
        if (like != nullptr && !SameLayout(*m_Buffer->values, *like))
        {
            Clear();
            return false;
        }
        return true;
    }

    // Made last for this constant: a hint only, since another constant may take its place.
    bool MadeFor(const EvaluationConstant& constant) const
    {
        return m_Buffer != nullptr && m_MadeFor == constant.valueArrayConstant &&
               (m_Buffer->humanPose != nullptr) == (constant.humanoid != 0) &&
               (m_Buffer->secondHumanPose != nullptr) == (constant.humanoid != 0 && constant.noSecondPose == 0);
    }

    EvaluationBuffer* m_Buffer = nullptr;
    ValueArrayWeight* m_Weights = nullptr;
    ValueArrayMask* m_SavedMask = nullptr;

private:
    void Clear()
    {
        BlockAllocator allocator(m_Block, m_Capacity);
        DestroyValueArrayMask(m_SavedMask, allocator);
        DestroyValueArrayWeight(m_Weights, allocator);
        DestroyEvaluationBuffer(m_Buffer, allocator);
        m_SavedMask = nullptr;
        m_Weights = nullptr;
        m_Buffer = nullptr;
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
    m_Buffer = level->m_Buffer;
    m_Weights = level->m_Weights;
    m_SavedMask = level->m_SavedMask;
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
