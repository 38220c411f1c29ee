#include "engine/PngHeaderTextureFactory.h"

#include <cstring>

namespace engine {
namespace {

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr size_t kChunkHeaderSize = 8;  // length, type
constexpr uint32_t kIhdrLength = 13;
// Signature, the IHDR chunk's length and type, then its width and height and the rest of its
// data. The CRC that follows is not needed for the size.
constexpr size_t kHeaderSize = sizeof(kPngSignature) + kChunkHeaderSize + kIhdrLength;
constexpr uint32_t kMaxDimension = 0x7FFFFFFF;  // the format's own limit

uint32_t ReadU32Be(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// A texture without pixels: all that game logic and tests ask of it is its size.
class SizeOnlyTexture : public Texture {
public:
    SizeOnlyTexture(int wide, int high) : m_wide(wide), m_high(high) {}
    int GetPixelsWide() const override { return m_wide; }
    int GetPixelsHigh() const override { return m_high; }

private:
    int m_wide;
    int m_high;
};

}  // namespace

std::unique_ptr<Texture> PngHeaderTextureFactory::CreateFromPng(const uint8_t* bytes, size_t size,
                                                                std::string* error) {
    const auto fail = [error](std::string reason) -> std::unique_ptr<Texture> {
        if (error) *error = std::move(reason);
        return nullptr;
    };
    if (size == 0 || !bytes) return fail("empty file");
    // A short file that starts like a PNG is a cut one; anything else is not a PNG at all.
    const size_t signatureBytes = size < sizeof(kPngSignature) ? size : sizeof(kPngSignature);
    if (std::memcmp(bytes, kPngSignature, signatureBytes) != 0) return fail("not a PNG file");
    if (size < kHeaderSize) {
        return fail("truncated PNG header (" + std::to_string(size) + " bytes, need " +
                    std::to_string(kHeaderSize) + ")");
    }
    const uint8_t* chunk = bytes + sizeof(kPngSignature);
    if (std::memcmp(chunk + 4, "IHDR", 4) != 0) return fail("first chunk is not IHDR");
    const uint32_t length = ReadU32Be(chunk);
    if (length != kIhdrLength) {
        return fail("IHDR length " + std::to_string(length) + ", expected " +
                    std::to_string(kIhdrLength));
    }
    const uint32_t wide = ReadU32Be(chunk + kChunkHeaderSize);
    const uint32_t high = ReadU32Be(chunk + kChunkHeaderSize + 4);
    if (wide == 0 || high == 0 || wide > kMaxDimension || high > kMaxDimension) {
        return fail("bad image size " + std::to_string(wide) + "x" + std::to_string(high));
    }
    return std::make_unique<SizeOnlyTexture>(static_cast<int>(wide), static_cast<int>(high));
}

}  // namespace engine
