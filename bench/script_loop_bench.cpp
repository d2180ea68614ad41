// A loop-heavy script: a while loop with arithmetic statements and a command
// per pass, run by the command processor and, for comparison, the same
// program in Tcl 8.6 in the same run. items_per_second counts statements
// (every statement read: the loop's condition, arithmetic, commands).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "platform/log.hpp"
#include "script/command_clocks.hpp"
#include "script/command_processor.hpp"

#ifdef ZY_BENCH_WITH_TCL
#include <tcl.h>
#endif

namespace {

constexpr int kPasses = 400;  // below the loop limit of 500 passes
// Per pass: the while condition, two arithmetic statements and a command.
constexpr int64_t kStatementsPerRun = 2 + kPasses * 4 + 1;

volatile double g_sink;

class NullLog : public zy::LogSink {
 public:
  void Write(std::u16string_view) override {}
  void Empty() override {}
};

constexpr char16_t kZyProgram[] =
    u"AddDynInt(i,0) AddDynInt(sum,0) "
    u"while(&i < 400){ &i ++; &sum += &i; SetEntityPosition(player,&i,2.0,3.0) }";

void BM_ZyLoop(benchmark::State& state) {
  NullLog null_log;
  zy::ScopedLogSink scope(&null_log);
  zy::ManualCommandClocks clocks;
  zy::ZyCommandProcessor processor(clocks);
  processor.RegisterHandler(u"SetEntityPosition", [](const zy::CommandCall& call) {
    if (!call.RequireArgs(4)) return;
    g_sink = call.Float(1) + call.Float(2) + call.Float(3);
  });
  processor.RunText(kZyProgram);
  int32_t sum = 0;
  if (!processor.DynValues().GetInt(u"sum", sum) || sum != kPasses * (kPasses + 1) / 2) {
    state.SkipWithError("the script did not compute the expected sum");
    return;
  }
  for (auto _ : state) processor.RunText(kZyProgram);
  state.SetItemsProcessed(state.iterations() * kStatementsPerRun);
}
BENCHMARK(BM_ZyLoop);

#ifdef ZY_BENCH_WITH_TCL
constexpr char kTclProgram[] =
    "set i 0; set sum 0\n"
    "while {$i < 400} { incr i; incr sum $i; SetEntityPosition player $i 2.0 3.0 }";

int TclSetEntityPosition(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
  if (objc < 5) return TCL_ERROR;
  double x = 0, y = 0, z = 0;
  if (Tcl_GetDoubleFromObj(interp, objv[2], &x) != TCL_OK ||
      Tcl_GetDoubleFromObj(interp, objv[3], &y) != TCL_OK ||
      Tcl_GetDoubleFromObj(interp, objv[4], &z) != TCL_OK) {
    return TCL_ERROR;
  }
  g_sink = x + y + z;
  return TCL_OK;
}

void BM_TclLoop(benchmark::State& state) {
  Tcl_Interp* interp = Tcl_CreateInterp();
  Tcl_CreateObjCommand(interp, "SetEntityPosition", TclSetEntityPosition, nullptr, nullptr);
  if (Tcl_EvalEx(interp, kTclProgram, -1, 0) != TCL_OK) {
    state.SkipWithError(Tcl_GetStringResult(interp));
    Tcl_DeleteInterp(interp);
    return;
  }
  for (auto _ : state) Tcl_EvalEx(interp, kTclProgram, -1, 0);
  state.SetItemsProcessed(state.iterations() * kStatementsPerRun);
  Tcl_DeleteInterp(interp);
}
BENCHMARK(BM_TclLoop);
#endif

}  // namespace

BENCHMARK_MAIN();
