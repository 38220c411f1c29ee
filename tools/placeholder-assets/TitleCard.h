#pragma once

#include "placeholder-assets/Canvas.h"

namespace placeholder {

// The intro title card as the player sees it: 960 x 640, landscape. The packaged image is
// this picture turned a quarter turn anticlockwise, because the intro scene shows it turned
// a quarter turn clockwise.
Canvas DrawTitleCard();

}  // namespace placeholder
