#pragma once

// Names the realtime GI runtime's start-up registration for the linker: it creates the runtime
// manager during static initialisation, wires scene loading and installs
// "PostLateUpdate/EnlightenRuntimeUpdate", and takes it all down when player shutdown begins.
void LinkEnlightenRuntime();
