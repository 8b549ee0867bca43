/*
 * Loads files from VORNISCALE_ASSETS_DIR into byte vectors and reads little-endian fields from
 * them. It provides unsigned 8-, 16- and 32-bit readers, each built from the smaller ones, plus a
 * signed 32-bit reader.
 */
#pragma once
// Reading the committed asset files and little-endian fields in them.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace asset_bytes {

using Bytes = std::vector<std::uint8_t>;

inline Bytes readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline Bytes readAsset(const std::string& name) {
    return readFile(std::string(VORNISCALE_ASSETS_DIR) + "/" + name);
}

// b.at() checks bounds, so a read past the end of a short or missing file throws
// std::out_of_range.
inline std::uint32_t u8(const Bytes& b, std::size_t at) { return b.at(at); }
inline std::uint32_t u16(const Bytes& b, std::size_t at) { return u8(b, at) | u8(b, at + 1) << 8; }
inline std::uint32_t u32(const Bytes& b, std::size_t at) { return u16(b, at) | u16(b, at + 2) << 16; }
// Reinterprets the 32 bits as signed; for example, 0xFFFFFFFF becomes -1.
inline std::int32_t s32(const Bytes& b, std::size_t at) { return std::int32_t(u32(b, at)); }

} // namespace asset_bytes
