/*
 * Fits the game's pixel space into the window. SetDesignResolution derives that space from the
 * current frame size, so the frame size must be set first; GetViewport then computes scale and
 * offsets afresh, and both point conversions use it.
 */
#include "engine/View.h"

#include <algorithm>
#include <cmath>

namespace engine {

View::View(Size frameSize) : m_frameSize(frameSize), m_winSize(frameSize) {}

void View::SetFrameSize(Size frameSize) {
    m_frameSize = frameSize;
    // Without a design resolution the game's space follows the window until it is fitted or
    // fixed.
    if (!m_policy && !m_fixed) m_winSize = frameSize;
}

void View::SetDesignResolution(Size design, ResolutionPolicy policy) {
    m_design = design;
    m_policy = policy;
    const float scaleX = m_frameSize.width / design.width;
    const float scaleY = m_frameSize.height / design.height;
    switch (policy) {
        case ResolutionPolicy::ShowAll:
            m_winSize = design;
            break;
        case ResolutionPolicy::FixedHeight:
            // A 1920x1080 window with a design height of 640 has scale 1.6875, so the width is
            // 1137.8, rounded up to 1138.
            m_winSize = {std::ceil(m_frameSize.width / scaleY), design.height};
            break;
        case ResolutionPolicy::FixedWidth:
            m_winSize = {design.width, std::ceil(m_frameSize.height / scaleX)};
            break;
    }
}

Viewport View::GetViewport() const {
    Viewport v;
    // An empty space gets the default scale of 1 instead of dividing by zero below.
    if (m_winSize.width <= 0 || m_winSize.height <= 0) return v;
    // The smaller ratio keeps the whole space visible: 480x320 in 1000x640 gets scale 2 and
    // offsetX 20.
    v.scale = std::min(m_frameSize.width / m_winSize.width, m_frameSize.height / m_winSize.height);
    v.offsetX = (m_frameSize.width - m_winSize.width * v.scale) / 2;
    v.offsetY = (m_frameSize.height - m_winSize.height * v.scale) / 2;
    return v;
}

Vec2 View::FrameToView(Vec2 framePoint) const {
    const Viewport v = GetViewport();
    return {(framePoint.x - v.offsetX) / v.scale, (framePoint.y - v.offsetY) / v.scale};
}

Vec2 View::ViewToFrame(Vec2 viewPoint) const {
    const Viewport v = GetViewport();
    return {v.offsetX + viewPoint.x * v.scale, v.offsetY + viewPoint.y * v.scale};
}

}  // namespace engine
