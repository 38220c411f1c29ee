#pragma once

#include <vector>

namespace content {

// The loudness of a layer (or of a whole sound) over time, from 0 to 1: straight or curved
// segments between breakpoints. It is 0 before it starts only if its first point is; after its
// last point it keeps the last level, which recipes require to be 0 so every sound ends in
// silence.
class AmplitudeEnvelope {
public:
    struct Point {
        double time;   // seconds from the start, increasing
        double level;  // 0 … 1
        // The shape of the segment that ends at this point: 0 is a straight line; a positive
        // value changes fast first and settles slowly (the die-away of a struck thing: a fall
        // over d seconds with curve K goes like a time constant of about d / K); a negative
        // value the other way round.
        double curve;
    };

    // Silent and of no length.
    AmplitudeEnvelope() = default;
    explicit AmplitudeEnvelope(std::vector<Point> points);

    // The classic shape: a straight rise over attack to 1 (to sustain when there is no decay),
    // a fall over decay to the sustain level, the sustain level held for hold seconds, and a fall
    // to 0 over release; decay and release are shaped by curve. Zero-length parts are left out,
    // so without an attack the envelope starts at full level.
    static AmplitudeEnvelope Adsr(double attack, double decay, double sustain, double hold,
                                  double release, double curve);

    double At(double time) const;
    // The time of the last point.
    double GetLength() const;
    double GetMaxLevel() const;
    const std::vector<Point>& GetPoints() const { return m_points; }

private:
    std::vector<Point> m_points;
};

}  // namespace content
