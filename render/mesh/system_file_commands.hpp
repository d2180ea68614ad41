// LoadSystemFile: loads an engine system file by its extension: visual
// files (".dvb"), world files (".zyx") and particle system files (".psy").
#pragma once

#include <memory>

namespace zy {

class ParticleFileLoader;
class VisualFileLoader;
class WorldFileLoader;
class ZyCommandProcessor;

void RegisterSystemFileCommands(ZyCommandProcessor& commands,
                                std::shared_ptr<VisualFileLoader> visual_files,
                                std::shared_ptr<WorldFileLoader> world_files,
                                std::shared_ptr<ParticleFileLoader> particle_files = nullptr);

}  // namespace zy
