/*
 * Decodes a borrowed byte span through one cursor, m_offset, and one sticky flag, m_ok. Fixed-size
 * and bulk reads pass through Need, which tests the flag and the bytes left before the cursor
 * moves; the signed and float reads reinterpret the unsigned ones. The first failure clears the
 * flag, so a caller can run a series of reads and test Ok once, before it relies on the values.
 */
#include "format/ByteReader.h"

#include <bit>
#include <cstring>

#include "engine/Log.h"

ByteReader::ByteReader(std::span<const uint8_t> bytes, std::string fileName)
    : m_bytes(bytes), m_fileName(std::move(fileName)) {}

bool ByteReader::Need(size_t size) {
    if (!m_ok) return false;
    // Comparing with Remaining, instead of adding size to m_offset, cannot wrap for a huge size.
    // It relies on m_offset never passing the end, which Seek and the reads uphold.
    if (size > Remaining()) {
        Fail("truncated: " + std::to_string(size) + " bytes needed, " +
             std::to_string(Remaining()) + " left");
        return false;
    }
    return true;
}

uint8_t ByteReader::ReadU8() {
    if (!Need(1)) return 0;
    return m_bytes[m_offset++];
}

uint16_t ByteReader::ReadU16() {
    if (!Need(2)) return 0;
    // The low byte comes first: 0x34 0x12 gives 0x34 | 0x1200 = 0x1234.
    const uint16_t v = static_cast<uint16_t>(m_bytes[m_offset] | m_bytes[m_offset + 1] << 8);
    m_offset += 2;
    return v;
}

int16_t ByteReader::ReadI16() {
    return static_cast<int16_t>(ReadU16());
}

uint32_t ByteReader::ReadU32() {
    if (!Need(4)) return 0;
    const uint32_t v = static_cast<uint32_t>(m_bytes[m_offset]) |
                       static_cast<uint32_t>(m_bytes[m_offset + 1]) << 8 |
                       static_cast<uint32_t>(m_bytes[m_offset + 2]) << 16 |
                       static_cast<uint32_t>(m_bytes[m_offset + 3]) << 24;
    m_offset += 4;
    return v;
}

int32_t ByteReader::ReadI32() {
    return static_cast<int32_t>(ReadU32());
}

float ByteReader::ReadF32() {
    return std::bit_cast<float>(ReadU32());
}

bool ByteReader::ReadBytes(void* out, size_t size) {
    if (!Need(size)) {
        if (size) std::memset(out, 0, size);
        return false;
    }
    if (size) std::memcpy(out, m_bytes.data() + m_offset, size);
    m_offset += size;
    return true;
}

std::span<const uint8_t> ByteReader::ReadSpan(size_t size) {
    if (!Need(size)) return {};
    std::span<const uint8_t> s = m_bytes.subspan(m_offset, size);
    m_offset += size;
    return s;
}

std::string ByteReader::ReadNameBytes(int32_t length, const char* what) {
    if (!m_ok) return {};
    if (length < 0 || length > kMaxNameLength) {
        Fail(std::string(what) + ": name length " + std::to_string(length) + " (names are 0 to " +
             std::to_string(kMaxNameLength) + " bytes)");
        return {};
    }
    std::span<const uint8_t> s = ReadSpan(static_cast<size_t>(length));
    return std::string(s.begin(), s.end());
}

std::string ByteReader::ReadName(const char* what) {
    // Kept so that a bad length is reported at the length field; ReadNameBytes would report it
    // four bytes later.
    const size_t at = m_offset;
    const int32_t length = ReadI32();
    if (!m_ok) return {};
    if (length < 0 || length > kMaxNameLength) {
        FailAt(at, std::string(what) + ": name length " + std::to_string(length) +
                       " (names are 0 to " + std::to_string(kMaxNameLength) + " bytes)");
        return {};
    }
    return ReadNameBytes(length, what);
}

bool ByteReader::Skip(size_t size) {
    if (!Need(size)) return false;
    m_offset += size;
    return true;
}

bool ByteReader::Seek(size_t offset) {
    if (!m_ok) return false;
    if (offset > m_bytes.size()) {
        Fail("offset " + std::to_string(offset) + " lies past the end (" +
             std::to_string(m_bytes.size()) + " bytes)");
        return false;
    }
    m_offset = offset;
    return true;
}

bool ByteReader::ExpectEnd(const std::string& what) {
    if (!m_ok) return false;
    if (AtEnd()) return true;
    Fail(std::to_string(Remaining()) + " bytes after " + what);
    return false;
}

bool ByteReader::CanHold(int64_t count, size_t recordSize) const {
    if (!m_ok || count < 0) return false;
    // Records without bytes always fit, and the division below never sees a zero.
    if (recordSize == 0) return true;
    // Dividing avoids the overflow that count * recordSize could reach. With 100 bytes left and
    // 88-byte records, 100 / 88 is 1, so a count of 2 is refused.
    return static_cast<uint64_t>(count) <= Remaining() / recordSize;
}

int ByteReader::Fail(const std::string& what) {
    return FailAt(m_offset, what);
}

int ByteReader::FailAt(size_t offset, const std::string& what) {
    // Later failures usually follow from the first one, so they change neither the message nor the
    // log.
    if (m_ok) {
        m_ok = false;
        m_error = m_fileName + ": offset " + std::to_string(offset) + ": " + what;
        engine::Log::WriteLine(m_error);
    }
    return 0;
}
