// Command line of zy-dvb-convert: two positional paths and a few options,
// each option taking at most one value.
#include "tools/dvb_convert/convert_options.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace zy {
namespace {

// Turns the argument list into ConvertOptions or an error text. ParseConvertArguments walks the
// list once: an argument that starts with '-' and is longer than one character goes to
// ApplyOption, and any other is kept as a path. ApplyOption handles --z-up itself and passes
// options that take a value to ApplyOptionValue, whose numbers come from ParseOptionNumber; that
// accepts only text from_chars consumes whole into a finite value, so "2x", " 2" and "inf" all
// fail. Parsing stops at the first error or at --help. After the loop exactly two paths must
// remain, and CheckOutputKind rejects options that do not fit the kind of output file.
std::optional<float> ParseOptionNumber(const std::string& text) {
  float value = 0.0f;
  const char* end = text.data() + text.size();
  const auto [stop, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<float> ParseScale(const std::string& text) {
  const std::optional<float> value = ParseOptionNumber(text);
  // "0" and "-1" give nullopt, while "0.5" gives 0.5.
  return value && *value > 0.0f ? value : std::nullopt;
}

std::optional<float> ParseRegionMargin(const std::string& text) {
  const std::optional<float> value = ParseOptionNumber(text);
  return value && *value >= 0.0f ? value : std::nullopt;
}

bool IsWorldOption(const std::string& name) {
  return name == "--folder" || name == "--region-margin";
}

bool TakesValue(const std::string& name) {
  // --z-up is absent here because it takes no value; ApplyOption matches it before asking this.
  return name == "--scale" || name == "--name" || name == "--texture-dir" || IsWorldOption(name);
}

// Sets option `name` from `value`; returns the error text, empty on success.
std::string ApplyOptionValue(const std::string& name, const std::string& value,
                             ConvertOptions& options) {
  if (name == "--scale") {
    options.scale = ParseScale(value);
    if (!options.scale) return "--scale needs a positive number: " + value;
  } else if (name == "--name") {
    if (value.empty()) return "--name needs a non-empty name";
    options.visualName = value;
  } else if (name == "--region-margin") {
    options.regionMargin = ParseRegionMargin(value);
    if (!options.regionMargin) return "--region-margin needs a number of feet, 0 or more: " + value;
  } else if (name == "--folder") {
    options.folder = value;
  } else {
    // Only --texture-dir reaches this branch, since ApplyOption calls this only for names
    // TakesValue accepts and the other four are matched above.
    options.textureDir = value;
  }
  return {};
}

// Applies option args[i] (whose value, when it takes one, is args[i + 1]);
// returns the error text, empty on success.
std::string ApplyOption(const std::vector<std::string>& args, size_t& i, ConvertOptions& options) {
  const std::string& name = args[i];
  if (name == "--z-up") {
    options.zUp = true;
    return {};
  }
  if (!TakesValue(name)) return "unknown option: " + name;
  if (i + 1 >= args.size()) return name + " needs a value";
  // The pre-increment moves i onto the value, so the caller's ++i steps past it. A value beginning
  // with '-' is taken as given: "--folder --z-up" sets the folder to "--z-up".
  return ApplyOptionValue(name, args[++i], options);
}

// The options that belong to one kind of output only.
std::string CheckOutputKind(const ConvertOptions& options, bool world_option_given) {
  const bool world = WritesWorldFile(options);
  // The two checks cannot both fail, since the first needs a visual output and the second a world
  // output.
  if (world_option_given && !world) return "--folder and --region-margin apply to world files (.zyx) only";
  if (world && !options.visualName.empty()) return "--name applies to visual files (.dvb) only";
  return {};
}

}  // namespace

bool WritesWorldFile(const ConvertOptions& options) {
  // The extension is lowered first, so out.ZYX also writes a world file; any other extension, or
  // none, means a visual file.
  std::string ext = options.output.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return ext == ".zyx";
}

ParsedArguments ParseConvertArguments(const std::vector<std::string>& args) {
  ParsedArguments parsed;
  ConvertOptions options;
  std::vector<std::string> paths;
  bool world_option_given = false;
  for (size_t i = 0; i < args.size(); ++i) {
    // Help returns at once, even ahead of later errors, but an error in an option before it has
    // already returned.
    if (args[i] == "--help" || args[i] == "-h") {
      parsed.help = true;
      return parsed;
    }
    // A lone "-" has size 1 and is kept as a path.
    if (args[i].starts_with("-") && args[i].size() > 1) {
      // The flag is kept across the loop because the output path, which decides the file kind, may
      // come after the option.
      world_option_given = world_option_given || IsWorldOption(args[i]);
      parsed.error = ApplyOption(args, i, options);
      if (!parsed.error.empty()) return parsed;
    } else {
      paths.push_back(args[i]);
    }
  }
  // None, one or three paths all give this same message.
  if (paths.size() != 2) {
    parsed.error = "expected an input model and an output .dvb or .zyx file";
    return parsed;
  }
  options.input = paths[0];
  options.output = paths[1];
  parsed.error = CheckOutputKind(options, world_option_given);
  // On any error parsed.options is left default-constructed.
  if (parsed.error.empty()) parsed.options = std::move(options);
  return parsed;
}

std::string ConvertUsage() {
  return "usage: zy-dvb-convert [options] <model.gltf|model.glb|model.obj> <output.dvb|output.zyx>\n"
         "Converts a glTF 2.0 or OBJ model into a Zy visual file (.dvb) or, when the\n"
         "output is named .zyx, into a world file, and writes its textures (PNG or\n"
         "JPEG) beside it.\n"
         "options:\n"
         "  --scale <factor>     world feet per model unit (default: 3.28084 for glTF,\n"
         "                       whose unit is the metre; 1 for OBJ)\n"
         "  --name <name>        name of the visual (default: the output file name\n"
         "                       without its extension); visual files only\n"
         "  --texture-dir <dir>  folder the textures are written to (default: the\n"
         "                       output file's folder)\n"
         "  --z-up               the model is Z-up: turn it so that +Z becomes +Y\n"
         "  --help               this text\n"
         "world files (.zyx) only:\n"
         "  --folder <text>      the folder every world object is filed under\n"
         "                       (default: none)\n"
         "  --region-margin <feet>\n"
         "                       draw each object through the octree, seen from its\n"
         "                       bounds grown by this many feet (default: every\n"
         "                       object is always drawn)\n"
         "A world file holds one world object per mesh of the model, named after its\n"
         "node, placed where the node places it, and an octree with every triangle.\n"
         "The engine is Y-up and right-handed with counter-clockwise front faces, as\n"
         "glTF and most OBJ exporters are; world units are feet.\n";
}

}  // namespace zy
