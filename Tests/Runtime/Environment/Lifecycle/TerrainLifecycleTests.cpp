#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Environment/TerrainRegistrations.h"
#include "Runtime/Environment/TreeWindSystem.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"

// Its own program: cycling the whole start-up list re-creates the name table under the other tests.
namespace
{
// Which registrations exist, as letters: n, b (the two quad-tree pools), t (the record table),
// w (wind pool and system), s (splat-material set).
std::string Present()
{
    std::string s;
    if (TerrainRegistrations::GetQuadTreeNodeRendererPool() != nullptr)
        s += 'n';
    if (TerrainRegistrations::GetQuadTreeBatchedNodeRendererPool() != nullptr)
        s += 'b';
    if (TerrainRegistrations::GetRecord(0) != nullptr)
        s += 't';
    if (GetSpeedTreeLocalWindPool() != nullptr && GetTreeWindSystem() != nullptr)
        s += 'w';
    if (TerrainRegistrations::GetSplatMaterialSet() != nullptr)
        s += 's';
    return s;
}

std::vector<std::string> s_Seen;

void Look(void* order)
{
    s_Seen.push_back(std::to_string(reinterpret_cast<intptr_t>(order)) + ":" + Present());
}

// Probes join the list after the registrations, so at equal order they run after them when starting
// and before them when shutting down.
TEST(TerrainRegistrationsTest, StartUpGoesByOrderAndShutdownInReverse)
{
    RunStaticInitializers();
    s_Seen.clear();
    {
        StaticInitRegistration low(&Look, &Look, -1, reinterpret_cast<void*>(intptr_t(-1)));
        StaticInitRegistration middle(&Look, &Look, 0, reinterpret_cast<void*>(intptr_t(0)));
        StaticInitRegistration high(&Look, &Look, 1, reinterpret_cast<void*>(intptr_t(1)));
        RunStaticCleanup();
        EXPECT_EQ("", Present());
        s_Seen.clear();
        RunStaticInitializers();
        const std::vector<std::string> started = {"-1:nb", "0:nbt", "1:nbtws"};
        EXPECT_EQ(started, s_Seen);
        s_Seen.clear();
        RunStaticCleanup();
        const std::vector<std::string> stopped = {"1:nbtws", "0:nbt", "-1:nb"};
        EXPECT_EQ(stopped, s_Seen);
        EXPECT_EQ("", Present());
    }
    RunStaticInitializers();
    EXPECT_EQ("nbtws", Present());
}

} // namespace
