// Parses and evaluates typed calculator lines with the engine and, in the same run, the same
// lines with muparser. Prints the median time per line of each, the heap growth over a million
// evaluations and, last, the ratio of the two medians.

#include "engine/MSExpressionHelper.h"
#include "engine/MSParser.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <muParser.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int corpusSize = 300;
constexpr int heapEvaluations = 1000000;

// A small fixed generator, so that every run times the same lines.
class Lines {
public:
    explicit Lines(quint32 seed) : state_(seed) {}

    quint32 next(quint32 bound) {
        // Unsigned arithmetic wraps at 32 bits, which is the generator's modulus, so the sequence
        // is the same on each platform.
        state_ = state_ * 1664525u + 1013904223u;
        // The lowest bits of such a generator repeat after short cycles, so they are shifted out.
        // The result runs from 0 to bound - 1, and bound must not be 0.
        return (state_ >> 8) % bound;
    }

    std::string number() {
        // The first digit is 1 to 9, so no number starts with a zero. Up to four digits follow,
        // and one number in three on average gets one to three decimals, as in "7" or "4031.25".
        std::string text(1, char('1' + next(9)));
        for (quint32 digits = next(5); digits > 0; --digits)
            text += char('0' + next(10));
        if (next(3) == 0) {
            text += '.';
            for (quint32 decimals = 1 + next(3); decimals > 0; --decimals)
                text += char('0' + next(10));
        }
        return text;
    }

    // Terms joined by the four operators, with brackets and percent signs as on the keypad.
    std::string expression(int depth) {
        // Strings rather than characters, because "÷" takes two bytes in UTF-8.
        static const char* const operators[] = {"+", "-", "x", "÷"};
        std::string text;
        // The outermost level has one to six terms, a bracketed one only one to three, which keeps
        // lines short.
        const quint32 terms = 1 + next(depth > 0 ? 3 : 6);
        for (quint32 t = 0; t < terms; ++t) {
            // Drawn for the first term too, where it goes unused. Skipping that draw would shift
            // the sequence and change every later line.
            const char* op = operators[next(4)];
            if (t > 0)
                text += op;
            // Brackets open only at depths 0 and 1, so they nest at most two deep and the
            // recursion ends.
            if (depth < 2 && next(5) == 0) {
                text += '(' + expression(depth + 1) + ')';
            } else {
                text += number();
                // A percent sign followed by a minus would be read as a unary minus.
                if (next(6) == 0 && t + 1 < terms)
                    text += '%';
            }
        }
        return text;
    }

private:
    quint32 state_;
};

struct Corpus {
    QList<QString> engine;
    std::vector<std::string> muparser;
};

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    // The search resumes behind the inserted text, so a replacement is not itself searched again.
    // The text to find must not be empty.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Builds the lines on the first call and returns the same ones afterwards. Both lists grow
// together, so an index names the same line in each.
const Corpus& corpus() {
    static const Corpus lines = [] {
        Corpus made;
        Lines generator(20240601);
        while (made.engine.size() < corpusSize) {
            std::string line = (generator.next(8) == 0 ? "-" : "") + generator.expression(0);
            // "%" must not stand before a minus, which it would make unary.
            if (line.find("%-") != std::string::npos)
                continue;
            // Decoding first makes the length limits below count characters, with "÷" as one.
            // Rejected lines still advance the generator, and the loop goes on until 300 are
            // accepted.
            const QString text = QString::fromStdString(line);
            if (text.size() < 3 || text.size() > 80)
                continue;
            made.engine.append(text);
            // The percent sign is dropped for muparser, so "50%x3" becomes "50*3". The two sides
            // may therefore give different values for a line; only their times are compared.
            made.muparser.push_back(
                replaced(replaced(replaced(line, "x", "*"), "÷", "/"), "%", ""));
        }
        return made;
    }();
    return lines;
}

void engineLine(benchmark::State& state) {
    const auto& lines = corpus().engine;
    qsizetype i = 0;
    for (auto _ : state) {
        std::optional<NSError> error;
        benchmark::DoNotOptimize(MSParser::parserParluneComputeExpression(lines[i], &error));
        // Stepping round the corpus spreads the iterations evenly over short and long lines.
        i = (i + 1) % lines.size();
    }
}

void engineCheckedLine(benchmark::State& state) {
    const auto& lines = corpus().engine;
    qsizetype i = 0;
    for (auto _ : state) {
        // A line the check refuses costs only the check; an accepted one costs both calls.
        if (MSExpressionHelper::helperCheckParluneExpression(lines[i], nullptr)) {
            std::optional<NSError> error;
            benchmark::DoNotOptimize(MSParser::parserParluneComputeExpression(lines[i], &error));
        }
        i = (i + 1) % lines.size();
    }
}

void muparserLine(benchmark::State& state) {
    const auto& lines = corpus().muparser;
    mu::Parser parser;
    size_t i = 0;
    for (auto _ : state) {
        // Setting the expression discards the parsed form, so the evaluation below parses the line
        // again and both steps are timed, as they are for the engine.
        parser.SetExpr(lines[i]);
        benchmark::DoNotOptimize(parser.Eval());
        i = (i + 1) % lines.size();
    }
}

// Keeps the median of each benchmark's repetitions, in nanoseconds.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> medians;

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // Keyed by the bare function name, without the suffix shown on the console, so that
            // main can look it up by the name it registered. The adjusted time is per iteration in
            // the benchmark's unit, here nanoseconds.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

long long heapGrowth() {
    // Fetched before the first reading, so that memory taken by the corpus itself is not counted
    // as growth.
    const auto& lines = corpus().engine;
    // Warm up first: the allocator's per-thread caches count as heap in use while they fill.
    for (int i = 0; i < heapEvaluations / 10; ++i)
        MSParser::parserParluneComputeExpression(lines[i % lines.size()], nullptr);
    const size_t before = mallinfo2().uordblks;
    for (int i = 0; i < heapEvaluations; ++i) {
        std::optional<NSError> error;
        benchmark::DoNotOptimize(
            MSParser::parserParluneComputeExpression(lines[i % lines.size()], &error));
    }
    // Both readings are made signed before subtracting, because a heap that shrank would otherwise
    // wrap to a huge number.
    return static_cast<long long>(mallinfo2().uordblks) - static_cast<long long>(before);
}

} // namespace

int main(int argc, char** argv) {
    // Counts the lines for which the engine returns a value. This loop also builds the corpus,
    // before any timing starts.
    int valid = 0;
    for (qsizetype i = 0; i < corpus().engine.size(); ++i)
        valid += MSParser::parserParluneComputeExpression(corpus().engine[i], nullptr) ? 1 : 0;
    std::printf("corpus: %lld lines, %d computed by the engine\n",
                static_cast<long long>(corpus().engine.size()), valid);

    using Function = void (*)(benchmark::State&);
    // These names are also the keys used to read the medians below, so a renamed entry must be
    // renamed there too.
    const std::pair<const char*, Function> benchmarks[] = {
        {"engine", engineLine},
        {"engine_check_and_compute", engineCheckedLine},
        {"muparser", muparserLine},
    };
    for (const auto& [name, function] : benchmarks) {
        benchmark::RegisterBenchmark(name, function)
            ->Unit(benchmark::kNanosecond)
            ->Repetitions(9)
            ->ReportAggregatesOnly(true);
    }
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    // A benchmark left out by a command-line filter has no entry, and the lookup then yields 0.
    // The ratio below is printed as 0 when muparser's median is missing.
    const double engine = reporter.medians["engine"];
    const double muparser = reporter.medians["muparser"];
    std::printf("median time per line: engine %.0f ns, engine pre-check and compute %.0f ns, "
                "muparser %.0f ns\n",
                engine, reporter.medians["engine_check_and_compute"], muparser);
    std::printf("heap growth over %d engine evaluations: %lld bytes\n", heapEvaluations,
                heapGrowth());
    // Below 1 the engine is the faster: 1500 ns against 3000 ns gives 0.500.
    std::printf("engine/muparser time ratio: %.3f\n", muparser > 0 ? engine / muparser : 0.0);
    return 0;
}
