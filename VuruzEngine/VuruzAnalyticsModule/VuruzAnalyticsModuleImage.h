#pragma once

// The image name of the engine's managed analytics module.
#define VUZ_ANALYTICS_MODULE_IMAGE "VuruzEngine.VuruzAnalyticsModule.dll"
