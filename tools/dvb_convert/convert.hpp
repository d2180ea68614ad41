// The conversion as a whole: import the model, write its textures, build
// its visual, write the visual file; or, for a world file, build the world
// from the visual's nodes and write that. Every failure is one log line;
// the command-line tool sends the log to standard error.
#pragma once

#include <filesystem>
#include <memory>

#include "scene/records/visual.hpp"
#include "scene/world/world_data.hpp"
#include "tools/dvb_convert/convert_options.hpp"

namespace zy {

// The folder the textures go to: the option, else the output's folder.
std::filesystem::path TextureFolderOf(const ConvertOptions& options);

// Imports the model and builds its visual, writing its textures into the
// texture folder; nullptr when anything fails.
std::unique_ptr<ZyVisual> ConvertToVisual(const ConvertOptions& options);

// ConvertToVisual, then its world objects and octree (BuildWorld) with the
// folder and region margin of the options; nullptr when anything fails.
std::unique_ptr<ZyWorldData> ConvertToWorld(const ConvertOptions& options);

// ConvertToVisual or, for a ".zyx" output, ConvertToWorld, then the file at
// the output path. A failed conversion leaves no file behind.
bool ConvertModel(const ConvertOptions& options);

}  // namespace zy
