/*
 * Decodes PNG data through libpng's simplified API, from memory or from a file read whole into
 * memory. Reading runs in two steps: the first reads the header, which gives the size for the
 * canvas, and the second fills its pixels.
 */
#include "content/art/PngReader.h"

#include <png.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace content {

Canvas DecodePng(std::span<const uint8_t> bytes) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
        const std::string message = png.message;
        png_image_free(&png);
        throw std::runtime_error("not a readable PNG: " + message);
    }
    // Asks libpng to convert whatever the file holds, be it palette, grey or 16-bit, to four 8-bit
    // channels. It must be set before the finishing call.
    png.format = PNG_FORMAT_RGBA;
    // Checked before the canvas is allocated, since the size comes from the file's header. A side
    // of 32768 is still accepted.
    if (png.width == 0 || png.height == 0 || png.width > 32768 || png.height > 32768) {
        png_image_free(&png);
        throw std::runtime_error("PNG size out of range");
    }
    Canvas image(static_cast<int>(png.width), static_cast<int>(png.height));
    if (!png_image_finish_read(&png, nullptr, image.Pixels().data(),
                               static_cast<png_int_32>(png.width * 4), nullptr)) {
        const std::string message = png.message;
        png_image_free(&png);
        throw std::runtime_error("PNG decoding failed: " + message);
    }
    return image;
}

Canvas ReadPngFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path + ": cannot read");
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    // Adds the path to decoding errors, which DecodePng cannot name because it sees only bytes.
    try {
        return DecodePng(bytes);
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(path + ": " + e.what());
    }
}

}  // namespace content
