#pragma once

// The results of one culling pass. The culling code gives it its contents; objects handed to
// DeleteCullResults are allocated under TempJobAlloc.
class CullResults
{
public:
    CullResults() = default;
    ~CullResults();
    CullResults(const CullResults&) = delete;
    CullResults& operator=(const CullResults&) = delete;
};

// Destroys and frees under TempJobAlloc; null does nothing.
void DeleteCullResults(CullResults* results);
