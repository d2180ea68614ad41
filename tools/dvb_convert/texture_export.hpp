// Writes the textures a model uses into the texture folder and gives the
// plain file names the materials store. Image files are read relative to
// the model (any folder the model points at; glTF's %-escapes are
// understood); nothing is ever written outside the texture folder. PNG and JPEG files are copied as they are;
// other formats and every embedded image are written as PNG.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <assimp/scene.h>

#include "tools/dvb_convert/texture_file_name.hpp"

namespace zy {

class TextureExporter {
 public:
  // Embedded images without a name of their own are named `unnamed_stem`
  // followed by their number (the model's name keeps two models' images
  // apart in one texture folder).
  TextureExporter(const aiScene& scene, std::filesystem::path model_folder,
                  std::filesystem::path texture_folder, std::string unnamed_stem);

  // The written texture's file name; a reference seen before gives the same
  // name without writing again. Logs one line and gives nullopt when the
  // image is missing, does not decode or cannot be written.
  std::optional<std::u16string> Export(const std::string& reference);

  // Every file written, in order.
  const std::vector<std::filesystem::path>& Written() const { return m_written; }

 private:
  struct Image {
    std::string name;  // plain, with the extension of the bytes
    std::vector<uint8_t> bytes;
  };

  std::optional<Image> LoadEmbedded(const aiTexture& texture, int index, const std::string& reference);
  std::optional<Image> LoadFile(const std::string& reference);
  bool Write(const Image& image);

  const aiScene& m_scene;
  std::filesystem::path m_modelFolder;
  std::filesystem::path m_textureFolder;
  std::string m_unnamedStem;
  TextureNameRegistry m_names;
  std::map<std::string, std::u16string> m_exported;  // reference -> name
  std::vector<std::filesystem::path> m_written;
};

}  // namespace zy
