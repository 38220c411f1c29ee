#pragma once

#include "base/SharedTypes.h"

class CXFrameInfo;

// The one object that knows the screen size, the size of the map being shown and where the
// camera looks. It converts map positions to drawing positions, touch positions back to map
// positions, and eases the camera towards a focus point, clamped to the map at the current
// scale. The scale s (screen pixels per map unit) is always passed in, never stored.
//
// Three coordinate spaces meet here: map units (y down, origin at the map's top-left), touch
// pixels (y down, origin at the screen's top-left) and drawing pixels (y up, origin at the
// screen's bottom-left). Every conversion to drawing pixels flips y at the end unless its name
// says NoUpDown.
//
// The conversions that take a frame use only its distance from origin to centre. Each one has a
// twin taking that distance as (dx, dy), with the frame argument replaced by the two offsets;
// the frame forms are one-line calls of those twins and live in CXUtilForHWFrame.cpp beside the
// frame geometry.
class CXUtilForHW {
public:
    // Reads the window's pixel size from the running engine; build it after screen fitting.
    CXUtilForHW();
    explicit CXUtilForHW(SIZE_WH screen);
    // m_pScrSize points into the object itself.
    CXUtilForHW(const CXUtilForHW&) = delete;
    CXUtilForHW& operator=(const CXUtilForHW&) = delete;

    // Camera and map.
    void SetMapSize(float w, float h);
    float GetMapWidth() const { return m_mapWidth; }
    float GetMapHeight() const { return m_mapHeight; }
    SIZE_WH* GetScrSizePixel() { return m_pScrSize; }
    const SIZE_WH* GetScrSizePixel() const { return m_pScrSize; }
    // Places the camera at once, clamped to the map; the "to" values and steps are left alone.
    void SetMapOriginInit(float x, float y, float s);
    void SetMapOriginInit(const POS_POINT* p, float s);
    // One camera step towards the focus (x, y); down then lifts origin y by that much.
    void SetMapOrigin(float x, float y, float down, float s);
    void SetMapOrigin(const POS_POINT* p, float down, float s);
    // Repeats the step towards the last focus, without the down term.
    void SetMapOrigin(float s);
    // A drag: moves the camera without clamping; the next SetMapOrigin clamps or eases back.
    void AddMapOrigin(float dx, float dy);
    void AllowMoveMap(bool follow) { m_follow = follow; }
    float GetMapOriginXTo() const { return m_originXTo; }
    float GetMapOriginYTo() const { return m_originYTo; }
    // Whether the camera is still on its way.
    bool IsScroll() const { return m_originX != m_originXTo || m_originY != m_originYTo; }
    // All edges inclusive.
    static bool isPointInRect(const POS_POINT* p, const POS_RECT* r);

    // Map to touch pixels: no y flip, and the scale is applied despite the name.
    void GetScreenPosNoScaleNoUpDown(POS_POINT* out, const POS_POINT* p, float s) const;

    // Map to drawing pixels for a sprite drawn from frame f (CXUtilForHWFrame.cpp).
    void GetScreenPos(POS_POINT* out, const POS_POINT* p, const CXFrameInfo* f, float s) const;
    // The same seen from an explicit camera centre (cx, cy).
    void GetScreenPos(POS_POINT* out, const POS_POINT* p, const CXFrameInfo* f, float s, float cx,
                      float cy) const;
    // dir < 0: the sprite is drawn mirrored, so the frame offset is mirrored too.
    void GetScreenPos(POS_POINT* out, POS_POINT p, const CXFrameInfo* f, int dir, float s) const;

    // Map to drawing pixels for a layer scrolled by the factor k (1: with the camera, 0: pinned
    // to the map centre, in between: parallax). f is not used and may be null.
    void GetScreenPosAdoptScroll(POS_POINT* out, const POS_POINT* p, const CXFrameInfo* f, float k,
                                 float s) const;
    void GetScreenPosAdoptZeroScroll(POS_POINT* out, const POS_POINT* p, const CXFrameInfo* f,
                                     float s) const;

    // Touch pixels to drawing pixels for HUD sprites drawn from frame f (CXUtilForHWFrame.cpp).
    void GetScreenPosWithScreenPos(POS_POINT* out, POS_POINT p, const CXFrameInfo* f,
                                   int dir) const;
    void GetScreenPosWithScreenPos(POS_POINT* out, POS_POINT p, const CXFrameInfo* f, int dir,
                                   float s) const;

    // The twins of the frame forms above, with the frame's origin-to-centre distance as (dx, dy).
    void GetScreenPosWithOffset(POS_POINT* out, const POS_POINT* p, float dx, float dy,
                                float s) const;
    void GetScreenPosWithOffset(POS_POINT* out, const POS_POINT* p, float dx, float dy, float s,
                                float cx, float cy) const;
    void GetScreenPosWithOffset(POS_POINT* out, POS_POINT p, float dx, float dy, int dir,
                                float s) const;
    void GetScreenPosWithScreenPosAndOffset(POS_POINT* out, POS_POINT p, float dx, float dy,
                                            int dir) const;
    void GetScreenPosWithScreenPosAndOffset(POS_POINT* out, POS_POINT p, float dx, float dy,
                                            int dir, float s) const;

    // Touch pixels to map units (no y flip: p must be in touch coordinates).
    POS_POINT GetMapPos(const POS_POINT* p, float s) const;
    POS_POINT GetMapPos(float x, float y, float s) const;

private:
    void ScrollOriginXLeft(float s);
    void ScrollOriginXRight(float s);
    float NextScrollStepY(float distance, float s);
    void ToDrawing(POS_POINT* out, float x, float y) const;

    SIZE_WH m_scrSize;
    SIZE_WH* m_pScrSize = nullptr;
    float m_halfScrWidth = 0;
    float m_halfScrHeight = 0;
    float m_mapWidth = 0;
    float m_mapHeight = 0;
    float m_halfMapWidth = 0;
    float m_halfMapHeight = 0;
    float m_targetX = 0;
    float m_targetY = 0;
    float m_originX = 0;
    float m_originXTo = 0;
    float m_originY = 0;
    float m_originYTo = 0;
    float m_scrollStepX = 0;  // signed: negative while moving towards smaller x
    float m_scrollStepY = 0;  // a magnitude, shared by both directions
    bool m_follow = true;
};
