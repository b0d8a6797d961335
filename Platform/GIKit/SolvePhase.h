#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Enlighten
{
class CpuSystem;

// One frame's system solves, taken one system at a time by whichever thread asks next.
class SolvePhase
{
public:
    SolvePhase(std::vector<CpuSystem*>& systems, const float environment[3]);
    // True while systems remain.
    bool ProcessNext(uint32_t threadIndex);

private:
    std::vector<CpuSystem*>& m_Systems;
    float m_Environment[3];
    std::atomic<size_t> m_Next{0};
};
} // namespace Enlighten
