#pragma once

// Whether the connect settings let performance reporting run: off without settings; switching
// analytics on switches it on too, else its own switch decides.
bool IsPerformanceReportingEnabled();
