// Parse-and-apply time of the stored description reader: the real survey
// window's description, and generated ones of 1,000 to 100,000 controls,
// which must grow linearly.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "description_generator.h"
#include "gui/reader/loader.h"
#include "gui/resource.h"
#include "unit1.h"

namespace {

// Times how long it takes to construct a form, apply a description to it and destroy it again.
// ReadInto holds the timed loop for both benchmarks, one fed from the embedded resource and one
// from generated text. Both obtain their text before the loop, so that work is not measured.
void ReadInto(benchmark::State& state, std::string_view text) {
  for (auto _ : state) {
    TForm1 form;
    const auto error = gui::ReadDescription(text, form, TForm1::ClassInfo());
    if (error) {
      // This call does not leave a range-based loop by itself, hence the return after it.
      state.SkipWithError(error->Format("description").c_str());
      return;
    }
    benchmark::DoNotOptimize(form.Controls().data());
  }
}

void BM_RealDescription(benchmark::State& state) {
  const auto text = gui::FindIn(gui::EmbeddedResources(), "TFORM1");
  if (!text) {
    state.SkipWithError("no TFORM1 resource");
    return;
  }
  ReadInto(state, *text);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text->size()));
}
BENCHMARK(BM_RealDescription)->Unit(benchmark::kMicrosecond);

void BM_GeneratedDescription(benchmark::State& state) {
  const std::string text = bench::GenerateDescription(static_cast<int>(state.range(0)));
  ReadInto(state, text);
  state.SetComplexityN(state.range(0));
  // The rate is controls times iterations over elapsed time, then inverted into seconds per
  // control: 1,000 controls in 2 ms give 0.000002.
  state.counters["ns_per_control"] =
      benchmark::Counter(static_cast<double>(state.range(0)),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GeneratedDescription)
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(10000)
    ->Arg(30000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
