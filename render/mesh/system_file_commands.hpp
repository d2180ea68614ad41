// LoadSystemFile: loads an engine system file by its extension: visual
// files (".dvb") and world files (".zyx"); particle system files (".psy")
// join through the same handler when their loader exists.
#pragma once

#include <memory>

namespace zy {

class VisualFileLoader;
class WorldFileLoader;
class ZyCommandProcessor;

void RegisterSystemFileCommands(ZyCommandProcessor& commands,
                                std::shared_ptr<VisualFileLoader> visual_files,
                                std::shared_ptr<WorldFileLoader> world_files);

}  // namespace zy
