/*
 * Links the class registry first, then copies the name of each image it holds, in the registry's
 * own order.
 */
#include "Benchmarks/Support/BenchmarkScriptingImages.h"
#include "Platform/VO2ROD/ClassRegistry.h"
#include "Platform/VO2ROD/ScriptingImage.h"

std::vector<std::string> CompiledScriptingImages()
{
    std::string error;
    ClassRegistry::Get().Link(error);
    std::vector<std::string> names;
    for (const ScriptingImage* image : ClassRegistry::Get().GetImages())
        names.push_back(image->name);
    return names;
}
