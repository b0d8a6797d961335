#pragma once
#include <cstdint>
#include "Runtime/Jobs/JobFence.h"

struct BlockRange;
class Camera;
class CullResults;
struct CullingSetup;
struct RendererSourceList;
struct VisibleIndexList;

// Schedules one for-each job per non-empty source list of the results (after their auxiliary fence),
// each block culling its own range of nodes into the same range of the list; the list's completion
// closes the gaps between blocks. rendererCullingFence receives one fence for all of them (clear
// when every list is empty). The index lists must be allocated.
void ScheduleSceneCulling(JobFence& rendererCullingFence, CullResults& results, VisibleIndexList* visibleIndices);

int32_t CountNonEmptySourceLists(const RendererSourceList* sourceLists);

// How a list of count nodes splits into culling blocks (ranges must hold 16 entries): one block
// without workers, else min(ceil(count / 256), 2 x workers + 2, 16) blocks of equal size, the last
// one the remainder. Returns the block count.
int32_t ConfigureSceneCullingBlocks(BlockRange* ranges, int32_t count);

// After the culling jobs: collects into the results the visible renderers that receive
// "OnWillRenderObject" and, per renderer type with visibility callbacks registered now, the visible
// renderers of that type. The results' visibilityFilterFence receives the job.
void ScheduleVisibilityFilter(CullResults& results);

// The camera's culling after its renderer jobs were scheduled: the visibility filter, lights and
// probes, the wait for the renderers, the culling groups, the visibility messages, then
// "OnWillRenderObject" and the refresh of the bounds those scripts may have moved.
void CullSceneForCamera(Camera& camera, const CullingSetup& setup, CullResults& results);
