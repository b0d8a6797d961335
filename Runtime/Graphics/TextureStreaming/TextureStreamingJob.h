#pragma once
#include "Runtime/Graphics/TextureStreaming/TextureStreamingTypes.h"

// The work of one frame on a worker: levels for the batch's renderers from every camera, merged with
// the other batches, fitted into the budget by priority and distance, and the list of textures to
// upload again at another level. Reads the data; writes only the results. Releases the job's
// references to both blocks at the end.
void TextureStreamingJob(TextureStreamingJobData& job);
