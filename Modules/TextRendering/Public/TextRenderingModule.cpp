#include "Modules/TextRendering/Public/TextRenderingModule.h"
#include "Modules/TextRendering/Public/Font.h"
#include "Modules/TextRendering/Public/TextMeshGeneratorCache.h"
#include "Runtime/BaseClasses/StaticModuleRegistration.h"
#include "Runtime/Utilities/GlobalCallbacks.h"

namespace
{
void RegisterTextRenderingBindings()
{
}

void TextRenderingModuleLoad()
{
    GetGlobalCallbacks().afterInitializeEngineGraphics.Register(&TextRendering::RebuildAllFontTextures);
    TextRendering::TextMeshGeneratorCache::Start();
}

void TextRenderingModuleUnload()
{
    TextRendering::TextMeshGeneratorCache::Stop();
    GetGlobalCallbacks().afterInitializeEngineGraphics.Unregister(&TextRendering::RebuildAllFontTextures);
}
} // namespace

void InstallTextRenderingModuleCallbacks()
{
    SetStaticModuleCallbacks(kStaticModule_RegisterModule_TextRendering,
                             StaticModuleCallbacks{&RegisterTextRenderingBindings, &TextRenderingModuleLoad,
                                                   &TextRenderingModuleUnload});
}
