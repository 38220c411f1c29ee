/*
 * Feeds a loader each proper prefix of a file's bytes and checks how it fails.
 */
#include "support/TruncationSweep.h"

#include <gtest/gtest.h>

#include <cstddef>

#include "support/LogCapture.h"

namespace testing_support {

void ExpectEveryTruncationFails(const std::string& file, const std::vector<uint8_t>& bytes,
                                const std::function<bool(const std::vector<uint8_t>& cut)>& load) {
    // With no bytes the loop would not run and the test would pass unproved.
    ASSERT_FALSE(bytes.empty()) << file << ": nothing to cut";
    for (size_t size = 0; size < bytes.size(); ++size) {
        SCOPED_TRACE(file + " cut to " + std::to_string(size) + " of " +
                     std::to_string(bytes.size()) + " bytes");
        const std::vector<uint8_t> cut(bytes.begin(),
                                       bytes.begin() + static_cast<std::ptrdiff_t>(size));
        // A new capture per cut, so the line count covers this load alone.
        LogCapture log;
        EXPECT_FALSE(load(cut));
        ASSERT_EQ(log.Lines().size(), 1u);
        // rfind from position 0 is a prefix test.
        EXPECT_EQ(log.Lines()[0].rfind(file + ": offset ", 0), 0u) << log.Lines()[0];
    }
}

}  // namespace testing_support
