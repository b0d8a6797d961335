/*
 * Chooses a mip level for each streamed texture within a memory budget and lists which textures to
 * load or unload. The job first computes desired levels for one batch of renderers, then merges
 * all batches per texture, sums memory and sorts by priority and distance. Depending on the budget
 * it then coarsens levels or keeps finer ones already requested, and builds the load list from the
 * outcome. Lower level numbers are finer throughout. Each stage reads what the previous one left
 * in the results, so the order is fixed.
 */
#include "Runtime/Graphics/TextureStreaming/TextureStreamingJob.h"
#include <algorithm>
#include <cmath>
#include "Runtime/Geometry/AABBUtility.h"
#include "Runtime/Graphics/TextureStreaming/TextureStreamingData.h"
#include "Runtime/Graphics/TextureStreaming/TextureStreamingResults.h"

namespace
{
// A forced level of 128 or more, or a free record, wants the coarsest level.
int32_t ForcedOrCoarsest(const StreamingTexture& record, bool active)
{
    // The 127 is only a large placeholder: callers clamp it to the job's level range, which turns
    // it into maxLevel.
    return (!active || record.forcedLevel >= 128) ? 127 : record.forcedLevel;
}

void ComputeBatch(const TextureStreamingJobData& job, const TextureStreamingData& data,
                  std::vector<StreamingBatchEntry>& batch, int32_t first, int32_t end)
{
    const std::vector<StreamingTexture>& textures = data.GetTextures();
    for (size_t i = 0; i < textures.size(); ++i)
    {
        const int32_t level = std::clamp(ForcedOrCoarsest(textures[i], data.IsTextureActive(static_cast<int32_t>(i))),
                                         static_cast<int32_t>(job.minLevel), static_cast<int32_t>(job.maxLevel));
        // Every texture starts at its coarsest allowed level, or its forced one, so the minimum
        // taken below can only make it finer, and textures no renderer refers to keep this value.
        // The batch must already have an entry for each texture.
        batch[i] = StreamingBatchEntry{kStreamingNoMetric, static_cast<uint8_t>(level)};
    }
    const std::vector<StreamingRenderer>& renderers = data.GetRenderers();
    for (const StreamingCamera& camera : job.cameras)
    {
        // The distance, in pixels, at which one world unit covers one pixel. Dividing by 360
        // rather than 180 halves the angle while converting it to radians. With 1080 pixels and a
        // field of view of 90 degrees this is 540 / tan(45°) = 540, so k is 291600.
        const double halfHeight = camera.pixelHeight * 0.5 / std::tan(camera.fieldOfView * M_PI / 360.0);
        const double k = halfHeight * halfHeight;
        for (int32_t r = first; r < end; ++r)
        {
            const StreamingRenderer& renderer = renderers[r];
            // Inactive renderers keep their references but ask for nothing.
            if ((renderer.packed & StreamingRenderer::kActive) == 0)
                continue;
            const StreamingTextureRef* references = data.GetReferences(r);
            const int32_t count = renderer.GetReferenceCount();
            // Squared distance to the box, which is zero when the camera is inside it.
            const float d2 =
                CalculateSqrDistancePointAABB(camera.position, AABB(renderer.center, renderer.extents));
            for (int32_t n = 0; n < count; ++n)
            {
                const int32_t index = references[n].textureIndex;
                // References may outlive their texture, or name one whose flag has not been
                // refreshed yet.
                if (!data.IsTextureActive(index))
                    continue;
                const StreamingTexture& record = textures[index];
                StreamingBatchEntry& entry = batch[index];
                // A forced level replaces the camera calculation, and without a metric the texture
                // gets no nearness in the sort.
                if (record.forcedLevel != kStreamingLevelFromCameras)
                {
                    entry.desiredLevel = record.forcedLevel;
                    entry.metric = kStreamingNoMetric;
                    continue;
                }
                int32_t level = 0;
                // At or inside the bounds the finest level is wanted, and log2 of zero is avoided.
                if (d2 >= 1e-6f)
                {
                    // Everything inside the logarithm is squared, and the factor 0.5 undoes that
                    // without a square root. With d2 = 100, 1024x1024 texels, factor 1, no bias
                    // and k = 291600 the ratio is about 360, half its log2 about 4.25, and the
                    // level 4. Doubling the distance adds one level.
                    const double wanted = 0.5 * std::log2(d2 * record.texelCount / (k * references[n].factor)) +
                                          camera.mipBias;
                    // The lower bound keeps the cast to an integer defined when the logarithm is
                    // minus infinity, as with a texel count of zero.
                    level = static_cast<int32_t>(std::max(std::floor(wanted), -1.0e6));
                }
                level = std::clamp(level, static_cast<int32_t>(job.minLevel), static_cast<int32_t>(job.maxLevel));
                // The finest level wins over all cameras and renderers, and the nearest distance
                // is kept with it.
                entry.desiredLevel = static_cast<uint8_t>(std::min<int32_t>(level, entry.desiredLevel));
                entry.metric = std::min(entry.metric, d2);
            }
        }
    }
}

void MergeBatches(const TextureStreamingJobData& job, const TextureStreamingData& data,
                  TextureStreamingResults& results)
{
    const std::vector<StreamingTexture>& textures = data.GetTextures();
    for (size_t i = 0; i < textures.size(); ++i)
    {
        // Same starting value as in ComputeBatch, so a texture gets a valid level even if there
        // are no batches.
        const uint8_t level = static_cast<uint8_t>(
            std::clamp(ForcedOrCoarsest(textures[i], data.IsTextureActive(static_cast<int32_t>(i))),
                       static_cast<int32_t>(job.minLevel), static_cast<int32_t>(job.maxLevel)));
        StreamingTextureResult& result = results.textures[i];
        result.metric = kStreamingNoMetric;
        result.desiredLevel = level;
        // All batches are read here, not just the one this job computed, so each must hold
        // finished entries for every texture by now.
        for (const std::vector<StreamingBatchEntry>& batch : results.batches)
        {
            result.metric = std::min(result.metric, batch[i].metric);
            result.desiredLevel = std::min(result.desiredLevel, batch[i].desiredLevel);
        }
        // Reduce and Keep change only this copy; desiredLevel stays as the cameras asked.
        result.budgetedLevel = result.desiredLevel;
    }
}

struct MemoryTotals
{
    // Signed, so that differences between totals and budget may go below zero.
    int64_t full = 0;
    int64_t desired = 0;
    int64_t current = 0;
};

MemoryTotals SumMemory(const TextureStreamingJobData& job, const TextureStreamingData& data,
                       const TextureStreamingResults& results)
{
    MemoryTotals totals;
    const std::vector<StreamingTexture>& textures = data.GetTextures();
    for (size_t i = 0; i < textures.size(); ++i)
    {
        if (!data.IsTextureActive(static_cast<int32_t>(i)))
            continue;
        totals.full += textures[i].SizeAt(0);
        totals.desired += textures[i].SizeAt(results.textures[i].desiredLevel);
        totals.current += textures[i].SizeAt(textures[i].GetLoadedLevel());
    }
    // Added to all three totals because the budget covers streaming and other texture memory
    // together.
    const int64_t nonStreaming = static_cast<int64_t>(job.nonStreamingMemory);
    totals.full += nonStreaming;
    totals.desired += nonStreaming;
    totals.current += nonStreaming;
    return totals;
}

void SortByPriorityAndDistance(const TextureStreamingData& data, TextureStreamingResults& results)
{
    const std::vector<StreamingTexture>& textures = data.GetTextures();
    results.sortedOrder.resize(textures.size());
    for (size_t i = 0; i < textures.size(); ++i)
    {
        StreamingTextureResult& result = results.textures[i];
        // Limited to 24 bits so that the distance cannot spill into the priority byte above it.
        const uint32_t distance = static_cast<uint32_t>(std::min(result.metric, 16777215.0f));
        // Priority is inverted so that an ascending sort puts high priorities first: 127 becomes 0
        // and -128 becomes 255. Priority 0 at a squared distance of 100 gives 0x7F000064. Distance
        // only decides between equal priorities.
        result.sortKey = (static_cast<uint32_t>((127 - textures[i].priority) & 0xFF) << 24) | distance;
        results.sortedOrder[i] = static_cast<int32_t>(i);
    }
    std::sort(results.sortedOrder.begin(), results.sortedOrder.end(), [&results](int32_t a, int32_t b) {
        return results.textures[a].sortKey < results.textures[b].sortKey;
    });
}

// Walks from the far, low-priority end; each walk lets one more priority step lose levels.
int64_t Reduce(const TextureStreamingJobData& job, const TextureStreamingData& data,
               TextureStreamingResults& results, int64_t total, int64_t budget)
{
    const std::vector<StreamingTexture>& textures = data.GetTextures();
    // Starts at the lowest priority present, so the first walk touches only the least important
    // textures.
    int32_t threshold = 127;
    for (const StreamingTexture& record : textures)
        threshold = std::min<int32_t>(threshold, record.priority);
    while (total > budget)
    {
        bool changed = false;
        bool moreRemain = false;
        for (auto it = results.sortedOrder.rbegin(); it != results.sortedOrder.rend() && total > budget; ++it)
        {
            const int32_t index = *it;
            StreamingTextureResult& result = results.textures[index];
            // Stops before the last level, since the step below also reads the size of the next
            // coarser one.
            if (!data.IsTextureActive(index) || result.budgetedLevel >= kStreamingLevelCount - 1)
                continue;
            const StreamingTexture& record = textures[index];
            if (record.priority > threshold)
            {
                // Remembers that a later walk with a higher threshold can still free memory, so
                // the loop does not give up early.
                moreRemain = true;
                continue;
            }
            if (result.budgetedLevel < job.maxLevel)
            {
                // One level per texture and walk, which spreads the loss instead of stripping a
                // single texture.
                total -= record.SizeAt(result.budgetedLevel) - record.SizeAt(result.budgetedLevel + 1);
                ++result.budgetedLevel;
                changed = true;
            }
        }
        // Low priorities are hit earlier and more often. With priorities 0 and 2, the first two
        // walks coarsen only the former and the third walk both.
        ++threshold;
        // Nothing is left to coarsen, so the returned total can still be above the budget.
        if (!changed && !moreRemain)
            break;
    }
    return total;
}

// Textures already finer than their budget keep that level while it fits, nearest first.
int64_t Keep(const TextureStreamingData& data, TextureStreamingResults& results, int64_t total, int64_t budget)
{
    const std::vector<StreamingTexture>& textures = data.GetTextures();
    for (int32_t index : results.sortedOrder)
    {
        if (!data.IsTextureActive(index))
            continue;
        const StreamingTexture& record = textures[index];
        StreamingTextureResult& result = results.textures[index];
        const int32_t requested = record.GetRequestedLevel();
        // A requested level equal to the mask is not treated as a real level, and one no finer
        // than the budgeted level leaves nothing to keep.
        if (requested == kStreamingLevelMask || requested >= result.budgetedLevel)
            continue;
        const int64_t next = total + record.SizeAt(requested) - record.SizeAt(result.budgetedLevel);
        // Stops rather than skips, so a farther or less important texture cannot take room that a
        // preferred one failed to get.
        if (next > budget)
            break;
        result.budgetedLevel = static_cast<uint8_t>(requested);
        total = next;
    }
    return total;
}

void BuildLoadList(const TextureStreamingJobData& job, const TextureStreamingData& data,
                   TextureStreamingResults& results, int64_t currentTotal)
{
    const std::vector<StreamingTexture>& textures = data.GetTextures();
    const std::vector<int32_t>& order = results.sortedOrder;
    // Based on what is loaded now, not on the target, and negative when the budget is already
    // exceeded.
    int64_t freeMemory = static_cast<int64_t>(job.memoryBudget) - currentTotal;
    // Uploads in flight are charged in advance for their change in size, otherwise the same memory
    // would be promised twice.
    for (size_t i = 0; i < textures.size(); ++i)
        if (data.IsTextureActive(static_cast<int32_t>(i)) && textures[i].IsUploadInFlight())
            freeMemory -= textures[i].SizeAt(textures[i].GetRequestedLevel()) - textures[i].SizeAt(textures[i].GetLoadedLevel());

    // Textures with an upload under way are left out of both directions until it has finished.
    auto settled = [&](int32_t index) { return data.IsTextureActive(index) && !textures[index].IsUploadInFlight(); };
    auto isLoad = [&](int32_t index) {
        return settled(index) && results.textures[index].budgetedLevel < textures[index].GetLoadedLevel();
    };
    auto isUnload = [&](int32_t index) {
        return settled(index) && textures[index].GetLoadedLevel() < results.textures[index].budgetedLevel;
    };
    // Two cursors run over the same order: loads from the important, near end and unloads from the
    // far end. nextUnload is one past its candidate, so 0 means none is left.
    size_t nextLoad = 0;
    size_t nextUnload = order.size();
    auto advanceLoad = [&] {
        while (nextLoad < order.size() && !isLoad(order[nextLoad]))
            ++nextLoad;
    };
    auto advanceUnload = [&] {
        while (nextUnload > 0 && !isUnload(order[nextUnload - 1]))
            --nextUnload;
    };
    // The list's existing size limits how many changes one run may ask for.
    const int32_t capacity = static_cast<int32_t>(results.loadList.size());
    int32_t length = 0;
    advanceLoad();
    advanceUnload();
    while (length < capacity)
    {
        const bool hasLoad = nextLoad < order.size();
        const bool hasUnload = nextUnload > 0;
        if (!hasLoad && !hasUnload)
            break;
        if (hasLoad)
        {
            const int32_t index = order[nextLoad];
            const int64_t cost = textures[index].SizeAt(results.textures[index].budgetedLevel) -
                                 textures[index].SizeAt(textures[index].GetLoadedLevel());
            // A load that does not fit waits while unloads remain. With 10 free, a load costing 30
            // and an unload giving back 25, the unload is listed first, then the load, leaving 5.
            // Once no unload is left, loads are listed whatever their cost.
            if (cost <= freeMemory || !hasUnload)
            {
                results.loadList[length++] = index;
                freeMemory -= cost;
                ++nextLoad;
                advanceLoad();
                continue;
            }
        }
        // Reached only with an unload candidate: without one, the loop has ended or the load above
        // was taken.
        const int32_t index = order[nextUnload - 1];
        results.loadList[length++] = index;
        freeMemory += textures[index].SizeAt(textures[index].GetLoadedLevel()) -
                      textures[index].SizeAt(results.textures[index].budgetedLevel);
        --nextUnload;
        advanceUnload();
    }
    // Entries beyond this length are leftovers and must not be read.
    results.loadListLength = length;
}
} // namespace

void TextureStreamingJob(TextureStreamingJobData& job)
{
    const TextureStreamingData& data = *job.data;
    TextureStreamingResults& results = *job.results;
    const int32_t perBatch = results.renderersPerBatch;
    const int32_t first = job.batchIndex * perBatch;
    // The last batch may be short: with 64 per batch and 150 renderers, batch 2 covers 128 to 149.
    const int32_t end = std::min(first + perBatch, static_cast<int32_t>(data.GetRenderers().size()));
    ComputeBatch(job, data, results.batches[job.batchIndex], first, end);
    MergeBatches(job, data, results);

    const MemoryTotals totals = SumMemory(job, data, results);
    SortByPriorityAndDistance(data, results);
    const int64_t budget = static_cast<int64_t>(job.memoryBudget);
    int64_t target = totals.desired;
    // With discardUnused and enough budget, Reduce changes nothing, so textures drop to their
    // desired level instead of keeping finer data. Keep runs only when the desired total fits the
    // budget, and it never goes past it.
    if (job.discardUnused || budget < totals.desired)
        target = Reduce(job, data, results, totals.desired, budget);
    else
        target = Keep(data, results, totals.desired, budget);
    // Needs the final budgeted levels, so it has to follow Reduce or Keep.
    BuildLoadList(job, data, results, totals.current);

    results.totalMemory = static_cast<uint64_t>(totals.full);
    results.desiredMemory = static_cast<uint64_t>(totals.desired);
    results.currentMemory = static_cast<uint64_t>(totals.current);
    results.targetMemory = static_cast<uint64_t>(std::max<int64_t>(target, 0));
    // The job gives up one reference to each object, which its creator must have taken for it.
    // Either call may destroy its object, so the local references above must not be used after
    // this point.
    job.data->Release();
    job.results->Release();
    job.data = nullptr;
    job.results = nullptr;
}
