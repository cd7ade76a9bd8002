// SPDX-License-Identifier: MIT
// A PNG's resolution in its pHYs chunk.
#include "render/png_resolution.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "render/picture_format.h"

namespace curvfit {
namespace {

constexpr std::size_t SIGNATURE_LENGTH = 8;
// A chunk is its length (4 bytes), its type (4), its data and the CRC of type and data (4).
constexpr std::size_t CHUNK_FRAME = 12;
constexpr std::size_t HEADER_DATA_LENGTH = 13;
constexpr double METRES_PER_INCH = 0.0254;
constexpr unsigned char UNIT_METRE = 1;

// The CRC-32 of ISO 3309 that PNG's chunks carry (polynomial 0xEDB88320, reflected).
std::uint32_t chunk_crc(std::string_view bytes) {
    std::uint32_t crc = 0xffffffffu;
    for (const char byte : bytes) {
        crc ^= static_cast<unsigned char>(byte);
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xffffffffu;
}

void append_big_endian(std::string& bytes, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes.push_back(static_cast<char>((value >> shift) & 0xffu));
    }
}

}  // namespace

bool record_png_resolution(std::string& png, double across_per_inch, double down_per_inch) {
    const std::size_t header_end = SIGNATURE_LENGTH + CHUNK_FRAME + HEADER_DATA_LENGTH;
    if (!begins_a_png(png) || png.size() < header_end ||
        png.compare(SIGNATURE_LENGTH + 4, 4, "IHDR") != 0) {
        return false;
    }
    std::string type_and_data = "pHYs";
    for (const double per_inch : {across_per_inch, down_per_inch}) {
        append_big_endian(type_and_data,
                          static_cast<std::uint32_t>(std::lround(per_inch / METRES_PER_INCH)));
    }
    type_and_data.push_back(static_cast<char>(UNIT_METRE));
    std::string chunk;
    append_big_endian(chunk, static_cast<std::uint32_t>(type_and_data.size() - 4));
    chunk += type_and_data;
    append_big_endian(chunk, chunk_crc(type_and_data));
    png.insert(header_end, chunk);
    return true;
}

}  // namespace curvfit
