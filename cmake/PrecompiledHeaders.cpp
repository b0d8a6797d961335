// Compiles the precompiled headers that the other targets reuse; it has nothing of its own.
