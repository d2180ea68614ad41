// Coronas: glow sprites that corona modifiers (not built yet) add to the
// scene each frame. They are drawn at the end of the scene passes as quads
// facing the viewer, without depth test, their strength following their
// intensity (occlusion comes only from the modifier's fade).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/matrix4.hpp"
#include "render/gl/gl_api.hpp"

namespace zy {

class CZyMesh;
class VisualRenderer;
class ZyStateManager;
class ZyTextureDB;
struct ViewInfo;

struct Corona {
  std::u16string texture;
  Point3 position;
  float size = 1.0f;
  float intensity = 1.0f;
};

class Coronas {
 public:
  explicit Coronas(ZyTextureDB& textures);
  virtual ~Coronas();
  Coronas(const Coronas&) = delete;
  Coronas& operator=(const Coronas&) = delete;

  void Add(const Corona& corona) { m_list.push_back(corona); }
  void Clear() { m_list.clear(); }
  bool Empty() const { return m_list.empty(); }

  void Draw(ZyStateManager& state, VisualRenderer& renderer, const ViewInfo& view);

 private:
  GLuint Texture(const std::u16string& name);
  void MakeQuad();

  ZyTextureDB& m_textures;
  std::vector<Corona> m_list;
  std::unique_ptr<CZyMesh> m_quad;
  std::map<std::u16string, bool> m_loadTried;  // a failing load is not retried every frame
};

// A quad mesh kept in client memory: four corners from (x, y) with size
// w x h at z = 0, normals along z, and `sets` texture coordinate sets (set 0
// runs v downwards from the first corner, set 1 upwards).
std::unique_ptr<CZyMesh> MakeQuadMesh(float x, float y, float w, float h, int sets);

}  // namespace zy
