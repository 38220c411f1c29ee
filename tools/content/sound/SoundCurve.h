#pragma once

#include <vector>

namespace content {

// A frequency over time, in Hz, for an oscillator's pitch or a filter's cutoff. Times count
// from the start of the layer (of each repetition of it). Frequencies move evenly in musical
// terms: between two points the same number of semitones pass every second.
class SoundCurve {
public:
    struct Point {
        double time;   // seconds
        double value;  // Hz, above 0
    };

    // 1 Hz throughout; recipes always set a curve, this only makes the class a plain value.
    SoundCurve() = default;

    static SoundCurve Constant(double value);
    // Starts at from and falls or rises towards to, covering 63 % of the way every timeConstant
    // seconds: the quick drop of a thump or a blip.
    static SoundCurve Glide(double from, double to, double timeConstant);
    // Holds the first value before the first point and the last value after the last one.
    // Points must be in increasing time and hold positive values.
    static SoundCurve Points(std::vector<Point> points);

    double At(double time) const;

private:
    enum class Kind { Constant, Glide, Points };

    Kind m_kind = Kind::Constant;
    double m_from = 1.0;
    double m_to = 1.0;
    double m_timeConstant = 1.0;
    std::vector<Point> m_points;
};

}  // namespace content
