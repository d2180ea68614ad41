// Import, build, write, and the settings that follow from the options.
#include "tools/dvb_convert/convert.hpp"

#include <functional>
#include <system_error>

#include "assets/file_io.hpp"
#include "platform/log.hpp"
#include "platform/text.hpp"
#include "scene/mesh/visual_file.hpp"
#include "scene/world/world_file.hpp"
#include "tools/dvb_convert/model_import.hpp"
#include "tools/dvb_convert/texture_export.hpp"
#include "tools/dvb_convert/texture_file_name.hpp"
#include "tools/dvb_convert/visual_builder.hpp"
#include "tools/dvb_convert/world_builder.hpp"

namespace zy {
namespace {

// Turns parsed options into a converted model. SettingsOf takes the visual's name from --name or
// else the output's stem, its scale from --scale or else the input format's default, and the Z-up
// flag. ConvertToVisual imports the model, exports its textures and builds the visual;
// ConvertToWorld builds a world from that visual. ConvertModel picks one or the other by the
// output's extension and writes the result through WriteOutputFile. Each step returns nullptr or
// false when the one before it failed, so a failure stops the chain before the output file is
// written.
VisualSettings SettingsOf(const ConvertOptions& options, ModelFormat format) {
  VisualSettings settings;
  const std::string name =
      options.visualName.empty() ? options.output.stem().string() : options.visualName;
  settings.name = Utf8ToUtf16(name);
  settings.scale = options.scale.value_or(DefaultScaleOf(format));
  settings.zUp = options.zUp;
  return settings;
}

void NoteLeftOut(const aiScene& scene, const std::u16string& visual) {
  if (scene.HasAnimations()) LogLinePair(u"ConvertModel leaves out the animations of", visual);
  // The skin note is logged once, at the first mesh with bones, however many meshes have them.
  for (unsigned i = 0; i < scene.mNumMeshes; ++i) {
    if (scene.mMeshes[i]->HasBones()) {
      LogLinePair(u"ConvertModel leaves out the skin (bones) of", visual);
      return;
    }
  }
}

// A file that was not written whole is removed, so no half file is ever
// left for the engine to load. `what` names the kind of file for the log.
bool WriteOutputFile(const std::filesystem::path& output, std::u16string_view what,
                     const std::function<bool(ZyFileIO&)>& write) {
  std::error_code ec;
  // A failed create_directories surfaces as a failed Open below; ec only keeps it from throwing.
  if (output.has_parent_path()) std::filesystem::create_directories(output.parent_path(), ec);
  const std::u16string path = Utf8ToUtf16(output.string());
  ZyFileIO file;
  bool ok = file.Open(nullptr, true, path, ZyFileIO::kWrite);
  if (ok) {
    ok = write(file);
    // Close is called before the && is evaluated, so the file is closed even when write failed,
    // and a failed Close also counts as failure.
    ok = file.Close() && ok;
    // Removal happens only after a successful Open, so a failed Open never deletes a file already
    // at that path.
    if (!ok) std::filesystem::remove(output, ec);
  }
  if (!ok) LogLinePair(u"ConvertModel cannot write " + std::u16string(what), path);
  return ok;
}

}  // namespace

std::filesystem::path TextureFolderOf(const ConvertOptions& options) {
  if (!options.textureDir.empty()) return options.textureDir;
  const std::filesystem::path folder = options.output.parent_path();
  // An output without a folder, such as out.dvb, gives "." rather than an empty path.
  return folder.empty() ? std::filesystem::path(".") : folder;
}

std::unique_ptr<ZyVisual> ConvertToVisual(const ConvertOptions& options) {
  const std::unique_ptr<ImportedModel> model = ImportModel(options.input);
  if (!model) return nullptr;
  const VisualSettings settings = SettingsOf(options, *ModelFormatOf(options.input));
  const std::filesystem::path model_folder = options.input.parent_path();
  TextureExporter textures(*model->scene, model_folder.empty() ? "." : model_folder,
                           TextureFolderOf(options),
                           PlainTextureName(options.input.stem().string()) + "_texture");
  std::unique_ptr<ZyVisual> visual = BuildVisual(*model->scene, settings, textures);
  // Left-out animations and skins are noted only for a visual that was actually built.
  if (visual) NoteLeftOut(*model->scene, settings.name);
  return visual;
}

std::unique_ptr<ZyWorldData> ConvertToWorld(const ConvertOptions& options) {
  const std::unique_ptr<ZyVisual> visual = ConvertToVisual(options);
  if (!visual) return nullptr;
  WorldSettings settings;
  settings.folder = Utf8ToUtf16(options.folder);
  settings.regionMargin = options.regionMargin;
  return BuildWorld(*visual, settings);
}

bool ConvertModel(const ConvertOptions& options) {
  if (WritesWorldFile(options)) {
    const std::unique_ptr<ZyWorldData> world = ConvertToWorld(options);
    // && keeps WriteOutputFile from running, and so from creating a file, when no world was built.
    return world && WriteOutputFile(options.output, u"world file", [&world](ZyFileIO& file) {
             return WriteWorldFile(file, *world);
           });
  }
  const std::unique_ptr<ZyVisual> visual = ConvertToVisual(options);
  return visual && WriteOutputFile(options.output, u"visual file", [&visual](ZyFileIO& file) {
           // The visual file writer takes a list of visuals; this passes a list of one.
           return WriteVisualFile(file, {visual.get()});
         });
}

}  // namespace zy
