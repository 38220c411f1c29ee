// The frame forms of the coordinate mapper: only the frame's origin-to-centre distance matters,
// so each hands it to its offset twin.
#include "app/CXUtilForHW.h"
#include "resource/CXFrameInfo.h"

// f must not be null, because its two distances are read before the twin is called; this holds for
// all five forms here.
void CXUtilForHW::GetScreenPos(POS_POINT* out, const POS_POINT* p, const CXFrameInfo* f,
                               float s) const {
    GetScreenPosWithOffset(out, p, f->GetDistOriginToCenterX(), f->GetDistOriginToCenterY(), s);
}

void CXUtilForHW::GetScreenPos(POS_POINT* out, const POS_POINT* p, const CXFrameInfo* f, float s,
                               float cx, float cy) const {
    GetScreenPosWithOffset(out, p, f->GetDistOriginToCenterX(), f->GetDistOriginToCenterY(), s, cx,
                           cy);
}

void CXUtilForHW::GetScreenPos(POS_POINT* out, POS_POINT p, const CXFrameInfo* f, int dir,
                               float s) const {
    // Passing p by value selects the twin that mirrors by dir. Keep dir ahead of s: one is an int
    // and the other a float, so swapped arguments would still compile through implicit conversion.
    GetScreenPosWithOffset(out, p, f->GetDistOriginToCenterX(), f->GetDistOriginToCenterY(), dir,
                           s);
}

void CXUtilForHW::GetScreenPosWithScreenPos(POS_POINT* out, POS_POINT p, const CXFrameInfo* f,
                                            int dir) const {
    // p is already in touch pixels, so the camera focus and map position have no part in this
    // call.
    GetScreenPosWithScreenPosAndOffset(out, p, f->GetDistOriginToCenterX(),
                                       f->GetDistOriginToCenterY(), dir);
}

void CXUtilForHW::GetScreenPosWithScreenPos(POS_POINT* out, POS_POINT p, const CXFrameInfo* f,
                                            int dir, float s) const {
    GetScreenPosWithScreenPosAndOffset(out, p, f->GetDistOriginToCenterX(),
                                       f->GetDistOriginToCenterY(), dir, s);
}
