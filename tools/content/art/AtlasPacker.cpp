/*
 * Packs images onto as few pages as a simple shelf scheme finds, and names the page files. The
 * first Pack only computes positions from sizes; the second calls it and then copies the pixels
 * into page canvases. Frames are placed from tallest to shortest, but placements keep the input
 * order, so placements[i] belongs to image i.
 */
#include "content/art/AtlasPacker.h"

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <stdexcept>
#include <string>

namespace content {

namespace {

// A row of frames sharing a top edge; its height is that of the frame that opened it.
struct Shelf {
    int y = 0;
    int height = 0;
    int nextX = 0;
};

struct Page {
    std::vector<Shelf> shelves;
    int nextY = 0;
};

}  // namespace

AtlasPacker::AtlasPacker(int maxSize, int padding) : m_maxSize(maxSize), m_padding(padding) {}

AtlasLayout AtlasPacker::Pack(const std::vector<std::pair<int, int>>& sizes) const {
    // Padding is kept on both sides, so a 256 page with padding 2 holds frames up to 252. Checking
    // this first guarantees that a fresh page can take any frame.
    const int room = m_maxSize - 2 * m_padding;
    for (size_t i = 0; i < sizes.size(); ++i) {
        const auto [w, h] = sizes[i];
        if (w < 0 || h < 0 || w > room || h > room) {
            throw std::invalid_argument("frame " + std::to_string(i) + " (" + std::to_string(w) +
                                        " x " + std::to_string(h) + ") does not fit a " +
                                        std::to_string(m_maxSize) + " page");
        }
    }
    std::vector<size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // Tallest first means an open shelf is always high enough for the frames that follow. The
    // stable sort keeps equal sizes in input order, so the same input gives the same layout.
    std::stable_sort(order.begin(), order.end(), [&sizes](size_t a, size_t b) {
        if (sizes[a].second != sizes[b].second) return sizes[a].second > sizes[b].second;
        return sizes[a].first > sizes[b].first;
    });

    AtlasLayout layout;
    layout.placements.resize(sizes.size());
    std::vector<Page> pages;
    const auto place = [&](size_t frame, int page, Shelf& shelf) {
        const auto [w, h] = sizes[frame];
        layout.placements[frame] = AtlasPlacement{page, shelf.nextX, shelf.y, w, h};
        shelf.nextX += w + m_padding;
    };
    for (const size_t frame : order) {
        const auto [w, h] = sizes[frame];
        if (w == 0 || h == 0) {
            // Nothing to draw: it takes no room.
            layout.placements[frame] = AtlasPlacement{0, 0, 0, w, h};
            continue;
        }
        bool placed = false;
        // Tries open shelves on all pages, then a new shelf on an existing page, then a new page.
        // With pages of 64 and padding 2, 30 x 20 goes to x 2 and 28 x 20 to x 34, since 34 + 28 +
        // 2 just fits; 10 x 10 then opens a shelf at y 24.
        for (size_t p = 0; p < pages.size() && !placed; ++p) {
            for (Shelf& shelf : pages[p].shelves) {
                if (h <= shelf.height && shelf.nextX + w + m_padding <= m_maxSize) {
                    place(frame, static_cast<int>(p), shelf);
                    placed = true;
                    break;
                }
            }
        }
        for (size_t p = 0; p < pages.size() && !placed; ++p) {
            if (pages[p].nextY + h + m_padding > m_maxSize) continue;
            pages[p].shelves.push_back(Shelf{pages[p].nextY, h, m_padding});
            pages[p].nextY += h + m_padding;
            place(frame, static_cast<int>(p), pages[p].shelves.back());
            placed = true;
        }
        if (!placed) {
            pages.push_back(Page{{Shelf{m_padding, h, m_padding}}, m_padding + h + m_padding});
            place(frame, static_cast<int>(pages.size() - 1), pages.back().shelves.back());
        }
    }
    // Pages shrink to their contents plus padding. At least one 1 x 1 page exists, so the page 0
    // given to empty frames is valid even when nothing was placed.
    layout.pageWidths.assign(std::max<size_t>(1, pages.size()), 1);
    layout.pageHeights.assign(std::max<size_t>(1, pages.size()), 1);
    for (const AtlasPlacement& a : layout.placements) {
        if (a.width == 0 || a.height == 0) continue;
        layout.pageWidths[a.page] = std::max(layout.pageWidths[a.page], a.x + a.width + m_padding);
        layout.pageHeights[a.page] =
            std::max(layout.pageHeights[a.page], a.y + a.height + m_padding);
    }
    return layout;
}

AtlasLayout AtlasPacker::Pack(const std::vector<const Canvas*>& images,
                              std::vector<Canvas>* pages) const {
    std::vector<std::pair<int, int>> sizes;
    for (const Canvas* image : images)
        sizes.emplace_back(image->Width(), image->Height());
    // Throws on an oversized image before the caller's pages are cleared. The image pointers must
    // not be null.
    AtlasLayout layout = Pack(sizes);
    pages->clear();
    for (size_t p = 0; p < layout.pageWidths.size(); ++p)
        pages->emplace_back(layout.pageWidths[p], layout.pageHeights[p]);
    for (size_t i = 0; i < images.size(); ++i) {
        const AtlasPlacement& a = layout.placements[i];
        Canvas& page = (*pages)[static_cast<size_t>(a.page)];
        for (int y = 0; y < a.height; ++y) {
            for (int x = 0; x < a.width; ++x)
                page.Set(a.x + x, a.y + y, images[i]->At(x, y));
        }
    }
    return layout;
}

// Pads the number to two digits: hero and 3 give hero03.png. The sheet command finds its textures
// through this name, so the two must agree.
std::string AtlasPageFileName(const std::string& sheetName, int page) {
    char number[16];
    std::snprintf(number, sizeof number, "%02d.png", page);
    return sheetName + number;
}

}  // namespace content
