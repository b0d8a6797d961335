#pragma once

// The image name of the tween kit's managed classes.
#define VUZ_TWEENS_IMAGE "Tweens.dll"
