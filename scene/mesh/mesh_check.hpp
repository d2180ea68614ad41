// The consistency a mesh needs before anything reads its arrays: the
// format, the stride, the float count, the index type and values, and the
// coordinate sets its material's slots draw with. Meshes read from files
// are checked as they are read; meshes about to be written, before.
#pragma once

#include <optional>
#include <string>

namespace zy {

class CZyMesh;

struct MeshProblem {
  std::u16string text;   // what is wrong
  std::u16string value;  // the offending value
};

// The first problem of the mesh itself (not its sub-meshes), or none.
std::optional<MeshProblem> FindMeshProblem(const CZyMesh& mesh);
// The same for the mesh and every sub-mesh, at any depth.
std::optional<MeshProblem> FindMeshTreeProblem(const CZyMesh& mesh);

// One log line: "<operation> refused a mesh, <problem>:<value>".
void LogMeshProblem(std::u16string_view operation, const MeshProblem& problem);

}  // namespace zy
