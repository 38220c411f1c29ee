/*
 * Turns a list of breakpoints into a level for any moment. Adsr builds such a list by adding up
 * durations, while the constructor takes one ready made. At finds the two points around a time and
 * blends their levels through Shape, with the curve stored on the later point. The search is
 * binary, so the points must be in increasing order of time.
 */
#include "content/sound/AmplitudeEnvelope.h"

#include <algorithm>
#include <cmath>

namespace content {

namespace {

// Maps 0 … 1 onto 0 … 1 along an exponential whose steepness is curve, reaching both ends
// exactly, so a curved segment still lands on its breakpoint.
double Shape(double x, double curve) {
    // With curve 0 the formula below would be 0 / 0. Halfway through a segment, curve 5 gives
    // about 0.92 and curve -5 about 0.08.
    if (curve == 0.0) return x;
    return (1.0 - std::exp(-curve * x)) / (1.0 - std::exp(-curve));
}

}  // namespace

AmplitudeEnvelope::AmplitudeEnvelope(std::vector<Point> points) : m_points(std::move(points)) {}

AmplitudeEnvelope AmplitudeEnvelope::Adsr(double attack, double decay, double sustain, double hold,
                                          double release, double curve) {
    // Without a decay nothing would lead from 1 down to sustain, so the attack stops at sustain.
    // Adsr(0.1, 0.2, 0.5, 0, 0.3, 0) gives (0, 0), (0.1, 1), (0.3, 0.5) and (0.6, 0).
    const double top = decay > 0.0 ? 1.0 : sustain;
    std::vector<Point> points;
    double time = 0.0;
    if (attack > 0.0) {
        points.push_back({0.0, 0.0, 0.0});
        time += attack;
    }
    points.push_back({time, top, 0.0});
    if (decay > 0.0) {
        time += decay;
        points.push_back({time, sustain, curve});
    }
    if (hold > 0.0) {
        time += hold;
        points.push_back({time, sustain, 0.0});
    }
    if (release > 0.0) {
        time += release;
        points.push_back({time, 0.0, curve});
    }
    return AmplitudeEnvelope(std::move(points));
}

double AmplitudeEnvelope::At(double time) const {
    if (m_points.empty()) return 0.0;
    // Finds the first point strictly later than time, so a time exactly on a breakpoint yields
    // that point's level, and the division below has a span above 0.
    const auto next = std::upper_bound(m_points.begin(), m_points.end(), time,
                                       [](double t, const Point& p) { return t < p.time; });
    if (next == m_points.begin()) return m_points.front().level;
    if (next == m_points.end()) return m_points.back().level;
    const Point& before = *(next - 1);
    const double x = (time - before.time) / (next->time - before.time);
    return before.level + (next->level - before.level) * Shape(x, next->curve);
}

double AmplitudeEnvelope::GetLength() const {
    return m_points.empty() ? 0.0 : m_points.back().time;
}

double AmplitudeEnvelope::GetMaxLevel() const {
    double level = 0.0;
    for (const Point& p : m_points)
        level = std::max(level, p.level);
    return level;
}

}  // namespace content
