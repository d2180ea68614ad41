// Command line of zy-dvb-convert: two positional paths and a few options,
// each option taking at most one value.
#include "tools/dvb_convert/convert_options.hpp"

#include <charconv>
#include <cmath>

namespace zy {
namespace {

std::optional<float> ParseScale(const std::string& text) {
  float value = 0.0f;
  const char* end = text.data() + text.size();
  const auto [stop, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || stop != end || !std::isfinite(value) || value <= 0.0f) {
    return std::nullopt;
  }
  return value;
}

// Applies option `name` (whose value, when it takes one, is args[i + 1]);
// returns the error text, empty on success.
std::string ApplyOption(const std::vector<std::string>& args, size_t& i, ConvertOptions& options) {
  const std::string& name = args[i];
  if (name == "--z-up") {
    options.zUp = true;
    return {};
  }
  if (name != "--scale" && name != "--name" && name != "--texture-dir") {
    return "unknown option: " + name;
  }
  if (i + 1 >= args.size()) return name + " needs a value";
  const std::string& value = args[++i];
  if (name == "--scale") {
    options.scale = ParseScale(value);
    if (!options.scale) return "--scale needs a positive number: " + value;
  } else if (name == "--name") {
    if (value.empty()) return "--name needs a non-empty name";
    options.visualName = value;
  } else {
    options.textureDir = value;
  }
  return {};
}

}  // namespace

ParsedArguments ParseConvertArguments(const std::vector<std::string>& args) {
  ParsedArguments parsed;
  ConvertOptions options;
  std::vector<std::string> paths;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--help" || args[i] == "-h") {
      parsed.help = true;
      return parsed;
    }
    if (args[i].starts_with("-") && args[i].size() > 1) {
      parsed.error = ApplyOption(args, i, options);
      if (!parsed.error.empty()) return parsed;
    } else {
      paths.push_back(args[i]);
    }
  }
  if (paths.size() != 2) {
    parsed.error = "expected an input model and an output .dvb file";
    return parsed;
  }
  options.input = paths[0];
  options.output = paths[1];
  parsed.options = std::move(options);
  return parsed;
}

std::string ConvertUsage() {
  return "usage: zy-dvb-convert [options] <model.gltf|model.glb|model.obj> <output.dvb>\n"
         "Converts a glTF 2.0 or OBJ model into a Zy visual file and writes its\n"
         "textures (PNG or JPEG) beside it.\n"
         "options:\n"
         "  --scale <factor>     world feet per model unit (default: 3.28084 for glTF,\n"
         "                       whose unit is the metre; 1 for OBJ)\n"
         "  --name <name>        name of the visual (default: the output file name\n"
         "                       without its extension)\n"
         "  --texture-dir <dir>  folder the textures are written to (default: the\n"
         "                       output file's folder)\n"
         "  --z-up               the model is Z-up: turn it so that +Z becomes +Y\n"
         "  --help               this text\n"
         "The engine is Y-up and right-handed with counter-clockwise front faces, as\n"
         "glTF and most OBJ exporters are; world units are feet.\n";
}

}  // namespace zy
