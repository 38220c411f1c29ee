#pragma once

#include <string>
#include <vector>

#include "content/art/Canvas.h"

namespace content {

// Where one frame went: its page (texture number) and its pixels there.
struct AtlasPlacement {
    int page = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct AtlasLayout {
    std::vector<AtlasPlacement> placements;  // one per input, in input order
    std::vector<int> pageWidths;
    std::vector<int> pageHeights;
};

// Packs frame images onto pages of at most maxSize × maxSize in shelves: frames taken tallest
// first (ties by width, then input order), each put on the first shelf of any page with room,
// else on a new shelf, else on a new page. At least `padding` transparent pixels separate
// frames from each other and from the page edge, so linear filtering never mixes neighbours.
// Each page is trimmed to what it holds. The same input always gives the same layout.
class AtlasPacker {
public:
    explicit AtlasPacker(int maxSize = 2048, int padding = 2);

    // Throws std::invalid_argument for a frame that cannot fit on a page.
    AtlasLayout Pack(const std::vector<std::pair<int, int>>& sizes) const;
    // Packs the images and draws each page.
    AtlasLayout Pack(const std::vector<const Canvas*>& images, std::vector<Canvas>* pages) const;

private:
    int m_maxSize;
    int m_padding;
};

// The file of a sheet's texture page as the game names it: the sheet name, the page number in
// two digits and ".png" ("X00.png", "X01.png").
std::string AtlasPageFileName(const std::string& sheetName, int page);

}  // namespace content
