/*
 * Evaluates a frequency curve at a point in time. The three factories each fill only the fields
 * that their kind reads, and At picks the formula from that kind.
 */
#include "content/sound/SoundCurve.h"

#include <algorithm>
#include <cmath>

namespace content {

SoundCurve SoundCurve::Constant(double value) {
    SoundCurve curve;
    curve.m_from = curve.m_to = value;
    return curve;
}

SoundCurve SoundCurve::Glide(double from, double to, double timeConstant) {
    SoundCurve curve;
    curve.m_kind = Kind::Glide;
    curve.m_from = from;
    curve.m_to = to;
    curve.m_timeConstant = timeConstant;
    return curve;
}

SoundCurve SoundCurve::Points(std::vector<Point> points) {
    SoundCurve curve;
    curve.m_kind = Kind::Points;
    curve.m_points = std::move(points);
    return curve;
}

double SoundCurve::At(double time) const {
    switch (m_kind) {
        case Kind::Constant:
            return m_from;
        case Kind::Glide:
            // From 200 towards 50 with a time constant of 0.1, At(0.1) is 50 + 150 * 0.368, about
            // 105. Negative times count as 0.
            return m_to + (m_from - m_to) * std::exp(-std::max(0.0, time) / m_timeConstant);
        case Kind::Points: {
            // Finds the first point strictly later than time, so the divisor below is above 0.
            const auto next = std::upper_bound(m_points.begin(), m_points.end(), time,
                                               [](double t, const Point& p) { return t < p.time; });
            if (next == m_points.begin()) return m_points.front().value;
            if (next == m_points.end()) return m_points.back().value;
            const Point& before = *(next - 1);
            const double x = (time - before.time) / (next->time - before.time);
            // Interpolates by ratio: halfway from 100 to 400 gives 200, not 250.
            return before.value * std::pow(next->value / before.value, x);
        }
    }
    return m_from;
}

}  // namespace content
