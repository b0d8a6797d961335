#pragma once

class MonoScriptCache;

// The animation module's load and unload hooks. Loading runs once (a second load does nothing) and
// publishes the module's IAnimation; unloading runs only after a load and withdraws it.
void AnimationModuleLoad();
void AnimationModuleUnload();
// Hands the hooks to the static module list; the start-up calls it before the modules initialise.
void InstallAnimationModuleCallbacks();
// Marks a script class that derives from StateMachineBehaviour or carries SharedBetweenAnimatorsAttribute.
void SetAnimationScriptClassFlags(MonoScriptCache* cache);
