// Engine timings: the key schedule for short and huge codes, ciphering and
// decoding from one code unit to 16 Mi code units with tables of one and
// three blocks, the reordering passes with 1 to 4 rounds per pass (and
// undone with 3, as decoding does), and a memcpy of the figure string as the
// yardstick: after the table, each large case is printed as so many memcpys
// of its own figure string. BM_GuessCode gives how many codes one core can
// try a second against a ciphered text, BM_StrongGuess the same against a
// strong text; the strong cipher's timings follow the classic ones of the
// same sizes.
//
// The binary takes its large blocks in large pages, as velmora-cli does.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "CipherSteps.h"
#include "Layout.h"
#include "RoundChain.h"
#include "Strong.h"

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

// What one guess of the code costs someone who holds a short ciphered text
// and nothing else: the table of a candidate code, then a decode of the
// figures that fails. Every guess is another code of 8 lowercase letters;
// the build costs the same for any code of fewer than 7,910 ASCII
// characters, whose digits fill one table block.
// The rate, per core, is the basis of the guessing times in the README and
// the manual pages.
void BM_GuessCode(benchmark::State& state) {
    velmora::CodeTable real;
    velmora::BuildCodeDigits(real, u"Not a guess 42");
    const velmora::Figures figures = velmora::CipherText(real, u"Pay 100 to the bearer today");
    std::u16string code(8, u'a');
    std::uint64_t n = 0;
    for (auto _ : state) {
        std::uint64_t v = n++;
        for (auto& c : code) {
            c = static_cast<char16_t>(u'a' + v % 26);
            v /= 26;
        }
        velmora::CodeTable table;
        velmora::BuildCodeDigits(table, code);
        if (velmora::DecodeFigures(table, figures)) {
            state.SkipWithError("a wrong code decoded the figures");
            break;
        }
    }
    state.counters["guesses/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(std::to_string(figures.size()) + " figures");
}
BENCHMARK(BM_GuessCode)->Unit(benchmark::kMicrosecond);

// The same against a strong text at the default cost: every guess is one
// Argon2id stretch (3 passes over 128 MiB) and one failed opening of the
// first chunk. The rate, per core, is the basis of the strong column in the
// README and the manual pages.
void BM_StrongGuess(benchmark::State& state) {
    const std::string figures =
        velmora::StrongCipher(u"Pay 100 to the bearer today", u"Not a guess 42");
    std::u16string code(8, u'a');
    std::uint64_t n = 0;
    for (auto _ : state) {
        std::uint64_t v = n++;
        for (auto& c : code) {
            c = static_cast<char16_t>(u'a' + v % 26);
            v /= 26;
        }
        if (velmora::StrongDecodeFigures(figures, code).status !=
            velmora::StrongStatus::WrongCode) {
            state.SkipWithError("a wrong code decoded the figures");
            break;
        }
    }
    state.counters["guesses/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(std::to_string(figures.size()) + " figures");
}
BENCHMARK(BM_StrongGuess)->Unit(benchmark::kMillisecond)->MinTime(3.0);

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

// The strong cipher the same way, the stretch at the default cost included
// (0.2 to 0.5 s of one core each way): a third of the classic figures for
// these texts, sealed.
void BM_StrongCipherTextFormatted(benchmark::State& state) {
    const std::u16string text = PrintableText(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(velmora::StrongCipherTextFormatted(text, u"code", false));
    }
    state.SetBytesProcessed(state.iterations() * state.range(0) * 2);
}

void BM_StrongDecodeCipheredText(benchmark::State& state) {
    const std::u16string form = velmora::StrongCipherTextFormatted(
        PrintableText(static_cast<std::size_t>(state.range(0))), u"code", false);
    for (auto _ : state) {
        state.PauseTiming();
        std::u16string copy = form;
        state.ResumeTiming();
        const velmora::StrongDecoded decoded =
            velmora::StrongDecodeCipheredText(std::move(copy), u"code");
        if (decoded.status != velmora::StrongStatus::Ok) {
            state.SkipWithError("the strong text did not decode");
            break;
        }
        benchmark::DoNotOptimize(decoded.text.data());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0) * 2);
}

void StrongSizes(benchmark::internal::Benchmark* b) {
    b->ArgName("units")->Arg(1 << 20)->Arg(1 << 24)->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_StrongCipherTextFormatted)->Apply(StrongSizes);
BENCHMARK(BM_StrongDecodeCipheredText)->Apply(StrongSizes);

// The yardstick: one memcpy of the figure string (8 bytes per code unit)
// between two buffers that are already in memory.
void BM_Memcpy(benchmark::State& state) {
    const std::size_t n = 8 * static_cast<std::size_t>(state.range(0));
    std::vector<char> from(n, '5');
    std::vector<char> to(n, '\0');
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), n);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(n));
}
BENCHMARK(BM_Memcpy)->ArgName("units")->Arg(1 << 20)->Arg(1 << 24)->Unit(benchmark::kMillisecond);

// The eleven rounds of the figure order alone, carried 1 to 4 rounds per
// pass over buffers already in memory; and the same rounds undone, as
// decoding does, whose passes scatter: they write to every run at once where
// the arranging passes read from them.
using RoundsPass = std::uint8_t* (*)(const std::uint8_t*, std::uint8_t*, std::uint8_t*, std::size_t,
                                     const std::size_t*, std::size_t, std::size_t);

void TimeRounds(benchmark::State& state, RoundsPass pass) {
    const std::size_t n = 8 * static_cast<std::size_t>(state.range(0));
    const auto perPass = static_cast<std::size_t>(state.range(1));
    const velmora::CodeTable table = Table(false);
    const velmora::detail::RoundShifts shifts = velmora::detail::ShiftsOfRounds(table, n);
    std::vector<std::uint8_t> data(n, '5');
    std::vector<std::uint8_t> work(n, '\0');
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            pass(data.data(), work.data(), data.data(), n, shifts.data(), shifts.size(), perPass));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(n));
}

void BM_ArrangeRounds(benchmark::State& state) {
    TimeRounds(state, velmora::detail::FoldRounds);
}
BENCHMARK(BM_ArrangeRounds)
    ->ArgsProduct({{1 << 20, 1 << 24}, {1, 2, 3, 4}})
    ->ArgNames({"units", "perPass"})
    ->Unit(benchmark::kMillisecond);

void BM_RestoreRounds(benchmark::State& state) {
    TimeRounds(state, velmora::detail::UnfoldRounds);
}
BENCHMARK(BM_RestoreRounds)
    ->ArgsProduct({{1 << 20, 1 << 24}, {3}})
    ->ArgNames({"units", "perPass"})
    ->Unit(benchmark::kMillisecond);

// Prints the table as usual, then every case of 1 Mi code units or more as
// a multiple of BM_Memcpy of the same number of units, in CPU time (the
// machine may be shared) and in real time.
class MemcpyRatios : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.iterations == 0) {
                continue;
            }
            const std::string name = run.benchmark_name();
            const std::size_t at = name.find("units:");
            if (at == std::string::npos) {
                continue;
            }
            const long units = std::stol(name.substr(at + 6));
            const double n = static_cast<double>(run.iterations);
            const Times t{run.cpu_accumulated_time / n, run.real_accumulated_time / n};
            if (name.rfind("BM_Memcpy/", 0) == 0) {
                memcpy_[units] = t;
            } else if (units >= (1L << 20)) {
                cases_.emplace_back(name, units, t);
            }
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\nIn memcpys of the same figure string (CPU time, real time):\n");
        for (const auto& [name, units, t] : cases_) {
            const auto m = memcpy_.find(units);
            if (m != memcpy_.end() && m->second.cpu > 0 && m->second.real > 0) {
                std::printf("%-60s %7.1f %7.1f\n", name.c_str(), t.cpu / m->second.cpu,
                            t.real / m->second.real);
            }
        }
    }

  private:
    struct Times {
        double cpu;
        double real;
    };
    std::map<long, Times> memcpy_;
    std::vector<std::tuple<std::string, long, Times>> cases_;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    MemcpyRatios reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
