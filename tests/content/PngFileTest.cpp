/*
 * Checks that a canvas survives being encoded to PNG and decoded again, in memory and through a
 * file on disk. Both tests draw on one fixed gradient, so the expected pixels are known. The
 * second test also feeds in missing, cut and foreign input and expects a std::runtime_error each
 * time.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <vector>

#include "content/art/PngReader.h"
#include "content/art/PngWriter.h"

namespace {

using content::Canvas;
using content::Rgba;

// Every alpha level, with colour kept even where alpha is 0 (straight alpha, no premultiply).
Canvas Gradient() {
    Canvas c(256, 3);
    for (int x = 0; x < 256; ++x) {
        const uint8_t v = static_cast<uint8_t>(x);
        // Alpha follows x, so x = 10 gives {10, 245, 77, 10}.
        c.Set(x, 0, Rgba{v, static_cast<uint8_t>(255 - v), 77, v});
        c.Set(x, 1, Rgba{200, 10, v, 0});
        c.Set(x, 2, Rgba{v, v, v, 255});
    }
    return c;
}

TEST(PngFile, RoundTripKeepsEveryByte) {
    const Canvas in = Gradient();
    const std::vector<uint8_t> bytes = content::EncodePng(in);
    ASSERT_GT(bytes.size(), 8u);
    EXPECT_EQ(bytes[1], 'P');
    const Canvas out = content::DecodePng(bytes);
    ASSERT_EQ(out.Width(), in.Width());
    ASSERT_EQ(out.Height(), in.Height());
    EXPECT_EQ(out.Pixels(), in.Pixels());
    // The same pixels always give the same file.
    EXPECT_EQ(content::EncodePng(Gradient()), bytes);
}

TEST(PngFile, FilesRoundTripAndFailuresNameThePath) {
    const std::filesystem::path dir =
        std::filesystem::path(SIDESTRIKE_TEST_OUTPUT_DIR) / "png_file_test";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "gradient.png").string();
    content::WritePngFile(Gradient(), path);
    EXPECT_EQ(content::ReadPngFile(path).Pixels(), Gradient().Pixels());

    const std::string missing = (dir / "missing.png").string();
    // A plain try block is used because the message text is checked too; ADD_FAILURE runs only if
    // nothing was thrown.
    try {
        content::ReadPngFile(missing);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(missing), std::string::npos);
    }
    std::vector<uint8_t> damaged = content::EncodePng(Gradient());
    damaged.resize(damaged.size() / 2);
    EXPECT_THROW(content::DecodePng(damaged), std::runtime_error);
    // Eight bytes, as long as a PNG signature, so shortness alone does not explain the rejection.
    const std::vector<uint8_t> notPng = {'G', 'I', 'F', '8', '9', 'a', 0, 0};
    EXPECT_THROW(content::DecodePng(notPng), std::runtime_error);
    // The folder "no" is never created, so the file cannot be opened.
    EXPECT_THROW(content::WritePngFile(Gradient(), (dir / "no" / "such.png").string()),
                 std::runtime_error);
}

}  // namespace
