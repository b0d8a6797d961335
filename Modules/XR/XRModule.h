#pragma once

// The XR objects are made by static registration; a player calls this so that the linker keeps them.
void LinkXRModule();
