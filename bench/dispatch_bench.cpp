// Statement dispatch throughput of the command processor on typical
// game-script lines, side by side with Tcl 8.6 evaluating the same lines
// (in Tcl syntax) through C commands.
//
// Both sides run the same handler work per statement: the argument-count
// test, number conversions of the arguments, a keyword or world-name lookup,
// and stores into volatile sinks. World names (entities, UI elements, sounds,
// properties, dynamic values) are looked up in the same kind of hash map on
// both sides; keywords go through each interpreter's own facility (the
// processor's keyword map, Tcl_GetIndexFromObj). The Tcl text is evaluated
// from a plain string with Tcl_EvalEx each time, so it is parsed on every
// run, as the processor parses its text on every run.
//
// items_per_second counts statements. After the run one line per pair gives
// the processor's rate as a multiple of Tcl's.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/log.hpp"
#include "script/command_call.hpp"
#include "script/command_clocks.hpp"
#include "script/command_processor.hpp"
#include "script/interpreter/keyword_maps.hpp"

#ifdef ZY_BENCH_WITH_TCL
#include <tcl.h>
#endif

namespace {

// One statement written twice, once in the processor's call syntax and once as a Tcl command; the
// same handler work runs on both sides.
struct ScriptLine {
  std::u16string_view zy;
  std::string_view tcl;
};

// 2 to 10 arguments: floats, ints, keywords, plain and quoted text.
constexpr ScriptLine kLines[] = {
    {u"SetEntityPosition(player,1.0,2.0,3.0)", "SetEntityPosition player 1.0 2.0 3.0"},
    {u"UISetText(UI_PROGRESSGLOBAL,Loading)", "UISetText UI_PROGRESSGLOBAL Loading"},
    {u"SetForce(player,POS_XAXIS_FORCE,10.5,250)", "SetForce player POS_XAXIS_FORCE 10.5 250"},
    {u"SetEntityProperty(crate_07,Health,75)", "SetEntityProperty crate_07 Health 75"},
    {u"Play3DSound(sounds/explosion.wav,12.5,0.0,-4.25,0.8,100)",
     "Play3DSound sounds/explosion.wav 12.5 0.0 -4.25 0.8 100"},
    {u"UICreateText(UI_SCORE,Score: 0,10,10,200,24,1,255,255,255)",
     "UICreateText UI_SCORE {Score: 0} 10 10 200 24 1 255 255 255"},
    {u"AddDynInt(score,0)", "AddDynInt score 0"},
    {u"UISetText(UI_STATUS,\"Press E, then Enter\")", "UISetText UI_STATUS \"Press E, then Enter\""},
};
// Eight lines, so each pass over kLines or over the joined block counts eight statements.
constexpr int64_t kLineCount = static_cast<int64_t>(std::size(kLines));

// Where handlers leave their results, so that no conversion is optimised away.
volatile double g_floats[8];
// Indices 0 to 9 are the most any handler writes, by UICreateText, so 16 leaves room.
volatile int64_t g_ints[16];
volatile size_t g_textSize;
// Not volatile: it only counts handlers that reached their end, and Check compares it before and
// after one block.
int64_t g_calls = 0;

// The world the handlers address, by name.
template <typename View>
struct WorldNames {
  // Keys are views of string literals, which live for the whole program, so the views never
  // dangle.
  std::unordered_map<View, int> entities;
  std::unordered_map<View, int> ui;
  std::unordered_map<View, int> sounds;
  std::unordered_map<View, int> properties;
  std::unordered_map<View, int> dynamic;

  WorldNames(std::initializer_list<View> entity_names, std::initializer_list<View> ui_names,
             std::initializer_list<View> sound_names, std::initializer_list<View> property_names,
             std::initializer_list<View> dynamic_names) {
    Fill(entities, entity_names);
    Fill(ui, ui_names);
    Fill(sounds, sound_names);
    Fill(properties, property_names);
    Fill(dynamic, dynamic_names);
  }

  // Numbers start at 1 in list order, so {player, crate_07} gives player 1 and crate_07 2; a
  // repeated name keeps its first number but still uses up one.
  static void Fill(std::unordered_map<View, int>& map, std::initializer_list<View> names) {
    int id = 1;
    for (View name : names) map.emplace(name, id++);
  }

  // Unknown names give 0, which no name is given since Fill starts at 1.
  static int Find(const std::unordered_map<View, int>& map, View name) {
    const auto it = map.find(name);
    return it == map.end() ? 0 : it->second;
  }
};

// ---------------------------------------------------------------------------
// The processor's side.

const WorldNames<std::u16string_view>& ZyWorld() {
  // Built on first use and kept for the program's life, so no handler pays for filling the maps.
  static const WorldNames<std::u16string_view> world(
      {u"player", u"crate_07", u"door_02", u"guard_11"},
      {u"UI_PROGRESSGLOBAL", u"UI_STATUS", u"UI_SCORE", u"UI_HEALTH"},
      {u"sounds/explosion.wav", u"sounds/step.wav"}, {u"Health", u"Armor", u"Speed"},
      {u"score", u"lives"});
  return world;
}

std::u16string& ZyTextStore() {
  static std::u16string text;
  return text;
}

// The owned argument text is viewed for the lookup only; the map keeps no reference to it.
int ZyFind(const std::unordered_map<std::u16string_view, int>& map, const std::u16string& name) {
  return WorldNames<std::u16string_view>::Find(map, name);
}

void ZySetEntityPosition(const zy::CommandCall& call) {
  // On a wrong count the handler returns before ++g_calls, so Check sees a short count.
  if (!call.RequireArgs(4)) return;
  g_ints[0] = ZyFind(ZyWorld().entities, call.Arg(0));
  for (int i = 0; i < 3; ++i) g_floats[i] = call.Float(1 + i);
  ++g_calls;
}

void ZyUISetText(const zy::CommandCall& call) {
  if (!call.RequireArgs(2)) return;
  g_ints[0] = ZyFind(ZyWorld().ui, call.Arg(0));
  ZyTextStore().assign(call.Arg(1));
  g_textSize = ZyTextStore().size();
  ++g_calls;
}

void ZySetForce(const zy::CommandCall& call) {
  if (!call.RequireArgs(4)) return;
  g_ints[0] = ZyFind(ZyWorld().entities, call.Arg(0));
  // Goes through the processor's own keyword map, the counterpart of Tcl_GetIndexFromObj on the
  // Tcl side.
  g_ints[1] = call.Processor().LookupKeyword(zy::KeywordMap::kForceKind, call.Arg(1));
  g_floats[0] = call.Float(2);
  g_ints[2] = call.Int(3);
  ++g_calls;
}

void ZySetEntityProperty(const zy::CommandCall& call) {
  if (!call.RequireArgs(3)) return;
  g_ints[0] = ZyFind(ZyWorld().entities, call.Arg(0));
  g_ints[1] = ZyFind(ZyWorld().properties, call.Arg(1));
  g_ints[2] = call.Int(2);
  ++g_calls;
}

void ZyPlay3DSound(const zy::CommandCall& call) {
  if (!call.RequireArgs(6)) return;
  g_ints[0] = ZyFind(ZyWorld().sounds, call.Arg(0));
  for (int i = 0; i < 4; ++i) g_floats[i] = call.Float(1 + i);
  g_ints[1] = call.Int(5);
  ++g_calls;
}

void ZyUICreateText(const zy::CommandCall& call) {
  if (!call.RequireArgs(10)) return;
  g_ints[0] = ZyFind(ZyWorld().ui, call.Arg(0));
  ZyTextStore().assign(call.Arg(1));
  g_textSize = ZyTextStore().size();
  // Arguments 2 to 9 land in g_ints[2] to g_ints[9], the same slots TclUICreateText fills.
  for (int i = 2; i < 10; ++i) g_ints[i] = call.Int(i);
  ++g_calls;
}

void ZyAddDynInt(const zy::CommandCall& call) {
  if (!call.RequireArgs(2)) return;
  g_ints[0] = ZyFind(ZyWorld().dynamic, call.Arg(0));
  g_ints[1] = call.Int(1);
  ++g_calls;
}

// Each name matches the first word of a kLines statement; a line whose name is missing here never
// reaches a handler, and Check fails.
void RegisterZyHandlers(zy::ZyCommandProcessor& processor) {
  processor.RegisterHandler(u"SetEntityPosition", ZySetEntityPosition);
  processor.RegisterHandler(u"UISetText", ZyUISetText);
  processor.RegisterHandler(u"SetForce", ZySetForce);
  processor.RegisterHandler(u"SetEntityProperty", ZySetEntityProperty);
  processor.RegisterHandler(u"Play3DSound", ZyPlay3DSound);
  processor.RegisterHandler(u"UICreateText", ZyUICreateText);
  processor.RegisterHandler(u"AddDynInt", ZyAddDynInt);
}

// Statements are joined by single spaces with none before the first, so all eight lines run as one
// text.
std::u16string ZyBlockText() {
  std::u16string text;
  for (const ScriptLine& line : kLines) {
    if (!text.empty()) text += u' ';
    text += line.zy;
  }
  return text;
}

// One processor with the handlers registered, logging into memory: a log
// line during the run means a statement went wrong.
struct ZySetup {
  // Members are built in declaration order: the sink exists before ScopedLogSink points logging at
  // it, and the clocks exist before the processor takes them. Destruction runs the other way, so
  // the processor goes first.
  zy::MemoryLogSink log;
  zy::ScopedLogSink scopedLog{&log};
  zy::ManualCommandClocks clocks;
  zy::ZyCommandProcessor processor{clocks};

  ZySetup() { RegisterZyHandlers(processor); }

  // Runs the block once; true when every statement reached its handler
  // without a log line.
  bool Check() {
    // Both conditions are needed: a statement can log a problem and still reach its handler, or
    // fail quietly before reaching it.
    const int64_t before = g_calls;
    processor.RunText(ZyBlockText());
    return g_calls - before == kLineCount && log.Lines().empty();
  }
};

// The text is built once outside the timed loop, so only RunText is measured; items are iterations
// times eight statements.
void BM_ZyBlock(benchmark::State& state) {
  ZySetup setup;
  if (!setup.Check()) {
    state.SkipWithError("a statement did not run cleanly");
    return;
  }
  const std::u16string text = ZyBlockText();
  for (auto _ : state) setup.processor.RunText(text);
  state.SetItemsProcessed(state.iterations() * kLineCount);
}
BENCHMARK(BM_ZyBlock);

// Eight separate RunText calls per iteration, so any per-call cost shows up here and not in
// BM_ZyBlock.
void BM_ZyPerLine(benchmark::State& state) {
  ZySetup setup;
  if (!setup.Check()) {
    state.SkipWithError("a statement did not run cleanly");
    return;
  }
  for (auto _ : state) {
    for (const ScriptLine& line : kLines) setup.processor.RunText(line.zy);
  }
  state.SetItemsProcessed(state.iterations() * kLineCount);
}
BENCHMARK(BM_ZyPerLine);

// ---------------------------------------------------------------------------
// Tcl's side.
#ifdef ZY_BENCH_WITH_TCL

const WorldNames<std::string_view>& TclWorld() {
  // The same names as ZyWorld in narrow strings, so both sides search maps of the same size.
  static const WorldNames<std::string_view> world(
      {"player", "crate_07", "door_02", "guard_11"},
      {"UI_PROGRESSGLOBAL", "UI_STATUS", "UI_SCORE", "UI_HEALTH"},
      {"sounds/explosion.wav", "sounds/step.wav"}, {"Health", "Armor", "Speed"},
      {"score", "lives"});
  return world;
}

std::string& TclTextStore() {
  static std::string text;
  return text;
}

// The view points into the text held by obj and is used only during the handler call that received
// obj.
std::string_view TclText(Tcl_Obj* obj) {
  int length = 0;
  const char* bytes = Tcl_GetStringFromObj(obj, &length);
  return {bytes, static_cast<size_t>(length)};
}

int TclFind(const std::unordered_map<std::string_view, int>& map, Tcl_Obj* name) {
  return WorldNames<std::string_view>::Find(map, TclText(name));
}

// The force kinds as a Tcl index table, in the order of their numbers.
const char* const* ForceKindTable() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const zy::NameIdEntry& entry : zy::KeywordMapEntries(zy::KeywordMap::kForceKind)) {
      // Builds each narrow name from the range of the stored name, element by element.
      out.emplace_back(entry.name.begin(), entry.name.end());
    }
    return out;
  }();
  static const std::vector<const char*> table = [] {
    std::vector<const char*> out;
    for (const std::string& name : names) out.push_back(name.c_str());
    out.push_back(nullptr);
    return out;
  }();
  return table.data();
}

// objv[0] is the command name, so SetEntityPosition's four arguments need objc of at least 5;
// extra arguments are accepted, as on the processor side. Tcl_WrongNumArgs sets the interpreter's
// result to a usage message built from the command word and usage.
bool WrongArgs(Tcl_Interp* interp, int objc, int required, Tcl_Obj* const objv[],
               const char* usage) {
  if (objc >= required + 1) return false;
  Tcl_WrongNumArgs(interp, 1, objv, usage);
  return true;
}

int TclSetEntityPosition(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
  if (WrongArgs(interp, objc, 4, objv, "entity x y z")) return TCL_ERROR;
  g_ints[0] = TclFind(TclWorld().entities, objv[1]);
  for (int i = 0; i < 3; ++i) {
    double value;
    // A failed conversion leaves Tcl's error in the result and returns before ++g_calls, so Check
    // fails.
    if (Tcl_GetDoubleFromObj(interp, objv[2 + i], &value) != TCL_OK) return TCL_ERROR;
    g_floats[i] = value;
  }
  ++g_calls;
  return TCL_OK;
}

int TclUISetText(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
  if (WrongArgs(interp, objc, 2, objv, "element text")) return TCL_ERROR;
  g_ints[0] = TclFind(TclWorld().ui, objv[1]);
  TclTextStore().assign(TclText(objv[2]));
  g_textSize = TclTextStore().size();
  ++g_calls;
  return TCL_OK;
}

int TclSetForce(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
  if (WrongArgs(interp, objc, 4, objv, "entity kind amount duration")) return TCL_ERROR;
  g_ints[0] = TclFind(TclWorld().entities, objv[1]);
  int kind;
  // Flags of 0 let Tcl accept a unique abbreviation of a kind name as well as the full name.
  if (Tcl_GetIndexFromObj(interp, objv[2], ForceKindTable(), "force kind", 0, &kind) != TCL_OK) {
    return TCL_ERROR;
  }
  g_ints[1] = kind;
  double amount;
  if (Tcl_GetDoubleFromObj(interp, objv[3], &amount) != TCL_OK) return TCL_ERROR;
  g_floats[0] = amount;
  int duration;
  if (Tcl_GetIntFromObj(interp, objv[4], &duration) != TCL_OK) return TCL_ERROR;
  g_ints[2] = duration;
  ++g_calls;
  return TCL_OK;
}

int TclSetEntityProperty(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
  if (WrongArgs(interp, objc, 3, objv, "entity property value")) return TCL_ERROR;
  g_ints[0] = TclFind(TclWorld().entities, objv[1]);
  g_ints[1] = TclFind(TclWorld().properties, objv[2]);
  int value;
  if (Tcl_GetIntFromObj(interp, objv[3], &value) != TCL_OK) return TCL_ERROR;
  g_ints[2] = value;
  ++g_calls;
  return TCL_OK;
}

int TclPlay3DSound(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
  if (WrongArgs(interp, objc, 6, objv, "file x y z volume range")) return TCL_ERROR;
  g_ints[0] = TclFind(TclWorld().sounds, objv[1]);
  for (int i = 0; i < 4; ++i) {
    double value;
    if (Tcl_GetDoubleFromObj(interp, objv[2 + i], &value) != TCL_OK) return TCL_ERROR;
    g_floats[i] = value;
  }
  int range;
  if (Tcl_GetIntFromObj(interp, objv[6], &range) != TCL_OK) return TCL_ERROR;
  g_ints[1] = range;
  ++g_calls;
  return TCL_OK;
}

int TclUICreateText(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
  if (WrongArgs(interp, objc, 10, objv, "element text x y w h font r g b")) return TCL_ERROR;
  g_ints[0] = TclFind(TclWorld().ui, objv[1]);
  TclTextStore().assign(TclText(objv[2]));
  g_textSize = TclTextStore().size();
  // i runs from 2 to 9, reading objv[3] to objv[10] and storing into g_ints[2] to g_ints[9], which
  // mirrors ZyUICreateText's indices.
  for (int i = 2; i < 10; ++i) {
    int value;
    if (Tcl_GetIntFromObj(interp, objv[1 + i], &value) != TCL_OK) return TCL_ERROR;
    g_ints[i] = value;
  }
  ++g_calls;
  return TCL_OK;
}

int TclAddDynInt(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
  if (WrongArgs(interp, objc, 2, objv, "name value")) return TCL_ERROR;
  g_ints[0] = TclFind(TclWorld().dynamic, objv[1]);
  int value;
  if (Tcl_GetIntFromObj(interp, objv[2], &value) != TCL_OK) return TCL_ERROR;
  g_ints[1] = value;
  ++g_calls;
  return TCL_OK;
}

// Each line ends in a newline, which separates commands in Tcl, just as spaces do in ZyBlockText.
std::string TclBlockText() {
  std::string text;
  for (const ScriptLine& line : kLines) {
    text += line.tcl;
    text += '\n';
  }
  return text;
}

// A bare interpreter (no script library) with the commands created.
struct TclSetup {
  // Created in the member initialiser, so the interpreter exists before the constructor body adds
  // commands to it.
  Tcl_Interp* interp = Tcl_CreateInterp();

  TclSetup() {
    Tcl_CreateObjCommand(interp, "SetEntityPosition", TclSetEntityPosition, nullptr, nullptr);
    Tcl_CreateObjCommand(interp, "UISetText", TclUISetText, nullptr, nullptr);
    Tcl_CreateObjCommand(interp, "SetForce", TclSetForce, nullptr, nullptr);
    Tcl_CreateObjCommand(interp, "SetEntityProperty", TclSetEntityProperty, nullptr, nullptr);
    Tcl_CreateObjCommand(interp, "Play3DSound", TclPlay3DSound, nullptr, nullptr);
    Tcl_CreateObjCommand(interp, "UICreateText", TclUICreateText, nullptr, nullptr);
    Tcl_CreateObjCommand(interp, "AddDynInt", TclAddDynInt, nullptr, nullptr);
  }
  // Copying is deleted so that only one object ever deletes this interpreter.
  ~TclSetup() { Tcl_DeleteInterp(interp); }
  TclSetup(const TclSetup&) = delete;
  TclSetup& operator=(const TclSetup&) = delete;

  int Eval(std::string_view text) {
    // The length is passed along, so the text need not end in a null byte; flags of 0 evaluate at
    // the current level.
    return Tcl_EvalEx(interp, text.data(), static_cast<int>(text.size()), 0);
  }

  // Runs the block once; true when every command ran without an error.
  bool Check() {
    const int64_t before = g_calls;
    return Eval(TclBlockText()) == TCL_OK && g_calls - before == kLineCount;
  }
};

void BM_TclBlock(benchmark::State& state) {
  TclSetup setup;
  if (!setup.Check()) {
    // Reports Tcl's own result text, such as the usage message from WrongArgs, as the skip reason.
    state.SkipWithError(Tcl_GetStringResult(setup.interp));
    return;
  }
  const std::string text = TclBlockText();
  // The result of Eval is ignored in the loop; Check has already shown that the block runs without
  // error.
  for (auto _ : state) setup.Eval(text);
  state.SetItemsProcessed(state.iterations() * kLineCount);
}
BENCHMARK(BM_TclBlock);

void BM_TclPerLine(benchmark::State& state) {
  TclSetup setup;
  if (!setup.Check()) {
    state.SkipWithError(Tcl_GetStringResult(setup.interp));
    return;
  }
  for (auto _ : state) {
    for (const ScriptLine& line : kLines) setup.Eval(line.tcl);
  }
  state.SetItemsProcessed(state.iterations() * kLineCount);
}
BENCHMARK(BM_TclPerLine);

#endif  // ZY_BENCH_WITH_TCL

// ---------------------------------------------------------------------------

// The console report, followed by the processor-to-Tcl ratio of each pair
// of benchmarks that ran.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  using ConsoleReporter::ConsoleReporter;

  // Keeps one items_per_second rate per function name; when repetitions are used, aggregates other
  // than the mean are skipped.
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      // With repetitions the mean stands for the benchmark.
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "mean") continue;
      const auto it = run.counters.find("items_per_second");
      if (it != run.counters.end()) m_rates[run.run_name.function_name] = it->second.value;
    }
  }

  // Prints a ratio only for pairs where both benchmarks ran and Tcl's rate is positive, so there
  // is no division by zero. For example, 40M and 10M statements per second print as 4.00x.
  void Finalize() override {
    ConsoleReporter::Finalize();
    struct Pair {
      const char* zy;
      const char* tcl;
      const char* what;
    };
    constexpr Pair kPairs[] = {
        {"BM_ZyBlock", "BM_TclBlock", "all lines as one text"},
        {"BM_ZyPerLine", "BM_TclPerLine", "one text per line"},
    };
    for (const Pair& pair : kPairs) {
      const auto zy = m_rates.find(pair.zy);
      const auto tcl = m_rates.find(pair.tcl);
      // Without ZY_BENCH_WITH_TCL, or when a filter leaves one side out, the pair is skipped
      // silently.
      if (zy == m_rates.end() || tcl == m_rates.end() || tcl->second <= 0) continue;
      std::printf("Zy/Tcl statements per second, %s: %.3gM / %.3gM = %.2fx\n", pair.what,
                  zy->second / 1e6, tcl->second / 1e6, zy->second / tcl->second);
    }
    // Flushes so the ratio lines appear after the console report even when stdout is a pipe.
    std::fflush(stdout);
  }

 private:
  std::map<std::string, double> m_rates;
};

}  // namespace

int main(int argc, char** argv) {
#ifdef ZY_BENCH_WITH_TCL
  // Tcl is initialised from the executable's path before any TclSetup creates an interpreter.
  Tcl_FindExecutable(argv[0]);
#endif
  benchmark::Initialize(&argc, argv);
  // Any argument the benchmark library does not recognise ends the run with status 1.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // Colour is used only when stdout is a terminal, so redirected output carries no escape codes.
  RatioReporter reporter(isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_Color
                                               : benchmark::ConsoleReporter::OO_None);
  // Passing the reporter makes ReportRuns gather the rates and Finalize print the ratios.
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
