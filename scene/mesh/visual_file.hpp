// The visual file (".dvb"): int version (1), int visual count, then that
// many visual records. Nothing else: no header, no trailer. Loading paths
// (LoadSystemFile, the load batch) read it whole before anything reaches the
// visual database; the model converter writes it.
#pragma once

#include <memory>
#include <vector>

#include "assets/file_io.hpp"
#include "scene/records/visual.hpp"

namespace zy {

inline constexpr int32_t kVisualFileVersion = 1;

// Reads every visual of the file into `out` (appended). False when the file
// stops short or a mesh in it is refused (logged); `out` then holds only
// the visuals read whole before that point.
bool ReadVisualFile(ZyFileIO& in, std::vector<std::unique_ptr<ZyVisual>>& out);

// Writes the non-null visuals in order. Writing recomputes each visual's
// bounds and folds working copies back into the stored vertices, as the
// records do, so the visuals are not const. Refuses (logged, nothing
// written) when a mesh would not read back.
bool WriteVisualFile(ZyFileIO& out, const std::vector<ZyVisual*>& visuals);

// Every mesh of the visual's nodes with its sub-meshes, each once (instance
// nodes share theirs), parents before their sub-meshes.
std::vector<std::shared_ptr<CZyMesh>> VisualMeshes(const ZyVisual& visual);
// The node meshes only, each once.
std::vector<CZyMesh*> NodeMeshes(const ZyVisual& visual);

}  // namespace zy
