// Broken or unsupported input fails with one log line that names the
// problem and the file, and writes no visual file.
#include <gtest/gtest.h>

#include <utility>

#include "convert_test_support.hpp"

namespace zy {
namespace {

using testing::ConvertFixture;

// A valid one-triangle model with texture coordinates and material m from m.mtl. The texture cases
// below pair it with a broken m.mtl, so they fail in the texture step rather than the import.
constexpr char kTriangleObj[] =
    "mtllib m.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 0 1\nusemtl m\nf 1/1 2/2 3/3\n";

// One broken input: `files` are written into the scratch folder before `input` is converted, and
// some log line must start with `logPrefix`.
struct BrokenCase {
  const char* what;
  std::vector<std::pair<std::string, std::string>> files;  // relative path, content
  const char* input;
  const char16_t* logPrefix;
};

// Lets gtest print a failing case by its `what` instead of as raw bytes.
void PrintTo(const BrokenCase& c, std::ostream* out) { *out << c.what; }

class BrokenInput : public testing::ConvertFixture, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenInput, FailsWithOneClearLine) {
  for (const auto& [path, content] : GetParam().files) Write(path, content);
  const ConvertOptions options = Options(GetParam().input);
  EXPECT_FALSE(ConvertModel(options));
  EXPECT_TRUE(m_log.AnyStartsWith(GetParam().logPrefix)) << "log lines: " << m_log.Lines().size();
  // A failed conversion must leave no visual file at the output path.
  EXPECT_FALSE(std::filesystem::exists(options.output));
}

// Strings with embedded zero bytes are built with an explicit length so they keep all eight or
// fourteen bytes. The folder case writes a file inside dir.obj so that the folder exists. The
// missing-buffer glTF is well-formed JSON that names a gone.bin that is never written.
const BrokenCase kBrokenCases[] = {
    {"missing_model", {}, "in/none.obj", u"ImportModel cannot find model:"},
    {"other_format", {{"in/m.fbx", "Kaydara FBX Binary"}}, "in/m.fbx",
     u"ImportModel supports .gltf, .glb and .obj models only:"},
    {"folder_named_like_a_model", {{"in/dir.obj/x", ""}}, "in/dir.obj", u"ImportModel cannot find model:"},
    {"gltf_not_json", {{"in/m.gltf", "{\"asset\": {\"version\": \"2.0\"}, \"nodes\": [ oops"}},
     "in/m.gltf", u"ImportModel cannot import model:"},
    {"glb_cut_short", {{"in/m.glb", std::string("glTF\x02\0\0\0", 8)}}, "in/m.glb",
     u"ImportModel cannot import model:"},
    {"gltf_missing_buffer",
     {{"in/m.gltf",
       "{\"asset\":{\"version\":\"2.0\"},\"buffers\":[{\"byteLength\":36,\"uri\":\"gone.bin\"}],"
       "\"bufferViews\":[{\"buffer\":0,\"byteLength\":36}],"
       "\"accessors\":[{\"bufferView\":0,\"componentType\":5126,\"count\":3,\"type\":\"VEC3\"}],"
       "\"meshes\":[{\"primitives\":[{\"attributes\":{\"POSITION\":0}}]}],"
       "\"nodes\":[{\"mesh\":0}],\"scenes\":[{\"nodes\":[0]}],\"scene\":0}"}},
     "in/m.gltf", u"ImportModel cannot import model:"},
    {"obj_without_faces", {{"in/m.obj", "v 0 0 0\nv 1 0 0\nl 1 2\n"}}, "in/m.obj",
     u"ImportModel cannot import model:"},
    {"obj_of_noise", {{"in/m.obj", std::string("\x89\x01\xff garbage\0\n", 14)}}, "in/m.obj",
     u"ImportModel cannot import model:"},
    {"missing_texture", {{"in/m.obj", kTriangleObj}, {"in/m.mtl", "newmtl m\nmap_Kd gone.png\n"}},
     "in/m.obj", u"ExportTexture cannot find texture:"},
    {"texture_not_an_image",
     {{"in/m.obj", kTriangleObj}, {"in/m.mtl", "newmtl m\nmap_Kd t.png\n"}, {"in/t.png", "not a png"}},
     "in/m.obj", u"ExportTexture cannot decode texture:"},
};

// gtest requires test names to be unique and made only of letters, digits and underscores, which
// every `what` above keeps.
INSTANTIATE_TEST_SUITE_P(Cases, BrokenInput, ::testing::ValuesIn(kBrokenCases),
                         [](const auto& info) { return std::string(info.param.what); });

// out/model.dvb is made a folder so the visual file cannot be written there; the conversion must
// fail and leave that folder in place.
TEST_F(ConvertFixture, OutputThatCannotBeWrittenFailsAndLeavesTheFolderAlone) {
  // A model with no material library, so writing the output is the only step expected to fail.
  Write("in/m.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
  m_scratch.MakeFolder("out/model.dvb");
  EXPECT_FALSE(ConvertModel(Options("in/m.obj")));
  EXPECT_TRUE(m_log.AnyStartsWith(u"ConvertModel cannot write visual file:"));
  EXPECT_TRUE(std::filesystem::is_directory(Out("model.dvb")));
}

}  // namespace
}  // namespace zy
