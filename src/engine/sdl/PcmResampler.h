#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// Sample encodings of interleaved PCM, in the host's byte order.
enum class PcmSampleFormat { U8, S8, S16, U16, S32, F32 };

// Changes the playback speed of decoded PCM by resampling: pitch 2 plays twice as fast (half the
// frames, an octave up), pitch 0.5 half as fast. The mixer has no pitch control of its own, so
// effects are resampled once and replayed at the device's rate.
class PcmResampler {
public:
    static size_t BytesPerSample(PcmSampleFormat format);

    // The number of frames the resampled sound has: the input's length divided by pitch,
    // rounded, at least one when there is any input.
    static size_t ResampledFrameCount(size_t inputFrames, double pitch);

    // Resamples interleaved frames of `channels` samples each by linear interpolation between
    // neighbouring input frames, channel by channel. A trailing partial frame is ignored.
    // Returns nothing when there is no whole frame, channels < 1 or pitch is not a positive
    // finite number.
    static std::vector<uint8_t> Resample(const uint8_t* data, size_t size, PcmSampleFormat format,
                                         int channels, double pitch);
};

}  // namespace engine
