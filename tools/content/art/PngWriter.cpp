/*
 * Encodes a canvas as PNG in memory through libpng's simplified API and writes the result to a
 * file.
 */
#include "content/art/PngWriter.h"

#include <png.h>

#include <cstdio>
#include <stdexcept>

namespace content {

std::vector<uint8_t> EncodePng(const Canvas& image) {
    if (image.Empty()) throw std::runtime_error("cannot encode an empty image as PNG");
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.Width());
    png.height = static_cast<png_uint_32>(image.Height());
    png.format = PNG_FORMAT_RGBA;
    const png_int_32 stride = image.Width() * 4;
    png_alloc_size_t size = 0;
    // With a null buffer libpng only works out the size needed and stores it in size. The second
    // call below does the writing.
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, image.Pixels().data(), stride,
                                   nullptr)) {
        const std::string message = png.message;
        png_image_free(&png);
        throw std::runtime_error("PNG encoding failed: " + message);
    }
    std::vector<uint8_t> bytes(size);
    if (!png_image_write_to_memory(&png, bytes.data(), &size, 0, image.Pixels().data(), stride,
                                   nullptr)) {
        const std::string message = png.message;
        png_image_free(&png);
        throw std::runtime_error("PNG encoding failed: " + message);
    }
    // The second call sets size to the bytes actually written, so the buffer is cut to that
    // length.
    bytes.resize(size);
    return bytes;
}

void WritePngFile(const Canvas& image, const std::string& path) {
    // Encoding comes before opening the file, so a failed encoding leaves an existing file
    // untouched.
    const std::vector<uint8_t> bytes = EncodePng(image);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) throw std::runtime_error(path + ": cannot write");
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose comes first in the condition so that it runs even after a short write. Its result
    // counts too, because buffered data may only reach the file when it is closed.
    if (std::fclose(f) != 0 || !ok) throw std::runtime_error(path + ": cannot write");
}

}  // namespace content
