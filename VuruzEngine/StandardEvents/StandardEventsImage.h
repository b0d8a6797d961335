#pragma once

// The image name of the analytics custom-event front end.
#define VUZ_STANDARD_EVENTS_IMAGE "Vuruz.Analytics.StandardEvents.dll"
