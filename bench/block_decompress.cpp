// NRV2B expansion of a 4 MiB block against copying the same 4 MiB: how far the one block
// decompressor is from the cost of just moving the bytes.

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "authoring/packed_block_writer.h"
#include "data/decompress.h"
#include "ratio_report.h"

namespace {

// 1 << 22 = 4 194 304 bytes, the size of both the raw block and the output buffer; both benchmarks
// report bytes processed against this size, so their throughputs compare directly.
constexpr size_t kBlockSize = size_t(4) << 20;

// Pixel-like data: horizontal runs, gradients and some noise, as sprite blocks hold.
const std::vector<uint8_t> &rawBlock() {
    // Built once on first call and shared by the copy benchmark and by packedBlock, so the copy
    // and the expansion work on identical bytes; the fixed seed keeps them the same from run to
    // run.
    static const std::vector<uint8_t> block = [] {
        std::vector<uint8_t> out(kBlockSize);
        std::mt19937 rng(11);
        for (size_t i = 0; i < out.size(); ++i) {
            size_t x = i % 2048;
            // Steps every 64 bytes across a 2048-byte row and rises by one every 8192 bytes: i =
            // 8200 gives x = 8 and value 0 * 9 + 1 = 1.
            uint8_t value = uint8_t((x / 64) * 9 + (i / 8192));
            // About one byte in sixteen becomes random noise.
            if (rng() % 16 == 0) value = uint8_t(rng());
            out[i] = value;
        }
        return out;
    }();
    return block;
}

const std::vector<uint8_t> &packedBlock() {
    // Compressed once, outside any timed loop, so only the expansion is measured.
    static const std::vector<uint8_t> packed = [] {
        std::vector<uint8_t> out;
        tessary::compressBlock(tessary::DecompressMethod::Nrv2b, rawBlock(), out);
        return out;
    }();
    return packed;
}

void nrv2bDecompress(benchmark::State &state) {
    const std::vector<uint8_t> &packed = packedBlock();
    std::vector<uint8_t> out(kBlockSize);
    for (auto _ : state) {
        // Failure marks the run as an error instead of timing a partial expansion.
        bool ok = tessary::decompressBlockWith(tessary::DecompressMethod::Nrv2b, packed.data(), uint32_t(packed.size()),
                                               out.data(), uint32_t(out.size()));
        if (!ok) state.SkipWithError("block did not expand");
        // Together with ClobberMemory this keeps the written output from being treated as dead and
        // optimised away.
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    // Shows the compressed size next to the time.
    state.counters["packed bytes"] = double(packed.size());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBlockSize));
}
BENCHMARK(nrv2bDecompress)->Unit(benchmark::kMicrosecond);

void memcpyBlock(benchmark::State &state) {
    const std::vector<uint8_t> &raw = rawBlock();
    std::vector<uint8_t> out(kBlockSize);
    for (auto _ : state) {
        std::memcpy(out.data(), raw.data(), raw.size());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBlockSize));
}
BENCHMARK(memcpyBlock)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char **argv) {
    // The ratio line puts the expansion time over the plain copy time.
    return tessary::bench::runAndReportRatios(argc, argv, {{"nrv2b_4mib_block", "nrv2bDecompress", "memcpyBlock"}});
}
