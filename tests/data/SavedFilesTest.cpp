/*
 * Checks the byte layouts of the three save files (options, stage clears and map records) entirely
 * in memory. Each test fills a description, turns it into bytes with the Write function, wraps the
 * bytes in a ByteReader and compares what the matching Parse function fills in. Bad input is
 * covered by counts outside the layout and by files cut at each possible length. Those tests
 * create a LogCapture anew for each pass, so the number of logged lines is counted from zero.
 */
#include "format/SavedFiles.h"

#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "format/ByteReader.h"
#include "support/LogCapture.h"

namespace {

using testing_support::LogCapture;
using Bytes = std::vector<uint8_t>;

// Copies the first length bytes, so a reader over the copy meets the end of its data exactly at
// the cut. The length must not exceed bytes.size().
Bytes Prefix(const Bytes& bytes, size_t length) {
    return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
}

// No value is zero and no two share a bit pattern. A swapped pair therefore shows up, and in the
// prefix test a zero can only mean that the field was not read.
OptionFileDesc MakeOptions() {
    OptionFileDesc d;
    d.soundOn = 7;
    d.volume = 0.25f;
    d.volumeCopy = 0.75f;
    d.backgroundShown = 1;
    d.viewScale = 1.5f;
    d.attackButtonScale = 0.3f;
    d.leftButtonX = 11;
    d.leftButtonY = 12;
    d.rightButtonX = 13;
    d.rightButtonY = 14;
    d.buttonsFollowTouch = 2;
    return d;
}

// The fields of the options in file order, each with its offset, as int32 bit patterns.
std::vector<std::pair<size_t, uint32_t>> OptionFields(const OptionFileDesc& d) {
    const auto f = [](float v) { return std::bit_cast<uint32_t>(v); };
    const auto i = [](int32_t v) { return static_cast<uint32_t>(v); };
    // Offsets 0, 8, 28 to 39 and everything from 64 on have no row here. A new field needs its own
    // row, or neither the round trip nor the prefix test will notice it.
    return {{4, i(d.soundOn)},
            {12, f(d.volume)},
            {16, f(d.volumeCopy)},
            {20, i(d.backgroundShown)},
            {24, f(d.viewScale)},
            {40, f(d.attackButtonScale)},
            {44, f(d.leftButtonX)},
            {48, f(d.leftButtonY)},
            {52, f(d.rightButtonX)},
            {56, f(d.rightButtonY)},
            {60, i(d.buttonsFollowTouch)}};
}

TEST(SavedFiles, OptionsRoundTripAtTheirOffsets) {
    const OptionFileDesc d = MakeOptions();
    const Bytes bytes = WriteOptionFile(d);
    ASSERT_EQ(bytes.size(), kOptionFileSize);
    for (const auto& [offset, bits] : OptionFields(d)) {
        // The value is put together by hand, lowest byte first, so a mistake shared by writer and
        // reader would still show. The top byte is widened to unsigned before its shift, because a
        // uint8_t promotes to int and a shift by 24 could reach the sign bit.
        const uint32_t stored = static_cast<uint32_t>(bytes[offset]) | bytes[offset + 1] << 8 |
                                bytes[offset + 2] << 16 |
                                static_cast<uint32_t>(bytes[offset + 3]) << 24;
        EXPECT_EQ(stored, bits) << "offset " << offset;
    }
    ByteReader r(bytes, "FS.fop");
    OptionFileDesc back;
    ASSERT_TRUE(ParseOptionFile(r, &back));
    EXPECT_EQ(OptionFields(back), OptionFields(d));
}

TEST(SavedFiles, StageClearAndMapRecordsRoundTrip) {
    const StageClearFileDesc stages{3, {95, 120, 7}};
    const Bytes stageBytes = WriteStageClearFile(stages);
    // A 4 byte count and three 4 byte times make 16; the file grows with the count and is not
    // padded to the full number of stages.
    EXPECT_EQ(stageBytes.size(), 16u);
    ByteReader sr(stageBytes, "stgClr.fss");
    // Starts with stale contents, so the parse has to replace both the count and the times instead
    // of adding to them.
    StageClearFileDesc stagesBack{9, {1}};
    ASSERT_TRUE(ParseStageClearFile(sr, &stagesBack));
    EXPECT_EQ(stagesBack.reachedCount, 3);
    EXPECT_EQ(stagesBack.clearTimes, stages.clearTimes);

    MapRecordFileDesc records;
    records.recordCount = kMapRecordCount;
    // The play types run 3, 4, 5, 3, 4, and the first value is -1, so a negative number makes the
    // trip as well.
    for (int32_t i = 0; i < kMapRecordCount; ++i)
        records.records.push_back({i, 3 + i % 3, 1000 * i - 1});
    const Bytes recordBytes = WriteMapRecordFile(records);
    ASSERT_EQ(recordBytes.size(), kMapRecordFileSize);
    // The mark is the double 1.02, little-endian.
    EXPECT_EQ(Bytes(recordBytes.begin() + 4, recordBytes.begin() + 12),
              (Bytes{0x52, 0xB8, 0x1E, 0x85, 0xEB, 0x51, 0xF0, 0x3F}));
    ByteReader rr(recordBytes, "mRcd.fms");
    MapRecordFileDesc back;
    ASSERT_TRUE(ParseMapRecordFile(rr, &back));
    EXPECT_EQ(back.recordCount, kMapRecordCount);
    EXPECT_EQ(back.formatMark, kMapRecordFormatMark);
    EXPECT_EQ(back.recordSize, kMapRecordSize);
    ASSERT_EQ(back.records.size(), records.records.size());
    for (size_t i = 0; i < back.records.size(); ++i) {
        EXPECT_EQ(back.records[i].mapIndex, records.records[i].mapIndex);
        EXPECT_EQ(back.records[i].playType, records.records[i].playType);
        EXPECT_EQ(back.records[i].recordValue, records.records[i].recordValue);
    }
}

// Neither the mark nor the record size is checked: a file written with other values still reads
// its records as 12 bytes each.
TEST(SavedFiles, MapRecordMarkAndSizeAreNotChecked) {
    MapRecordFileDesc d;
    d.recordCount = 1;
    d.formatMark = -7.5;
    d.recordSize = 40;
    d.records = {{0, 4, 12345}};
    const Bytes bytes = WriteMapRecordFile(d);
    ByteReader r(bytes, "mRcd.fms");
    MapRecordFileDesc back;
    ASSERT_TRUE(ParseMapRecordFile(r, &back));
    ASSERT_EQ(back.records.size(), 1u);
    EXPECT_EQ(back.records[0].recordValue, 12345);
}

// Counts beyond the layout are clamped, logged once, and never size an allocation.
TEST(SavedFiles, CountsOutsideTheLayoutAreClamped) {
    struct Case {
        int32_t stored;
        int32_t stages;
        int32_t records;
    };
    // 19 is the first count past the 18 stages, and the int32 extremes would expose a size
    // computed from the raw count. Negative counts become 0, and the parse still succeeds in each
    // case.
    const Case kCases[] = {
        {19, 18, 5},
        {INT32_MAX, 18, 5},
        {-1, 0, 0},
        {INT32_MIN, 0, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.stored);
        LogCapture log;
        // Both vectors hold more than the layout allows, 20 times against 18 and 7 records against
        // 5, so it is the clamp and not the end of the data that stops the reader.
        StageClearFileDesc stages{c.stored, std::vector<int32_t>(20, 33)};
        const Bytes stageBytes = WriteStageClearFile(stages);
        ByteReader sr(stageBytes, "stgClr.fss");
        StageClearFileDesc stagesBack;
        EXPECT_TRUE(ParseStageClearFile(sr, &stagesBack));
        EXPECT_EQ(stagesBack.reachedCount, c.stages);
        EXPECT_EQ(stagesBack.clearTimes, std::vector<int32_t>(static_cast<size_t>(c.stages), 33));

        MapRecordFileDesc records;
        records.recordCount = c.stored;
        records.records.assign(7, {1, 3, 50});
        const Bytes recordBytes = WriteMapRecordFile(records);
        ByteReader rr(recordBytes, "mRcd.fms");
        MapRecordFileDesc back;
        EXPECT_TRUE(ParseMapRecordFile(rr, &back));
        EXPECT_EQ(back.recordCount, c.records);
        EXPECT_EQ(back.records.size(), static_cast<size_t>(c.records));

        ASSERT_EQ(log.Lines().size(), 2u);
        // With a start position of 0, rfind can match only at the front of the line, so this
        // checks how the line begins.
        EXPECT_EQ(log.Lines()[0].rfind(
                      "stgClr.fss: offset 0: stage count " + std::to_string(c.stored), 0),
                  0u)
            << log.Lines()[0];
        EXPECT_EQ(log.Lines()[1].rfind("mRcd.fms: offset 0: record count", 0), 0u)
            << log.Lines()[1];
    }
}

// Every prefix of each file fails cleanly with one line, and yields exactly the values that lie
// wholly inside it.
TEST(SavedFiles, EveryPrefixYieldsWhatItHolds) {
    const OptionFileDesc options = MakeOptions();
    const Bytes optionBytes = WriteOptionFile(options);
    // The loop stops one byte short of the whole file. Lengths 64 to 123 hold every listed field
    // and must still fail, so the bytes behind the last field are a required part of the file.
    for (size_t length = 0; length < optionBytes.size(); ++length) {
        SCOPED_TRACE("FS.fop length " + std::to_string(length));
        LogCapture log;
        const Bytes prefix = Prefix(optionBytes, length);
        ByteReader r(prefix, "FS.fop");
        OptionFileDesc d;  // all zeros: what the prefix lacks stays zero
        EXPECT_FALSE(ParseOptionFile(r, &d));
        const auto read = OptionFields(d);
        const auto full = OptionFields(options);
        for (size_t k = 0; k < full.size(); ++k) {
            const size_t offset = full[k].first;
            // A field counts only when all four of its bytes fit. With length 14 the field at 4
            // ends at 8 and is read, while the one at 12 would end at 16 and stays zero.
            EXPECT_EQ(read[k].second, offset + 4 <= length ? full[k].second : 0u)
                << "field at " << offset;
        }
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].rfind("FS.fop: offset ", 0), 0u);
        EXPECT_NE(log.Lines()[0].find(std::to_string(length) + " of 124 bytes"), std::string::npos);
    }

    const StageClearFileDesc stages{4, {10, 20, 30, 40}};
    const Bytes stageBytes = WriteStageClearFile(stages);
    for (size_t length = 0; length < stageBytes.size(); ++length) {
        SCOPED_TRACE("stgClr.fss length " + std::to_string(length));
        LogCapture log;
        const Bytes prefix = Prefix(stageBytes, length);
        ByteReader r(prefix, "stgClr.fss");
        StageClearFileDesc d;
        EXPECT_FALSE(ParseStageClearFile(r, &d));
        // The count is kept as stored even when times behind it are missing, so after a failed
        // parse reachedCount can be larger than clearTimes.size().
        EXPECT_EQ(d.reachedCount, length >= 4 ? 4 : 0);
        // Length 11 holds (11 - 4) / 4 = 1 whole time. Below 4 the unsigned subtraction would
        // wrap, hence the condition.
        const size_t held = length >= 4 ? (length - 4) / 4 : 0;
        const auto heldEnd = stages.clearTimes.begin() + static_cast<std::ptrdiff_t>(held);
        EXPECT_EQ(d.clearTimes, std::vector<int32_t>(stages.clearTimes.begin(), heldEnd));
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].rfind("stgClr.fss: offset ", 0), 0u);
    }

    MapRecordFileDesc records;
    records.recordCount = kMapRecordCount;
    for (int32_t i = 0; i < kMapRecordCount; ++i)
        records.records.push_back({10 + i, 3 + i % 3, 500 + i});
    const Bytes recordBytes = WriteMapRecordFile(records);
    for (size_t length = 0; length < recordBytes.size(); ++length) {
        SCOPED_TRACE("mRcd.fms length " + std::to_string(length));
        LogCapture log;
        const Bytes prefix = Prefix(recordBytes, length);
        ByteReader r(prefix, "mRcd.fms");
        MapRecordFileDesc d;
        EXPECT_FALSE(ParseMapRecordFile(r, &d));
        // Records whose map index the prefix holds; the last may be cut short after it.
        const size_t reached = length >= 20 ? (length - 20) / 12 + 1 : 0;
        // A record appears as soon as its map index is whole: lengths 20 and 31 give one record,
        // 32 gives two, and anything below 20 gives none.
        ASSERT_EQ(d.records.size(), reached);
        for (size_t k = 0; k < reached; ++k) {
            const size_t at = 16 + 12 * k;
            const MapRecordFileRecord& got = d.records[k];
            const MapRecordFileRecord& full = records.records[k];
            // Inside a cut record each value is judged by itself. At length 26, record 0 starts at
            // 16 and has its map index and play type, but its value would end at 28 and so stays
            // -1.
            EXPECT_EQ(got.mapIndex, at + 4 <= length ? full.mapIndex : static_cast<int32_t>(k));
            EXPECT_EQ(got.playType, at + 8 <= length ? full.playType : -1);
            EXPECT_EQ(got.recordValue, at + 12 <= length ? full.recordValue : -1);
        }
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].rfind("mRcd.fms: offset ", 0), 0u);
    }
}

}  // namespace
