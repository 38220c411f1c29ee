/*
 * Changes the speed of interleaved PCM audio by linear interpolation between neighbouring frames.
 * Resample works out the frame counts, then picks the ResampleAs instance for the sample format,
 * which loads samples as doubles, blends them and stores them in the same format. A pitch of 2
 * halves the length and 0.5 doubles it.
 */
#include "engine/sdl/PcmResampler.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

namespace engine {
namespace {

// Reads and writes one sample as a double in the sample type's own range (exact even for 32-bit
// integers), so interpolation works
// the same for every encoding; memcpy keeps unaligned buffers legal.
template <class T>
double Load(const uint8_t* p) {
    T value;
    std::memcpy(&value, p, sizeof(T));
    return static_cast<double>(value);
}

template <class T>
void Store(uint8_t* p, double value) {
    T out;
    // Floating-point samples are stored without clamping, so values beyond the nominal range
    // survive.
    if constexpr (std::is_floating_point_v<T>) {
        out = static_cast<T>(value);
    } else {
        const double lo = static_cast<double>(std::numeric_limits<T>::min());
        const double hi = static_cast<double>(std::numeric_limits<T>::max());
        // Rounding avoids the bias towards zero of a plain cast, and clamping comes before the
        // cast because converting an out-of-range double to an integer is undefined.
        out = static_cast<T>(std::clamp(std::round(value), lo, hi));
    }
    std::memcpy(p, &out, sizeof(T));
}

template <class T>
void ResampleAs(const uint8_t* in, size_t inFrames, uint8_t* out, size_t outFrames, int channels,
                double pitch) {
    const size_t frameBytes = sizeof(T) * static_cast<size_t>(channels);
    // Needs at least one input frame, or this would wrap around; Resample returns early when there
    // is none.
    const size_t last = inFrames - 1;
    for (size_t i = 0; i < outFrames; ++i) {
        // Computed from the index rather than summed step by step, so rounding errors do not build
        // up over a long sound.
        const double pos = static_cast<double>(i) * pitch;
        // Past the last frame both neighbours are that frame, so it is held: with 3 input frames
        // at pitch 0.5, output frame 5 lies at 2.5 and repeats frame 2.
        const size_t i0 = std::min(static_cast<size_t>(pos), last);
        const size_t i1 = std::min(i0 + 1, last);
        const double t = std::min(pos - static_cast<double>(i0), 1.0);
        const uint8_t* f0 = in + i0 * frameBytes;
        const uint8_t* f1 = in + i1 * frameBytes;
        uint8_t* dst = out + i * frameBytes;
        for (int c = 0; c < channels; ++c) {
            const size_t at = static_cast<size_t>(c) * sizeof(T);
            const double a = Load<T>(f0 + at);
            const double b = Load<T>(f1 + at);
            // Halfway between samples 100 and 200, t is 0.5 and the result is 150.
            Store<T>(dst + at, a + (b - a) * t);
        }
    }
}

}  // namespace

size_t PcmResampler::BytesPerSample(PcmSampleFormat format) {
    switch (format) {
        case PcmSampleFormat::U8:
        case PcmSampleFormat::S8:
            return 1;
        case PcmSampleFormat::S16:
        case PcmSampleFormat::U16:
            return 2;
        case PcmSampleFormat::S32:
        case PcmSampleFormat::F32:
            return 4;
    }
    return 0;
}

size_t PcmResampler::ResampledFrameCount(size_t inputFrames, double pitch) {
    // The finite check also stops NaN, which the comparison with zero would let through.
    if (inputFrames == 0 || !std::isfinite(pitch) || pitch <= 0) return 0;
    const double frames = std::round(static_cast<double>(inputFrames) / pitch);
    // Non-empty input yields at least one frame: 1 frame at pitch 4 rounds to 0 and is raised to
    // 1.
    return std::max<size_t>(1, static_cast<size_t>(frames));
}

std::vector<uint8_t> PcmResampler::Resample(const uint8_t* data, size_t size,
                                            PcmSampleFormat format, int channels, double pitch) {
    if (channels < 1 || !data) return {};
    const size_t frameBytes = BytesPerSample(format) * static_cast<size_t>(channels);
    // Integer division drops an incomplete trailing frame: 10 bytes of 16-bit stereo make 2 frames
    // of 4 bytes.
    const size_t inFrames = size / frameBytes;
    const size_t outFrames = ResampledFrameCount(inFrames, pitch);
    if (outFrames == 0) return {};
    std::vector<uint8_t> out(outFrames * frameBytes);
    switch (format) {
        case PcmSampleFormat::U8:
            ResampleAs<uint8_t>(data, inFrames, out.data(), outFrames, channels, pitch);
            break;
        case PcmSampleFormat::S8:
            ResampleAs<int8_t>(data, inFrames, out.data(), outFrames, channels, pitch);
            break;
        case PcmSampleFormat::S16:
            ResampleAs<int16_t>(data, inFrames, out.data(), outFrames, channels, pitch);
            break;
        case PcmSampleFormat::U16:
            ResampleAs<uint16_t>(data, inFrames, out.data(), outFrames, channels, pitch);
            break;
        case PcmSampleFormat::S32:
            ResampleAs<int32_t>(data, inFrames, out.data(), outFrames, channels, pitch);
            break;
        case PcmSampleFormat::F32:
            ResampleAs<float>(data, inFrames, out.data(), outFrames, channels, pitch);
            break;
    }
    return out;
}

}  // namespace engine
