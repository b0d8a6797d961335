#pragma once

// The text engine's managed assembly: its generic families live in the core module, its classes in Typeset/.
#define VUZ_TYPESET_IMAGE "Typeset.dll"
