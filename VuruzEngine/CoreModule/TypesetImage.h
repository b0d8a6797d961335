#pragma once

// The text engine's managed assembly. Its generic families live here until the engine itself lands.
#define VUZ_TYPESET_IMAGE "Typeset.dll"
