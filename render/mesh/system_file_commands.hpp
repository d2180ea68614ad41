// LoadSystemFile: loads an engine system file by its extension. Visual
// files (".dvb") load here; world (".zyx") and particle system (".psy")
// files join through the same handler when their loaders exist.
#pragma once

#include <memory>

namespace zy {

class VisualFileLoader;
class ZyCommandProcessor;

void RegisterSystemFileCommands(ZyCommandProcessor& commands,
                                std::shared_ptr<VisualFileLoader> visual_files);

}  // namespace zy
