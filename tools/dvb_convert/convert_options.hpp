// The converter's settings and the command line that sets them:
//   zy-dvb-convert [options] <model.gltf|model.glb|model.obj> <output.dvb|output.zyx>
// An output named ".zyx" (any letter case) is a world file; any other name
// gets a visual file. Parsing never exits or prints; main decides what to
// do with the result.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zy {

struct ConvertOptions {
  std::filesystem::path input;
  std::filesystem::path output;
  // Where the textures are written; empty: the output file's folder.
  std::filesystem::path textureDir;
  // World feet per model unit; unset: the model format's own unit (below).
  std::optional<float> scale;
  // The visual's name; empty: the output file name without its extension.
  std::string visualName;
  // The model is Z-up: it is turned so that its +Z becomes the engine's +Y.
  bool zUp = false;
  // World files: the folder every object is filed under.
  std::string folder;
  // World files: set, every object is drawn through the octree from its
  // bounds grown by this many feet; unset, every object is always drawn.
  std::optional<float> regionMargin;
};

// The output is a world file (".zyx").
bool WritesWorldFile(const ConvertOptions& options);

struct ParsedArguments {
  std::optional<ConvertOptions> options;  // set when the line was usable
  bool help = false;                      // --help was asked for
  std::string error;                      // why the line was refused
};

ParsedArguments ParseConvertArguments(const std::vector<std::string>& args);

// The usage text printed for --help and after a refused command line.
std::string ConvertUsage();

}  // namespace zy
