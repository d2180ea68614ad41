// Font command handlers.
#include "ui/font/font_commands.hpp"

#include <algorithm>

#include "platform/log.hpp"
#include "platform/paths.hpp"
#include "script/command_processor.hpp"
#include "ui/font/font_effects.hpp"
#include "ui/font/font_system.hpp"

namespace zy {
namespace {

// No more than this many language keywords are read after the fixed arguments of a generation
// command. Any further arguments are ignored.
constexpr int kMaxFontLanguages = 5;

// name, atlas size, size, typeface: the first four arguments of every generation.
FontRequest FontRequestHead(const CommandCall& call) {
  FontRequest request;
  request.name = call.Arg(0);
  request.atlasSize = call.Int(1);
  request.size = call.Int(2);
  request.typeface = call.Arg(3);
  return request;
}

// Reads languages from argument `first` up to the end of the call or five of them, whichever ends
// sooner. For example, with first 4 and 11 arguments, arguments 4 to 8 are read. Each keyword adds
// its range to the plan, and an id with no range adds an empty one.
void AddFontLanguages(const CommandCall& call, int first, FontRequest& request) {
  const int last = std::min(call.Count(), first + kMaxFontLanguages);
  for (int i = first; i < last; ++i) {
    const int language = call.Processor().LookupKeyword(KeywordMap::kLanguage, call.Arg(i));
    request.plan.ranges.push_back(LanguageRange(language));
  }
}

// Clamps instead of wrapping, so 300 gives 255 and -5 gives 0.
uint8_t FontColourByte(const CommandCall& call, int i) {
  return uint8_t(std::clamp(call.Int(i), 0, 255));
}

void GenerateInGameFont(const CommandCall& call, ZyFontSystem& fonts) {
  // The head takes four arguments and languages start at the fifth, so the check asks for five.
  if (!call.RequireArgsOld(5)) return;
  FontRequest request = FontRequestHead(call);
  request.effect = kFontBlackBorder;
  static constexpr std::u16string_view kBold = u"[BOLD]";
  // A "[BOLD]" prefix is removed before the typeface reaches the painter factory and switches to
  // the bold border. For example, "[BOLD]Arial" becomes "Arial" with kFontBlackBorderBold.
  if (request.typeface.starts_with(kBold)) {
    request.typeface.erase(0, kBold.size());
    request.effect = kFontBlackBorderBold;
  }
  AddFontLanguages(call, 4, request);
  fonts.Generate(request);
}

void GenerateInGameFontEx(const CommandCall& call, ZyFontSystem& fonts) {
  // Arguments 4 to 11 are the effect keyword, the intensity and two colour triples, so languages
  // begin at 12.
  if (!call.RequireArgsOld(12)) return;
  FontRequest request = FontRequestHead(call);
  request.effect = call.Processor().LookupKeyword(KeywordMap::kFontEffect, call.Arg(4));
  request.intensity = float(call.Float(5));
  // The text colour comes from arguments 6 to 8 and the effect colour from 9 to 11, each clamped
  // to a byte.
  request.textColour = {FontColourByte(call, 6), FontColourByte(call, 7), FontColourByte(call, 8)};
  request.effectColour = {FontColourByte(call, 9), FontColourByte(call, 10),
                          FontColourByte(call, 11)};
  AddFontLanguages(call, 12, request);
  fonts.Generate(request);
}

void GenerateFontSpecific(const CommandCall& call, ZyFontSystem& fonts) {
  // The count must be exactly six: the head, an effect keyword and a string of extra characters.
  // No language range is added, so only those characters are laid out.
  if (call.Count() != 6) {
    LogLineNumber(u"ProcessPendingCommands-CMD_GenerateFontSpecific incorrect parameter count:",
                  call.Count());
    return;
  }
  FontRequest request = FontRequestHead(call);
  request.effect = call.Processor().LookupKeyword(KeywordMap::kFontEffect, call.Arg(4));
  request.plan.extras = call.Arg(5);
  fonts.Generate(request);
}

// The file stays inside the asset folder: scripts may come from a server.
void ImportFont(const CommandCall& call, ZyFontSystem& fonts, const AssetPathGetter& asset_path) {
  if (!call.RequireArgsOld(1)) return;
  const std::u16string& file = call.Arg(0);
  // Checked before the name is joined to the asset path, so a name that climbs out of the folder
  // is never opened.
  if (!StaysBelowFolder(file)) {
    LogLinePair(u"ImportFont refused a file outside the asset folder", file);
    return;
  }
  // With no getter the file name is used as given.
  const std::u16string path = (asset_path ? asset_path() : std::u16string()) + file;
  // An optional second argument renames the font. Without it the empty name keeps the name stored
  // in the file.
  if (!fonts.Import(path, call.Count() >= 2 ? call.Arg(1) : std::u16string())) {
    LogLinePair(u"Could not import font from file", file);
  }
}

}  // namespace

void RegisterFontCommands(ZyCommandProcessor& commands, ZyFontSystem& fonts,
                          AssetPathGetter asset_path) {
  // The handlers keep this raw pointer, so the font system has to outlive the processor's
  // handlers.
  ZyFontSystem* f = &fonts;
  commands.RegisterHandler(u"GenerateInGameFont",
                           [f](const CommandCall& call) { GenerateInGameFont(call, *f); });
  commands.RegisterHandler(u"GenerateInGameFontEx",
                           [f](const CommandCall& call) { GenerateInGameFontEx(call, *f); });
  commands.RegisterHandler(u"GenerateFontSpecific",
                           [f](const CommandCall& call) { GenerateFontSpecific(call, *f); });
  // Export logs its own failures, so only the argument count is checked here.
  commands.RegisterHandler(u"ExportFont", [f](const CommandCall& call) {
    if (call.RequireArgsOld(1)) f->Export(call.Arg(0));
  });
  commands.RegisterHandler(u"ImportFont", [f, asset_path](const CommandCall& call) {
    ImportFont(call, *f, asset_path);
  });
}

}  // namespace zy
