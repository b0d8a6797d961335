#include "Runtime/UI/UIModule.h"
#include "Runtime/BaseClasses/StaticModuleRegistration.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasRenderer.h"

namespace
{
bool s_Initialized = false;

// The classes are only made from stored data or by scripts, so nothing else in a player names
// them: naming them here keeps their class hooks in every program that installs the module.
void RegisterUIBindings()
{
    (void)UI::Canvas::GetStaticType();
    (void)UI::CanvasRenderer::GetStaticType();
    (void)UI::CanvasGroup::GetStaticType();
}

// The canvas manager lives with the canvas class (its set-up and clean-up), not with the module.
void UIModuleLoad()
{
    s_Initialized = true;
}

void UIModuleUnload()
{
    s_Initialized = false;
}
} // namespace

bool IsUIModuleInitialized()
{
    return s_Initialized;
}

void InstallUIModuleCallbacks()
{
    SetStaticModuleCallbacks(kStaticModule_RegisterModule_UI,
                             StaticModuleCallbacks{&RegisterUIBindings, &UIModuleLoad, &UIModuleUnload});
}
