/*
 * Exercises the block decompressors for NRV2B, LZO1X and the legacy arithmetic coder against
 * blocks made by the matching compressors. It covers exact round trips, cut or spoiled input,
 * wrong declared sizes and random junk. Marker bytes or an unreadable page catch any write past
 * the output or read past the input. It also checks that decompressBlock can pick its method from
 * the published game format version, and tests the arithmetic encoder's own limits.
 */
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "authoring/arithmetic_encoder.h"
#include "authoring/packed_block_writer.h"
#include "data/decompress.h"
#include "data/stream.h"

namespace tessary {
namespace {

// Index i reads character (i * 7 + i / 13) modulo the sentence length, giving a repetitive,
// text-like sample.
std::vector<uint8_t> textSample(size_t size) {
    static const std::string words = "the actor moves along its path while the view scrolls; ";
    std::vector<uint8_t> out(size);
    for (size_t i = 0; i < size; ++i) out[i] = uint8_t(words[(i * 7 + i / 13) % words.size()]);
    return out;
}

// Seeded, so every run sees the same bytes; each byte is the low 8 bits of one generator output.
std::vector<uint8_t> randomSample(size_t size, uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<uint8_t> out(size);
    for (auto &b : out) b = uint8_t(rng());
    return out;
}

struct Sample {
    const char *label;
    std::vector<uint8_t> bytes;
};

// Tiny and degenerate inputs beside a larger text and a random sample, each of which every method
// must round-trip.
std::vector<Sample> samples() {
    return {
        {"one byte", {0x41}},
        {"one zero byte", {0x00}},
        {"lone 0x80", {0x80}},
        {"trailing zeros", {0x12, 0x00, 0x00, 0x00}},
        {"0x80 after zero", {0x00, 0x80}},
        {"all ones", std::vector<uint8_t>(300, 0xFF)},
        {"all zeros", std::vector<uint8_t>(4096, 0x00)},
        {"text", textSample(5000)},
        {"random", randomSample(3000, 7)},
    };
}

// Runs the round trip once per method listed in the instantiation below.
class BlockRoundTrip : public ::testing::TestWithParam<DecompressMethod> {};

TEST_P(BlockRoundTrip, EverySampleComesBackExactly) {
    for (const Sample &sample : samples()) {
        SCOPED_TRACE(sample.label);
        std::vector<uint8_t> packed;
        ASSERT_TRUE(compressBlock(GetParam(), sample.bytes, packed));
        // The output is 16 bytes longer than the raw size and pre-filled with 0xCD, so any write
        // past the raw size shows up below.
        std::vector<uint8_t> out(sample.bytes.size() + 16, 0xCD);
        ASSERT_TRUE(decompressBlockWith(GetParam(), packed.data(), uint32_t(packed.size()), out.data(),
                                        uint32_t(sample.bytes.size())));
        EXPECT_TRUE(std::equal(sample.bytes.begin(), sample.bytes.end(), out.begin()));
        // Nothing is written past the raw size.
        for (size_t i = sample.bytes.size(); i < out.size(); ++i) ASSERT_EQ(out[i], 0xCD);
    }
}

INSTANTIATE_TEST_SUITE_P(Methods, BlockRoundTrip,
                         ::testing::Values(DecompressMethod::Nrv2b, DecompressMethod::Lzo1x,
                                           DecompressMethod::LegacyArithmetic));

TEST(Decompress, TruncatedBlocksFail) {
    // The library methods notice a cut stream; the arithmetic method has no such check and is
    // covered by the garbage test below.
    std::vector<uint8_t> raw = textSample(2000);
    for (DecompressMethod method : {DecompressMethod::Nrv2b, DecompressMethod::Lzo1x}) {
        std::vector<uint8_t> packed;
        ASSERT_TRUE(compressBlock(method, raw, packed));
        // Keeps none, one byte, half, and all but the last byte of the stream; each cut must fail.
        for (size_t keep : {size_t(0), size_t(1), packed.size() / 2, packed.size() - 1}) {
            std::vector<uint8_t> cut(packed.begin(), packed.begin() + ptrdiff_t(keep));
            std::vector<uint8_t> out(raw.size());
            EXPECT_FALSE(
                decompressBlockWith(method, cut.data(), uint32_t(cut.size()), out.data(), uint32_t(raw.size())))
                << "kept " << keep;
        }
    }
}

// Bytes placed so that the first byte after them is an inaccessible page: any read past the end faults.
class GuardedBytes {
public:
    explicit GuardedBytes(const std::vector<uint8_t> &bytes) {
        page_ = size_t(sysconf(_SC_PAGESIZE));
        // Rounds the byte count up to whole pages and adds one guard page: with 4096-byte pages,
        // 5000 bytes take 2 pages plus the guard, 12288 in all.
        length_ = ((bytes.size() + page_ - 1) / page_ + 1) * page_;
        base_ =
            static_cast<uint8_t *>(mmap(nullptr, length_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        mprotect(base_ + length_ - page_, page_, PROT_NONE);
        // The bytes end exactly where the guard begins; in the example they start at 12288 - 4096
        // - 5000 = 3192, and an empty source points straight at the guard.
        data_ = base_ + length_ - page_ - bytes.size();
        if (!bytes.empty()) std::memcpy(data_, bytes.data(), bytes.size());
    }
    ~GuardedBytes() { munmap(base_, length_); }
    const uint8_t *data() const { return data_; }

private:
    uint8_t *base_;
    uint8_t *data_;
    size_t page_, length_;
};

TEST(Decompress, NeverReadsPastTheEndOfTheSource) {
    std::vector<uint8_t> raw = textSample(1500);
    for (DecompressMethod method :
         {DecompressMethod::Nrv2b, DecompressMethod::Lzo1x, DecompressMethod::LegacyArithmetic}) {
        std::vector<uint8_t> packed;
        ASSERT_TRUE(compressBlock(method, raw, packed));
        // Tries every prefix of the stream. Only the whole stream must decode to the raw bytes;
        // shorter ones may fail in any way except by reading into the guard page, which would
        // crash the test.
        for (size_t keep = 0; keep <= packed.size(); ++keep) {
            std::vector<uint8_t> cut(packed.begin(), packed.begin() + ptrdiff_t(keep));
            GuardedBytes source(cut);
            std::vector<uint8_t> out(raw.size());
            bool ok = decompressBlockWith(method, source.data(), uint32_t(keep), out.data(), uint32_t(out.size()));
            if (keep == packed.size()) {
                EXPECT_TRUE(ok);
                EXPECT_EQ(out, raw);
            }
        }
    }
}

TEST(Decompress, BlocksThatExpandShortOrLongFail) {
    std::vector<uint8_t> raw = textSample(1000);
    for (DecompressMethod method : {DecompressMethod::Nrv2b, DecompressMethod::Lzo1x}) {
        std::vector<uint8_t> packed;
        ASSERT_TRUE(compressBlock(method, raw, packed));
        // Told a larger size: the data runs out early.
        std::vector<uint8_t> big(raw.size() + 100);
        EXPECT_FALSE(
            decompressBlockWith(method, packed.data(), uint32_t(packed.size()), big.data(), uint32_t(big.size())));
        // Told a smaller size: the output would overrun, and must not.
        std::vector<uint8_t> small(raw.size() - 100 + 64, 0xEE);
        EXPECT_FALSE(decompressBlockWith(method, packed.data(), uint32_t(packed.size()), small.data(),
                                         uint32_t(raw.size() - 100)));
        // The 64 bytes after the smaller declared size keep their 0xEE fill.
        for (size_t i = raw.size() - 100; i < small.size(); ++i) ASSERT_EQ(small[i], 0xEE);
    }
}

TEST(Decompress, GarbageNeverOverrunsTheDestination) {
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        std::vector<uint8_t> junk = randomSample(200 + seed, seed);
        for (DecompressMethod method :
             {DecompressMethod::Nrv2b, DecompressMethod::Lzo1x, DecompressMethod::LegacyArithmetic}) {
            std::vector<uint8_t> out(512 + 32, 0xAB);
            // The result is ignored: junk may decode or fail, but the 32 marker bytes past the
            // 512-byte limit must survive.
            decompressBlockWith(method, junk.data(), uint32_t(junk.size()), out.data(), 512);
            for (size_t i = 512; i < out.size(); ++i) ASSERT_EQ(out[i], 0xAB);
        }
    }
}

TEST(Decompress, FormatRuleFollowsTheGameVersion) {
    // At the tested versions, 18 and below use the arithmetic coder, 19 uses LZO1X, and 20 upward
    // use NRV2B.
    EXPECT_EQ(decompressMethodForVersion(0), DecompressMethod::LegacyArithmetic);
    EXPECT_EQ(decompressMethodForVersion(18), DecompressMethod::LegacyArithmetic);
    EXPECT_EQ(decompressMethodForVersion(19), DecompressMethod::Lzo1x);
    EXPECT_EQ(decompressMethodForVersion(20), DecompressMethod::Nrv2b);
    EXPECT_EQ(decompressMethodForVersion(29), DecompressMethod::Nrv2b);

    std::vector<uint8_t> raw = textSample(800);
    // decompressBlock reads the process-wide format version, so the test sets it per case and puts
    // the old value back at the end.
    int saved = storedStringState().gameFormatVersion;
    for (auto [version, method] : {std::pair{12, DecompressMethod::LegacyArithmetic},
                                   std::pair{19, DecompressMethod::Lzo1x}, std::pair{25, DecompressMethod::Nrv2b}}) {
        SCOPED_TRACE(version);
        storedStringState().gameFormatVersion = version;
        std::vector<uint8_t> packed, out(raw.size());
        ASSERT_TRUE(compressBlock(method, raw, packed));
        // The last argument true makes decompressBlock choose the method from the version set
        // above.
        EXPECT_TRUE(decompressBlock(packed.data(), uint32_t(packed.size()), out.data(), uint32_t(out.size()), true));
        EXPECT_EQ(out, raw);
        // Without the rule every block is NRV2B, whatever the version.
        std::vector<uint8_t> nrv;
        ASSERT_TRUE(compressBlock(DecompressMethod::Nrv2b, raw, nrv));
        std::fill(out.begin(), out.end(), 0);
        EXPECT_TRUE(decompressBlock(nrv.data(), uint32_t(nrv.size()), out.data(), uint32_t(out.size()), false));
        EXPECT_EQ(out, raw);
    }
    storedStringState().gameFormatVersion = saved;
}

TEST(LegacyArithmetic, EmptySourceAndZeroSizeAreHandled) {
    uint8_t out[4] = {1, 2, 3, 4};
    // A zero raw size writes nothing, leaving the output as it was, and returns 0 bytes.
    EXPECT_EQ(legacyArithmeticDecode(nullptr, 0, out, 0), 0u);
    EXPECT_EQ(out[0], 1);
    // An empty source has no end marker: it encodes nothing, so nothing comes out.
    EXPECT_EQ(legacyArithmeticDecode(nullptr, 0, out, 4), 0u);
}

TEST(LegacyArithmetic, ExhaustedInputFailsInsteadOfFillingTheOutput) {
    // Each of these once expanded bit by bit until the whole declared size was filled: a stored
    // size of 0 with a large raw size, a source without its end marker, and a valid stream told
    // that it holds far more than it encodes.
    std::vector<uint8_t> raw = textSample(300), packed;
    ASSERT_TRUE(legacyArithmeticEncode(raw, packed));
    std::vector<uint8_t> noMarker(packed.size(), 0xFF);
    struct Case {
        const char *label;
        std::vector<uint8_t> source;
    } cases[] = {{"empty", {}}, {"no end marker", noMarker}, {"valid stream, size too large", packed}};
    // A 64 MiB output, so a decoder that kept expanding would fill far more than the 300 raw
    // bytes; each case must fail and report fewer than 300 + 64 = 364 bytes.
    std::vector<uint8_t> out(64u << 20);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_FALSE(decompressBlockWith(DecompressMethod::LegacyArithmetic, c.source.data(), uint32_t(c.source.size()),
                                         out.data(), uint32_t(out.size())));
        EXPECT_LT(legacyArithmeticDecode(c.source.data(), uint32_t(c.source.size()), out.data(), uint32_t(out.size())),
                  uint32_t(raw.size()) + 64);
    }
}

TEST(LegacyArithmetic, CompressesRedundantData) {
    std::vector<uint8_t> raw(20000, 0x00), packed;
    ASSERT_TRUE(legacyArithmeticEncode(raw, packed));
    // Runs of one value shrink a lot: 20000 zeros must pack into under 200 bytes, a ratio above
    // 100 to 1.
    EXPECT_LT(packed.size(), 200u);
}

TEST(LegacyArithmetic, UnreachableInputIsRefused) {
    // A set first bit followed by a long run of clear bits pins the interval below one half.
    std::vector<uint8_t> raw(2000, 0x00), packed;
    raw[0] = 0x80;
    // The encoder reports such input by returning false rather than producing a stream.
    EXPECT_FALSE(legacyArithmeticEncode(raw, packed));
}

}  // namespace
}  // namespace tessary
