// Little-endian byte assembly for the file formats we write (BMP, WAV).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace art {

class ByteWriter {
public:
    void u8(uint8_t v) { bytes_.push_back(v); }
    void u16(uint16_t v) { u8(uint8_t(v)); u8(uint8_t(v >> 8)); }
    void i16(int16_t v) { u16(uint16_t(v)); }
    void u32(uint32_t v) { u16(uint16_t(v)); u16(uint16_t(v >> 16)); }
    void tag(std::string_view t) { for (char c : t) u8(uint8_t(c)); }
    void append(const std::vector<uint8_t>& b) { bytes_.insert(bytes_.end(), b.begin(), b.end()); }
    size_t size() const { return bytes_.size(); }
    // Overwrites a 32-bit value written earlier (chunk sizes known only at the end).
    void patch32(size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes_[at + i] = uint8_t(v >> (8 * i));
    }
    std::vector<uint8_t> take() { return std::move(bytes_); }

private:
    std::vector<uint8_t> bytes_;
};

} // namespace art
