#pragma once

// The image name of the text engine's managed classes.
#define VUZ_TYPESET_IMAGE "Typeset.dll"
