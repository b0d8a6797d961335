#pragma once

namespace VuruzEngine
{
namespace Analytics
{
class PerformanceReporting;
}
} // namespace VuruzEngine

// The performance-reporting module in the module registry: its load makes the one object and
// registers its notifications, its clean-up takes them away and frees it.
void InstallPerformanceReportingModuleCallbacks();
// Null before the module loads and after it is cleaned up.
VuruzEngine::Analytics::PerformanceReporting* GetPerformanceReporting();
