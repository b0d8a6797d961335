#pragma once

// The image name of the skeleton kit's managed classes.
#define VUZ_SKELETONS_IMAGE "Skeletons.dll"
