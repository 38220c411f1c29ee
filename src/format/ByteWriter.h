#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Builds little-endian binary files: the counterpart of ByteReader, used by the content
// compiler and by tests that build fixtures.
class ByteWriter {
public:
    void WriteU8(uint8_t v);
    void WriteI16(int16_t v);
    void WriteU16(uint16_t v);
    void WriteI32(int32_t v);
    void WriteU32(uint32_t v);
    void WriteF32(float v);
    void WriteBytes(std::span<const uint8_t> bytes);
    void WriteBytes(const void* bytes, size_t size);
    void WriteZeros(size_t size);
    // Length (int32) then the bytes, no terminator.
    void WriteName(const std::string& name);
    // Overwrites an int32 written earlier (counts known only at the end).
    void PatchI32(size_t offset, int32_t v);

    size_t Size() const { return m_bytes.size(); }
    const std::vector<uint8_t>& Bytes() const { return m_bytes; }
    std::vector<uint8_t> Take() { return std::move(m_bytes); }

private:
    std::vector<uint8_t> m_bytes;
};
