/*
 * Packs lists of frame sizes into texture pages and checks the result as geometry, so a different
 * but valid arrangement still passes. RandomSizes supplies the input, and ExpectValid holds a
 * layout against the sizes that produced it, matching placement to frame by index. The other
 * checks pin what geometry cannot show: when a new page opens, which sizes are refused, that
 * packing repeats exactly, and that drawn pages carry their pixels where the layout says.
 */
#include "content/art/AtlasPacker.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

using content::AtlasLayout;
using content::AtlasPacker;
using content::AtlasPlacement;

// The seed fixes the generator, but the standard leaves the distribution's mapping to the library,
// so sizes can differ between toolchains. Checks must not rely on exact values, only on sides
// lying in 1 … maxSide.
std::vector<std::pair<int, int>> RandomSizes(unsigned seed, int count, int maxSide) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> side(1, maxSide);
    std::vector<std::pair<int, int>> sizes;
    for (int i = 0; i < count; ++i)
        sizes.emplace_back(side(rng), side(rng));
    return sizes;
}

// Every frame keeps its size, lies inside its page with the padding to the edge, and keeps
// the padding to every other frame of its page.
void ExpectValid(const AtlasLayout& layout, const std::vector<std::pair<int, int>>& sizes,
                 int maxSize, int padding) {
    // The loops below index both lists with one counter, so a wrong count has to stop here. A
    // failed ASSERT leaves only this function; the calling test goes on.
    ASSERT_EQ(layout.placements.size(), sizes.size());
    ASSERT_EQ(layout.pageWidths.size(), layout.pageHeights.size());
    for (size_t p = 0; p < layout.pageWidths.size(); ++p) {
        EXPECT_LE(layout.pageWidths[p], maxSize);
        EXPECT_LE(layout.pageHeights[p], maxSize);
    }
    for (size_t i = 0; i < sizes.size(); ++i) {
        const AtlasPlacement& a = layout.placements[i];
        EXPECT_EQ(a.width, sizes[i].first);
        EXPECT_EQ(a.height, sizes[i].second);
        // The page number is proved in range before it indexes the page sizes below.
        ASSERT_GE(a.page, 0);
        ASSERT_LT(a.page, static_cast<int>(layout.pageWidths.size()));
        EXPECT_GE(a.x, padding);
        EXPECT_GE(a.y, padding);
        EXPECT_LE(a.x + a.width + padding, layout.pageWidths[a.page]);
        EXPECT_LE(a.y + a.height + padding, layout.pageHeights[a.page]);
        // Looking only at earlier frames tests each pair once.
        for (size_t j = 0; j < i; ++j) {
            const AtlasPlacement& b = layout.placements[j];
            if (a.page != b.page) continue;
            // One separating axis is enough, and neighbours share a single padding: with padding
            // 2, a frame 600 wide at x 2 allows the next at x 604.
            const bool apart = a.x + a.width + padding <= b.x || b.x + b.width + padding <= a.x ||
                               a.y + a.height + padding <= b.y || b.y + b.height + padding <= a.y;
            EXPECT_TRUE(apart) << "frames " << i << " and " << j;
        }
    }
}

TEST(AtlasPacker, FramesNeverOverlapAndStayInsideTheirPage) {
    for (unsigned seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE(seed);
        // Sides average 70.5, so 150 frames cover about 745,000 pixels, while a 512 page has
        // 262,144.
        const auto sizes = RandomSizes(seed, 150, 140);
        const AtlasLayout layout = AtlasPacker(512, 2).Pack(sizes);
        ExpectValid(layout, sizes, 512, 2);
        EXPECT_GT(layout.pageWidths.size(), 1u);  // 150 frames do not fit one 512 page
    }
    // The real page size holds many figure-sized frames on one page.
    const auto figures = RandomSizes(9, 120, 120);
    // Even if all 120 frames were 120 × 120, with padding they would take 120 × 122² = 1,786,080
    // of the page's 4,194,304 pixels.
    const AtlasLayout layout = AtlasPacker().Pack(figures);
    ExpectValid(layout, figures, 2048, 2);
    EXPECT_EQ(layout.pageWidths.size(), 1u);
}

TEST(AtlasPacker, OpensPagesOnlyWhenFull) {
    // Nine 600 × 600 frames fill a 2048 page (3 × 602 + 2 = 1808); the tenth opens a page.
    const std::vector<std::pair<int, int>> nine(9, {600, 600});
    EXPECT_EQ(AtlasPacker().Pack(nine).pageWidths.size(), 1u);
    std::vector<std::pair<int, int>> ten(10, {600, 600});
    const AtlasLayout layout = AtlasPacker().Pack(ten);
    // A fourth frame in a row or column would need 4 × 602 + 2 = 2410 pixels.
    ASSERT_EQ(layout.pageWidths.size(), 2u);
    ExpectValid(layout, ten, 2048, 2);
    // A later small frame fills a gap on the first page before using the second.
    ten.emplace_back(100, 100);
    // The nine large frames leave a strip 2048 − 1808 = 240 wide, enough for 100 plus padding.
    // Placements follow input order, so the last one is the small frame.
    EXPECT_EQ(AtlasPacker().Pack(ten).placements.back().page, 0);
    // The largest frame that fits, and one that does not.
    EXPECT_NO_THROW(AtlasPacker().Pack({{2044, 2044}}));
    // 2045 + 2 × 2 = 2049 is one pixel too many; one oversized side is enough to refuse the whole
    // list, though the first frame fits.
    EXPECT_THROW(AtlasPacker().Pack({{10, 10}, {2045, 8}}), std::invalid_argument);
}

TEST(AtlasPacker, SameInputSameLayoutAndPagesHoldTheirFrames) {
    const auto sizes = RandomSizes(5, 60, 90);
    const AtlasLayout a = AtlasPacker(400, 2).Pack(sizes);
    const AtlasLayout b = AtlasPacker(400, 2).Pack(sizes);
    ASSERT_EQ(a.placements.size(), b.placements.size());
    for (size_t i = 0; i < a.placements.size(); ++i) {
        EXPECT_EQ(a.placements[i].page, b.placements[i].page);
        EXPECT_EQ(a.placements[i].x, b.placements[i].x);
        EXPECT_EQ(a.placements[i].y, b.placements[i].y);
    }
    EXPECT_EQ(a.pageWidths, b.pageWidths);
    EXPECT_EQ(a.pageHeights, b.pageHeights);

    // Drawn pages: each frame's pixels where the layout puts them, transparent between.
    std::vector<content::Canvas> images;
    for (size_t i = 0; i < 12; ++i) {
        // The red value differs per frame, 10 to 21, so two swapped frames of equal size would
        // still be noticed.
        images.emplace_back(sizes[i].first, sizes[i].second,
                            content::Rgba{static_cast<uint8_t>(10 + i), 200, 30, 255});
    }
    std::vector<const content::Canvas*> pointers;
    // Addresses are taken only once the vector is complete, since growing it could move the
    // canvases and leave the pointers dangling.
    for (const content::Canvas& c : images)
        pointers.push_back(&c);
    std::vector<content::Canvas> pages;
    const AtlasLayout drawn = AtlasPacker(400, 2).Pack(pointers, &pages);
    ASSERT_EQ(pages.size(), drawn.pageWidths.size());
    for (size_t i = 0; i < images.size(); ++i) {
        const AtlasPlacement& p = drawn.placements[i];
        const content::Canvas& page = pages[static_cast<size_t>(p.page)];
        EXPECT_EQ(page.Crop(p.x, p.y, p.width, p.height).Pixels(), images[i].Pixels());
        // The frames are opaque, so zero alpha just left of the top row and just right of the
        // bottom row shows that nothing spilled into the padding.
        EXPECT_EQ(page.AlphaAt(p.x - 1, p.y), 0);
        EXPECT_EQ(page.AlphaAt(p.x + p.width, p.y + p.height - 1), 0);
    }
}

}  // namespace

namespace {

TEST(AtlasPacker, PagesAreNamedAsTheGameLoadsThem) {
    // Page numbers are padded to two digits.
    EXPECT_EQ(content::AtlasPageFileName("X", 0), "X00.png");
    EXPECT_EQ(content::AtlasPageFileName("Title", 12), "Title12.png");
}

}  // namespace
