#pragma once

#include <optional>

#include "engine/Types.h"

namespace engine {

enum class ResolutionPolicy {
    ShowAll,      // the whole design area is visible, aspect kept, letter-boxed
    FixedHeight,  // the design height fills the window; the width follows the window's aspect
    FixedWidth,   // the design width fills the window; the height follows the window's aspect
};

// Where the game's pixel space lies in the window: game point p maps to window pixel
// (offset + p * scale) with both spaces measured from the top-left, y downward.
struct Viewport {
    float scale = 1;
    float offsetX = 0;
    float offsetY = 0;
};

// The window's screen fitting. The game's pixel space ("win size") is fixed when the design
// resolution is set (or, without one, is the window's size at that moment); later resizes of
// the window scale and letter-box that space without changing it, so game code can read the
// size once.
class View {
public:
    explicit View(Size frameSize);

    // The window's size in physical pixels; changes on resize.
    Size GetFrameSize() const { return m_frameSize; }
    void SetFrameSize(Size frameSize);

    void SetDesignResolution(Size design, ResolutionPolicy policy);
    std::optional<ResolutionPolicy> GetPolicy() const { return m_policy; }
    Size GetDesignResolution() const { return m_design; }

    // The game's pixel space after fitting.
    Size GetWinSize() const { return m_winSize; }
    // Keeps the game's space at its present size for good, fitted or not: the platform calls it
    // once the game has launched and read it, so later resizes only scale and letter-box it.
    void FixWinSize() { m_fixed = true; }

    Viewport GetViewport() const;
    // Window pixels (top-left origin, y down) to game view pixels (top-left origin, y down).
    Vec2 FrameToView(Vec2 framePoint) const;
    Vec2 ViewToFrame(Vec2 viewPoint) const;

    // Whether the engine should draw its frame statistics; off after the game's fitting.
    void SetDisplayStats(bool on) { m_displayStats = on; }
    bool IsDisplayStats() const { return m_displayStats; }

private:
    Size m_frameSize;
    Size m_design;
    Size m_winSize;
    std::optional<ResolutionPolicy> m_policy;
    bool m_fixed = false;
    bool m_displayStats = false;
};

}  // namespace engine
