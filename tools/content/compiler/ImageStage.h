#pragma once

namespace content {

class CompileContext;

// Compiles every content/images/NAME.json into the picture NAME.png (the intro image
// "Default~iphone.png"): a background, then layers painted in order over it — vector shapes,
// frames of the sheets compiled before, and figures posed and painted at any size — written
// opaque, and turned a quarter when the game shows the picture turned.
void CompileImages(CompileContext& context);

}  // namespace content
