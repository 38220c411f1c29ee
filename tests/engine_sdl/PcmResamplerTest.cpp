/*
 * Checks the resampler that shifts a sound's pitch by changing its length, through two static
 * calls: one predicts the output's frame count, the other returns the resampled bytes. The tests
 * build typed samples, flatten them to raw bytes, resample, and compare the result as typed
 * samples or by size. Expected values follow linear interpolation, with output frame i read at
 * input position i × pitch. No audio device is involved and the tests share no mutable state.
 */
#include "engine/sdl/PcmResampler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace engine {
namespace {

template <class T>
std::vector<uint8_t> Bytes(const std::vector<T>& samples) {
    std::vector<uint8_t> bytes(samples.size() * sizeof(T));
    std::memcpy(bytes.data(), samples.data(), bytes.size());
    return bytes;
}

template <class T>
std::vector<T> Samples(const std::vector<uint8_t>& bytes) {
    // The division drops bytes that do not fill a whole T, so a stray tail is invisible here and
    // has to be checked on the byte vector's size.
    std::vector<T> samples(bytes.size() / sizeof(T));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(T));
    return samples;
}

struct LengthCase {
    size_t frames;
    double pitch;
    size_t expected;
};
const LengthCase kLengthCases[] = {
    {100, 1.0, 100},
    {100, 2.0, 50},
    {100, 0.5, 200},
    {100, 0.76, 132},  // 131.6 rounds up
    {3, 2.0, 2},       // 1.5 rounds away from zero
    {1, 8.0, 1},       // any sound keeps at least one frame
    {0, 1.0, 0},
    {100, 0.0, 0},
    {100, -1.0, 0},
    {100, std::numeric_limits<double>::quiet_NaN(), 0},
    {100, std::numeric_limits<double>::infinity(), 0},
};

TEST(PcmResampler, LengthIsInputOverPitch) {
    for (const LengthCase& c : kLengthCases) {
        SCOPED_TRACE(testing::Message() << c.frames << " frames at pitch " << c.pitch);
        EXPECT_EQ(PcmResampler::ResampledFrameCount(c.frames, c.pitch), c.expected);
        // Silent 16-bit stereo takes 4 bytes a frame: 100 frames are 400 bytes, and pitch 0.76
        // must return 132 × 4 = 528.
        const std::vector<uint8_t> in(c.frames * 2 * sizeof(int16_t));
        const std::vector<uint8_t> out =
            PcmResampler::Resample(in.data(), in.size(), PcmSampleFormat::S16, 2, c.pitch);
        EXPECT_EQ(out.size(), c.expected * 2 * sizeof(int16_t));
    }
}

struct InterpolationCase {
    double pitch;
    std::vector<int16_t> expected;
};

TEST(PcmResampler, InterpolatesLinearlyAndHoldsTheLastFrame) {
    const std::vector<int16_t> ramp = {0, 100, 200, 300};
    const InterpolationCase cases[] = {
        {0.5, {0, 50, 100, 150, 200, 250, 300, 300}},
        {2.0, {0, 200}},
        {1.5, {0, 150, 300}},
        {1.0, {0, 100, 200, 300}},
    };
    const std::vector<uint8_t> in = Bytes(ramp);
    for (const InterpolationCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "pitch " << c.pitch);
        // Pitch 1.5 reads positions 0, 1.5 and 3, giving 0, 150 and 300. Pitch 0.5 ends at
        // position 3.5, past the final frame, so 300 is repeated.
        EXPECT_EQ(Samples<int16_t>(PcmResampler::Resample(in.data(), in.size(),
                                                          PcmSampleFormat::S16, 1, c.pitch)),
                  c.expected);
    }
}

TEST(PcmResampler, KeepsInterleavedChannelsApart) {
    // Left rises, right falls; a frame-size or stride mistake mixes them.
    const std::vector<int16_t> stereo = {0, -1000, 1000, -3000};
    const std::vector<uint8_t> in = Bytes(stereo);
    EXPECT_EQ(Samples<int16_t>(
                  PcmResampler::Resample(in.data(), in.size(), PcmSampleFormat::S16, 2, 0.5)),
              (std::vector<int16_t>{0, -1000, 500, -2000, 1000, -3000, 1000, -3000}));

    // Three float channels: any channel count, and the float path.
    const std::vector<float> three = {0.0f, 1.0f, -1.0f, 0.5f, 0.0f, 1.0f};
    const std::vector<uint8_t> inF = Bytes(three);
    EXPECT_EQ(Samples<float>(
                  PcmResampler::Resample(inF.data(), inF.size(), PcmSampleFormat::F32, 3, 0.5)),
              (std::vector<float>{0.0f, 1.0f, -1.0f, 0.25f, 0.5f, 0.0f, 0.5f, 0.0f, 1.0f, 0.5f,
                                  0.0f, 1.0f}));
}

TEST(PcmResampler, UnsignedSamplesInterpolateAroundTheirOwnMidpoint) {
    const std::vector<uint8_t> in = {0, 255};
    // Halfway between 0 and 255 is 127.5, expected as 128. Read as signed bytes, the same input
    // would run from 0 to -1.
    EXPECT_EQ(PcmResampler::Resample(in.data(), in.size(), PcmSampleFormat::U8, 1, 0.5),
              (std::vector<uint8_t>{0, 128, 255, 255}));
}

TEST(PcmResampler, IgnoresATrailingPartialFrame) {
    std::vector<uint8_t> in = Bytes(std::vector<int16_t>{10, 20, 30, 40});
    in.push_back(0x7f);  // half of a sample
    const std::vector<uint8_t> out =
        PcmResampler::Resample(in.data(), in.size(), PcmSampleFormat::S16, 2, 1.0);
    EXPECT_EQ(Samples<int16_t>(out), (std::vector<int16_t>{10, 20, 30, 40}));
    // Three bytes are less than one 4-byte stereo frame, so nothing comes out.
    EXPECT_TRUE(PcmResampler::Resample(in.data(), 3, PcmSampleFormat::S16, 2, 1.0).empty());
    // Zero channels would make the frame size zero, so this has to return empty before dividing by
    // it.
    EXPECT_TRUE(PcmResampler::Resample(in.data(), in.size(), PcmSampleFormat::S16, 0, 1.0).empty());
}

}  // namespace
}  // namespace engine
