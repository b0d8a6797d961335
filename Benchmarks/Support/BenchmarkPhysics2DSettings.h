#pragma once
class Physics2DSettings;

// The solver's globals reset and 2D physics settings with their reset values in their slot, gravity
// off unless asked; the caller loads the module over them.
Physics2DSettings* MakeBenchmarkPhysics2DSettings(bool gravity);
