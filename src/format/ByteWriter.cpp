/*
 * Appends values to one growing vector, low byte first; the signed and float writes go through the
 * unsigned ones, so ByteReader gets the same bits back. A count not yet known can be written as a
 * placeholder and patched at its offset later.
 */
#include "format/ByteWriter.h"

#include <bit>

void ByteWriter::WriteU8(uint8_t v) {
    m_bytes.push_back(v);
}

void ByteWriter::WriteU16(uint16_t v) {
    m_bytes.push_back(static_cast<uint8_t>(v));
    m_bytes.push_back(static_cast<uint8_t>(v >> 8));
}

void ByteWriter::WriteI16(int16_t v) {
    WriteU16(static_cast<uint16_t>(v));
}

void ByteWriter::WriteU32(uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8)
        m_bytes.push_back(static_cast<uint8_t>(v >> shift));
}

void ByteWriter::WriteI32(int32_t v) {
    WriteU32(static_cast<uint32_t>(v));
}

void ByteWriter::WriteF32(float v) {
    WriteU32(std::bit_cast<uint32_t>(v));
}

void ByteWriter::WriteBytes(std::span<const uint8_t> bytes) {
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
}

void ByteWriter::WriteBytes(const void* bytes, size_t size) {
    const auto* p = static_cast<const uint8_t*>(bytes);
    m_bytes.insert(m_bytes.end(), p, p + size);
}

void ByteWriter::WriteZeros(size_t size) {
    m_bytes.insert(m_bytes.end(), size, 0);
}

void ByteWriter::WriteName(const std::string& name) {
    WriteI32(static_cast<int32_t>(name.size()));
    WriteBytes(name.data(), name.size());
}

void ByteWriter::PatchI32(size_t offset, int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    // The bounds-checked at() throws when the four bytes do not all lie within what was already
    // written, so a patch never grows the buffer.
    for (int i = 0; i < 4; ++i)
        m_bytes.at(offset + i) = static_cast<uint8_t>(u >> (8 * i));
}
