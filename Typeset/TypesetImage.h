#pragma once

// The text engine's classes share the image the core module's generic families already name.
#include "VuruzEngine/CoreModule/TypesetImage.h"
