/*
 * Tests the PNG header reader and the texture cache built on top of it. Header bytes are made in
 * memory and either passed straight to the factory or written to a temporary assets directory,
 * where the cache finds them by name. A counting factory shows whether a request decoded or came
 * from the cache, and captured log lines show what a failure reported. No pixel data is needed,
 * since only the size in the header is read.
 */
#include "engine/TextureCache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/PngHeaderTextureFactory.h"
#include "support/TestEngine.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// PNG stores its integers with the high byte first: 640 is 0x280 and becomes 00 00 02 80.
void PutU32Be(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(v >> shift));
}

// The start of a PNG file: signature and IHDR chunk (with a CRC the header factory ignores).
std::vector<uint8_t> PngHeader(uint32_t width, uint32_t height, uint32_t length = 13,
                               const char* type = "IHDR") {
    // The result is 33 bytes: 8 of signature, 4 of length, 4 of type, 13 of data and 4 of CRC. The
    // length argument changes only the stored field, so a wrong length can be tested on a header
    // that is otherwise whole.
    std::vector<uint8_t> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    PutU32Be(bytes, length);
    // type must have at least four characters; the terminating zero is not copied.
    bytes.insert(bytes.end(), type, type + 4);
    PutU32Be(bytes, width);
    PutU32Be(bytes, height);
    bytes.insert(bytes.end(), {8, 6, 0, 0, 0});  // depth, colour type, methods
    PutU32Be(bytes, 0);                          // CRC
    return bytes;
}

// size must not exceed bytes.size(), or the end iterator would lie outside the vector.
std::vector<uint8_t> Prefix(const std::vector<uint8_t>& bytes, size_t size) {
    return {bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size)};
}

// In a failing case both sizes are unused and error is a piece of the expected message, not the
// whole of it. A width of 0 marks the failure even where the bad field is the height.
struct HeaderCase {
    const char* what;
    std::vector<uint8_t> bytes;  // exactly sized, so reading past the end is caught by ASan
    int width;                   // 0: expect failure
    int height;
    const char* error;
};

TEST(PngHeaderTextureFactory, ChecksSignatureAndHeader) {
    const std::vector<uint8_t> png = PngHeader(640, 480);
    // The limits are tested on both sides. 29 bytes end right after the IHDR data (8 + 4 + 4 + 13)
    // and pass, while 28 are one short. 0x7FFFFFFF is the largest size PNG allows and still fits
    // an int; 0x80000000 does not.
    const HeaderCase cases[] = {
        {"whole header", png, 640, 480, ""},
        {"header without its CRC", Prefix(png, 29), 640, 480, ""},
        {"one by one", PngHeader(1, 1), 1, 1, ""},
        {"largest size", PngHeader(0x7FFFFFFF, 2), 0x7FFFFFFF, 2, ""},
        {"empty", {}, 0, 0, "empty file"},
        {"other format",
         {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, 0, 0,
          0,   0,   0,   0,   0,   0,   0, 0, 0, 0, 0, 0, 0, 0, 0},
         0,
         0,
         "not a PNG file"},
        {"short non-PNG", {'h', 'i'}, 0, 0, "not a PNG file"},
        {"part of a signature", Prefix(png, 5), 0, 0, "truncated PNG header"},
        {"signature only", Prefix(png, 8), 0, 0, "truncated PNG header"},
        {"cut inside IHDR", Prefix(png, 28), 0, 0, "truncated PNG header"},
        {"first chunk not IHDR", PngHeader(640, 480, 13, "IDAT"), 0, 0, "first chunk is not IHDR"},
        {"wrong IHDR length", PngHeader(640, 480, 12), 0, 0, "IHDR length 12"},
        {"zero width", PngHeader(0, 480), 0, 0, "bad image size 0x480"},
        {"zero height", PngHeader(640, 0), 0, 0, "bad image size 640x0"},
        {"width beyond the format", PngHeader(0x80000000u, 4), 0, 0, "bad image size"},
    };
    PngHeaderTextureFactory factory;
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A heap copy of exactly the case's size: an over-read leaves the allocation.
        const std::unique_ptr<uint8_t[]> heap(c.bytes.empty() ? nullptr
                                                              : new uint8_t[c.bytes.size()]);
        // For the empty case this copies nothing, and the factory is called with a null pointer
        // and size 0.
        std::copy(c.bytes.begin(), c.bytes.end(), heap.get());
        std::string error;
        const std::unique_ptr<Texture> texture =
            factory.CreateFromPng(heap.get(), c.bytes.size(), &error);
        if (c.width == 0) {
            EXPECT_EQ(texture, nullptr);
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
            continue;
        }
        // An assert rather than an expect, because the next lines dereference the texture.
        ASSERT_NE(texture, nullptr) << error;
        EXPECT_EQ(texture->GetPixelsWide(), c.width);
        EXPECT_EQ(texture->GetPixelsHigh(), c.height);
    }
}

// Counts decodes, so a test can tell a cache hit from a second decode.
class CountingFactory : public TextureFactory {
public:
    std::unique_ptr<Texture> CreateFromPng(const uint8_t* bytes, size_t size,
                                           std::string* error) override {
        // Counted before the real decode, so a failed attempt counts as well.
        ++decodes;
        return m_inner.CreateFromPng(bytes, size, error);
    }
    int decodes = 0;

private:
    PngHeaderTextureFactory m_inner;
};

// Member order matters: m_files takes its paths from m_root, and m_cache is built from m_factory
// and m_files, so those must be declared ahead of it. The log settings are global, which is why
// the destructor undoes them.
class TextureCacheTest : public ::testing::Test {
protected:
    TextureCacheTest()
        : m_files(m_root.File("assets"), m_root.File("data")), m_cache(m_factory, m_files) {
        fs::create_directories(m_root.File("assets"));
        Log::SetStderrEnabled(false);
        // The lambda holds this, so the capture must not stay installed longer than the fixture
        // lives.
        Log::SetCapture([this](const std::string& line) { m_logged.push_back(line); });
    }
    ~TextureCacheTest() override {
        // Runs before the members are destroyed, so no later log line can reach a dead m_logged.
        Log::SetCapture({});
        Log::SetStderrEnabled(true);
    }

    // Replaces an existing file of that name. The stream closes on return, so the bytes are on
    // disk before the next AddImage. Binary mode keeps the line-ending bytes in the PNG signature
    // unchanged on platforms that translate them.
    void WriteAsset(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream out(m_root.File("assets/" + name), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }

    testing_support::TempDir m_root;
    FileUtils m_files;
    CountingFactory m_factory;
    TextureCache m_cache;
    std::vector<std::string> m_logged;
};

TEST_F(TextureCacheTest, SecondRequestReturnsTheSameTextureWithoutDecodingAgain) {
    WriteAsset("X00.png", PngHeader(40, 24));
    const std::shared_ptr<Texture> first = m_cache.AddImage("X00.png");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetPixelsWide(), 40);
    EXPECT_EQ(first->GetPixelsHigh(), 24);
    EXPECT_EQ(first->GetName(), "X00.png");

    // Compares pointers, not sizes: the cache must hand out the same object.
    EXPECT_EQ(m_cache.AddImage("X00.png"), first);
    EXPECT_EQ(m_factory.decodes, 1);
    EXPECT_EQ(m_cache.GetCachedCount(), 1u);
    EXPECT_TRUE(m_logged.empty());
}

TEST_F(TextureCacheTest, MissingFileLogsOnceAndIsRetriedLater) {
    EXPECT_EQ(m_cache.AddImage("Title00.png"), nullptr);
    ASSERT_EQ(m_logged.size(), 1u);
    EXPECT_NE(m_logged[0].find("Title00.png"), std::string::npos) << m_logged[0];
    EXPECT_NE(m_logged[0].find("cannot read"), std::string::npos) << m_logged[0];
    // The failure came from reading the file, so the factory was not asked.
    EXPECT_EQ(m_factory.decodes, 0);
    EXPECT_EQ(m_cache.GetCachedCount(), 0u);

    // The file appears only now. A remembered failure would make the next request return null
    // again.
    WriteAsset("Title00.png", PngHeader(8, 8));
    const std::shared_ptr<Texture> texture = m_cache.AddImage("Title00.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetPixelsWide(), 8);
    // Still the one line from the first attempt; the successful retry adds nothing.
    EXPECT_EQ(m_logged.size(), 1u);
}

TEST_F(TextureCacheTest, FailedDecodeLogsTheFileAndTheReasonAndIsNotCached) {
    WriteAsset("B01.png", {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'});
    EXPECT_EQ(m_cache.AddImage("B01.png"), nullptr);
    ASSERT_EQ(m_logged.size(), 1u);
    EXPECT_NE(m_logged[0].find("B01.png"), std::string::npos) << m_logged[0];
    EXPECT_NE(m_logged[0].find("not a PNG file"), std::string::npos) << m_logged[0];
    EXPECT_EQ(m_cache.GetCachedCount(), 0u);

    WriteAsset("B01.png", PngHeader(16, 32));
    ASSERT_NE(m_cache.AddImage("B01.png"), nullptr);
    // One failed decode and one good one, since the failed result was not kept under the name.
    EXPECT_EQ(m_factory.decodes, 2);
    EXPECT_EQ(m_logged.size(), 1u);
}

TEST_F(TextureCacheTest, RemovingKeepsTexturesThatAreStillUsed) {
    WriteAsset("A00.png", PngHeader(2, 2));
    WriteAsset("A01.png", PngHeader(4, 4));
    WriteAsset("A02.png", PngHeader(6, 6));
    std::shared_ptr<Texture> held = m_cache.AddImage("A00.png");
    ASSERT_NE(held, nullptr);
    // The returned pointers for A01 and A02 are dropped at the end of each statement, which leaves
    // the cache as their only owner. A00 is also owned by held.
    ASSERT_NE(m_cache.AddImage("A01.png"), nullptr);
    ASSERT_NE(m_cache.AddImage("A02.png"), nullptr);

    m_cache.RemoveUnusedTextures();
    EXPECT_EQ(m_cache.GetCachedCount(), 1u);
    EXPECT_EQ(m_cache.AddImage("A00.png"), held);  // the held one stayed cached
    // Three files, three decodes: asking for A00 again was a cache hit.
    EXPECT_EQ(m_factory.decodes, 3);

    // The user keeps its texture; the next request decodes a fresh one.
    m_cache.RemoveTexture("A00.png");
    EXPECT_EQ(m_cache.GetCachedCount(), 0u);
    EXPECT_EQ(held->GetPixelsWide(), 2);
    const std::shared_ptr<Texture> again = m_cache.AddImage("A00.png");
    ASSERT_NE(again, nullptr);
    // held is still alive, so its address cannot have been reused and differing pointers prove a
    // new object.
    EXPECT_NE(again, held);
    EXPECT_EQ(m_factory.decodes, 4);
}

}  // namespace
}  // namespace engine
