#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// Reads little-endian values from a byte span, assembled byte by byte so the host's byte order
// never matters. Nothing reads past the end: a read that does not fit fails the reader, which
// stays failed (every later read yields zeros) and has logged one line naming the file, the
// offset and what was wrong.
class ByteReader {
public:
    // Names longer than this (63 bytes plus the terminator the game stores) are rejected.
    static constexpr int32_t kMaxNameLength = 63;

    ByteReader(std::span<const uint8_t> bytes, std::string fileName);

    uint8_t ReadU8();
    int16_t ReadI16();
    uint16_t ReadU16();
    int32_t ReadI32();
    uint32_t ReadU32();
    float ReadF32();
    // Copies size bytes into out (zero-filled on failure).
    bool ReadBytes(void* out, size_t size);
    // The next size bytes, consumed; empty on failure.
    std::span<const uint8_t> ReadSpan(size_t size);
    // A name stored as its length (int32) and its bytes, without terminator.
    std::string ReadName(const char* what);
    // A name of a known length.
    std::string ReadNameBytes(int32_t length, const char* what);
    bool Skip(size_t size);
    // Moves to an absolute offset inside the buffer (the end included).
    bool Seek(size_t offset);

    // A packaged file ends with its last record: bytes after it mean the file is not what the
    // game thinks it is (a wrong version, a damaged copy), so they fail the reader with
    // "N bytes after <what>". True at the end.
    bool ExpectEnd(const std::string& what);

    // Whether count records of recordSize bytes each can still follow (count ≥ 0). Checked
    // before anything is allocated from a count read from the file.
    bool CanHold(int64_t count, size_t recordSize) const;

    // Fails the reader at the current offset with what (only the first failure is logged).
    // Returns 0 so loaders can write `return r.Fail("area count");`.
    int Fail(const std::string& what);
    // Fails at a given offset (for a value read earlier, such as an index checked later).
    int FailAt(size_t offset, const std::string& what);

    bool Ok() const { return m_ok; }
    size_t Offset() const { return m_offset; }
    size_t Remaining() const { return m_bytes.size() - m_offset; }
    size_t Size() const { return m_bytes.size(); }
    bool AtEnd() const { return m_offset == m_bytes.size(); }
    const std::string& GetFileName() const { return m_fileName; }
    const std::string& GetError() const { return m_error; }

private:
    bool Need(size_t size);

    std::span<const uint8_t> m_bytes;
    std::string m_fileName;
    size_t m_offset = 0;
    bool m_ok = true;
    std::string m_error;
};
