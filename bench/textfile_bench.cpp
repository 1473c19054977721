// Reading and saving large text files: the whole file goes through the
// system in a few large reads and writes, and every conversion is one pass.
#include "StandardStreams.h"
#include "TextFile.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;
using namespace velmora::textfile;

// 16 MiB, or 16,777,216 characters; since the sample text is pure ASCII, this is also its size in
// bytes as UTF-8.
constexpr std::size_t kSize = std::size_t{16} << 20;

// Printable ASCII with a line break now and then, as in ordinary texts.
std::string AsciiText() {
    std::string text(kSize, ' ');
    for (std::size_t i = 0; i < kSize; ++i) {
        // Each line is 71 characters and a break. The remainder by 95 keeps the rest within ' ' to
        // '~'; index 71 gives the break and index 72 gives ' ' + 72, which is 'h'.
        text[i] = i % 72 == 71 ? '\n' : static_cast<char>(' ' + i % 95);
    }
    return text;
}

fs::path BenchFile(const char* name) {
    return fs::temp_directory_path() / name;
}

void BM_DecodeUtf8NoMark(benchmark::State& state) {
    const std::string bytes = AsciiText();
    for (auto _ : state) {
        benchmark::DoNotOptimize(DecodeText(bytes));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kSize));
}
BENCHMARK(BM_DecodeUtf8NoMark)->Unit(benchmark::kMillisecond);

void BM_DecodeUtf16Le(benchmark::State& state) {
    // Prepared before the loop, so only the decoding is timed. The encoded form differs in length
    // from the ASCII source, hence the rate below uses bytes.size().
    const std::string bytes = EncodeText(DecodeText(AsciiText()));
    for (auto _ : state) {
        benchmark::DoNotOptimize(DecodeText(bytes));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_DecodeUtf16Le)->Unit(benchmark::kMillisecond);

void BM_ReadTextFile(benchmark::State& state) {
    const fs::path path = BenchFile("velmora-bench-read.txt");
    {
        const std::string bytes = AsciiText();
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the first read. The enclosing scope then frees the 16 MiB buffer ahead
        // of the timing.
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<long>(bytes.size()));
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReadTextFile(path));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kSize));
    fs::remove(path);
}
BENCHMARK(BM_ReadTextFile)->Unit(benchmark::kMillisecond);

// Includes the flush to disk that every save does.
void BM_WriteNewTextFile(benchmark::State& state) {
    const std::u16string text = DecodeText(AsciiText());
    const fs::path path = BenchFile("velmora-bench-write.txt");
    std::error_code ec;
    // Clears a file left by an interrupted run; the error_code overload reports failure without
    // throwing.
    fs::remove(path, ec);
    for (auto _ : state) {
        if (WriteNewTextFile(path, text).status != WriteStatus::Written) {
            state.SkipWithError("save failed");
            break;
        }
        // Deleting the file lets every iteration create it anew, and the pause keeps that deletion
        // out of the measured time.
        state.PauseTiming();
        fs::remove(path, ec);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size() * 2));
}
BENCHMARK(BM_WriteNewTextFile)->Unit(benchmark::kMillisecond);

void BM_EncodeForStandardOutput(benchmark::State& state) {
    const std::u16string text = DecodeText(AsciiText());
    for (auto _ : state) {
        benchmark::DoNotOptimize(EncodeForStandardOutput(text));
    }
    // Throughput counts the UTF-16 input, two bytes per code unit, not the encoded output.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size() * 2));
}
BENCHMARK(BM_EncodeForStandardOutput)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
