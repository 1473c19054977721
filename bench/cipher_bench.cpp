// Engine timings: the key schedule for short and huge codes, ciphering and
// decoding from one code unit to 16 Mi code units with tables of one and
// three blocks.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "CipherSteps.h"

namespace {

std::u16string PrintableText(std::size_t n) {
    std::mt19937 rng(1);
    std::u16string text(n, u' ');
    for (auto& c : text) {
        c = static_cast<char16_t>(u' ' + rng() % 95);
    }
    return text;
}

velmora::CodeTable Table(bool threeBlocks) {
    velmora::CodeTable table;
    velmora::BuildCodeDigits(table, threeBlocks ? u"\uFFFF" : u"benchmark code");
    return table;
}

void BM_BuildCodeDigits(benchmark::State& state) {
    const std::u16string code = PrintableText(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        velmora::CodeTable table;
        velmora::BuildCodeDigits(table, code);
        benchmark::DoNotOptimize(table.CodeDigits.data());
    }
    state.SetLabel(std::to_string(state.range(0)) + "-character code");
}
BENCHMARK(BM_BuildCodeDigits)->Arg(1)->Arg(10000)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

void BM_CipherText(benchmark::State& state) {
    const velmora::CodeTable table = Table(state.range(1) == 3);
    const std::u16string text = PrintableText(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(velmora::CipherText(table, text));
    }
    state.SetBytesProcessed(state.iterations() * state.range(0) * 2);
}

void BM_DecodeFigures(benchmark::State& state) {
    const velmora::CodeTable table = Table(state.range(1) == 3);
    const velmora::Figures figures =
        velmora::CipherText(table, PrintableText(static_cast<std::size_t>(state.range(0))));
    for (auto _ : state) {
        benchmark::DoNotOptimize(velmora::DecodeFigures(table, figures));
    }
    state.SetBytesProcessed(state.iterations() * state.range(0) * 2);
}

// The command-line tool's path: ciphering straight into the text form, and
// decoding inside the ciphered text's own buffer (which the call consumes,
// so each iteration starts from a fresh copy, made outside the timing).
void BM_CipherTextFormatted(benchmark::State& state) {
    const velmora::CodeTable table = Table(state.range(1) == 3);
    const std::u16string text = PrintableText(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(velmora::CipherTextFormatted(table, text, false));
    }
    state.SetBytesProcessed(state.iterations() * state.range(0) * 2);
}

void BM_DecodeCipheredText(benchmark::State& state) {
    const velmora::CodeTable table = Table(state.range(1) == 3);
    const std::u16string form = velmora::CipherTextFormatted(
        table, PrintableText(static_cast<std::size_t>(state.range(0))), false);
    for (auto _ : state) {
        state.PauseTiming();
        std::u16string copy = form;
        state.ResumeTiming();
        benchmark::DoNotOptimize(velmora::DecodeCipheredText(table, std::move(copy)));
    }
    state.SetBytesProcessed(state.iterations() * state.range(0) * 2);
}

// One code unit with a one-character code, key schedule included: the cost
// of a click on a short text.
void BM_OneCharacterEndToEnd(benchmark::State& state) {
    for (auto _ : state) {
        velmora::CodeTable table;
        velmora::BuildCodeDigits(table, u"k");
        benchmark::DoNotOptimize(velmora::CipherText(table, u"x"));
    }
}
BENCHMARK(BM_OneCharacterEndToEnd)->Unit(benchmark::kMillisecond);

void Sizes(benchmark::internal::Benchmark* b) {
    for (int blocks : {1, 3}) {
        for (int n : {1, 6145, 1 << 20, 1 << 24}) {
            b->Args({n, blocks});
        }
    }
    b->ArgNames({"units", "blocks"})->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_CipherText)->Apply(Sizes);
BENCHMARK(BM_DecodeFigures)->Apply(Sizes);

void LargeSizes(benchmark::internal::Benchmark* b) {
    for (int n : {1 << 20, 1 << 24}) {
        b->Args({n, 1});
    }
    b->ArgNames({"units", "blocks"})->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_CipherTextFormatted)->Apply(LargeSizes);
BENCHMARK(BM_DecodeCipheredText)->Apply(LargeSizes);

} // namespace

BENCHMARK_MAIN();
