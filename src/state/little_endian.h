#pragma once
// The state files hold the phone's little-endian 32-bit integers whatever the host's byte order.

#include <cstdint>

inline void PutInt32LE(uint8_t *at, int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    at[0] = static_cast<uint8_t>(bits);
    at[1] = static_cast<uint8_t>(bits >> 8);
    at[2] = static_cast<uint8_t>(bits >> 16);
    at[3] = static_cast<uint8_t>(bits >> 24);
}

inline int32_t GetInt32LE(const uint8_t *at) {
    const uint32_t bits =
        uint32_t{at[0]} | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16 | uint32_t{at[3]} << 24;
    return static_cast<int32_t>(bits);
}
