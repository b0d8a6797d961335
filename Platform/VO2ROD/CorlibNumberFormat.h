#pragma once
#include <cstdint>
#include <string>

// The managed standard numeric formats under the invariant culture. A format is a letter (C, D, E, F, G, N,
// P, R, X, case giving the case of hex digits and exponents) and an optional precision of up to two
// digits; empty means G; an unknown letter raises FormatException. Other texts are custom pictures
// ("0.00", "#,##0", "0%", sections split by ';').
std::string FormatInteger(uint64_t magnitude, bool negative, uint32_t byteSize, const std::string& format);
// Signed or unsigned value of byteSize bytes, widened.
std::string FormatSigned(int64_t value, uint32_t byteSize, const std::string& format);
std::string FormatUnsigned(uint64_t value, uint32_t byteSize, const std::string& format);
std::string FormatFloating(double value, bool isSingle, const std::string& format);
