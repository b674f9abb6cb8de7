// Converting a 1 MB story script, made of the demo story repeated, between Shift-JIS and
// UTF-8: through the tables (argument 0) and through the C library's iconv, the way the
// player converted before it carried its own tables (argument 1).
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "common/code_page.h"
#include "tests/support/iconv_code_page.h"

namespace {

const std::string& ScriptShiftJis() {
  static const std::string text = [] {
    std::ifstream in(VOR_DEMO_SCRIPT, std::ios::binary);
    const std::string story{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (story.empty()) throw std::runtime_error("no demo script at " VOR_DEMO_SCRIPT);
    std::string script;
    while (script.size() < (1 << 20)) script += story;
    return script;
  }();
  return text;
}

void Report(benchmark::State& state, std::size_t bytes) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  state.SetLabel(state.range(0) == 0 ? "tables" : "iconv");
}

void BM_ShiftJisToUtf8(benchmark::State& state) {
  const std::string& sjis = ScriptShiftJis();
  vor::test::IconvCodePage iconv;
  for (auto _ : state)
    benchmark::DoNotOptimize(state.range(0) == 0 ? vor::SjisToUtf8Strict(sjis) : iconv.SjisToUtf8Strict(sjis));
  Report(state, sjis.size());
}
BENCHMARK(BM_ShiftJisToUtf8)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Utf8ToShiftJis(benchmark::State& state) {
  const std::string utf8 = vor::SjisToUtf8(ScriptShiftJis());
  vor::test::IconvCodePage iconv;
  for (auto _ : state)
    benchmark::DoNotOptimize(state.range(0) == 0 ? vor::Utf8ToSjis(utf8) : iconv.Utf8ToSjis(utf8));
  Report(state, utf8.size());
}
BENCHMARK(BM_Utf8ToShiftJis)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
