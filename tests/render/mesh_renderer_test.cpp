// MeshRenderer over a recording GL: buffer pairs as prepared, the two
// "sever error" lines, client arrays in and out of buffers, the draw calls
// of each primitive kind with the triangle counter, and the cached binding.
#include <gtest/gtest.h>

#include <vector>

#include "mesh_gl_fixture.hpp"
#include "platform/scratch_folder.hpp"
#include "texture_test_images.hpp"

namespace zy {
namespace {

using testing::MeshFixture;
using testing::MeshFrom;

// GlCall stores its arguments as doubles, so these enums are kept as doubles for the expected
// lists.
constexpr double kArray = GL_ARRAY_BUFFER;
constexpr double kElements = GL_ELEMENT_ARRAY_BUFFER;
constexpr double kFloat = GL_FLOAT;
constexpr double kStatic = GL_STATIC_DRAW;

// Copies size bytes from data, for comparing against what a buffer was given.
std::vector<uint8_t> BytesOf(const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  return {p, p + size};
}

// The tex-coord disables of units `from` up to the driver's 8.
void AddDisables(std::vector<GlCall>& calls, int from, int to = 8) {
  // Each unit gets its own ClientActiveTexture before its DisableClientState, since the
  // texture-coordinate array state belongs to the active client unit.
  for (int unit = from; unit < to; ++unit) {
    calls.push_back({"ClientActiveTexture", {double(GL_TEXTURE0 + unit)}});
    calls.push_back({"DisableClientState", {double(GL_TEXTURE_COORD_ARRAY)}});
  }
}

class MeshRendererTest : public ::testing::Test {
 protected:
  testing::RenderLog log;
  testing::MeshGl fake;
  // This reference is valid because fake is declared, and so built, before it.
  MeshRenderer& renderer = *fake.renderer;
};

// The vertex buffer comes first and the index buffer second, each bound, filled and unbound. The
// 120 bytes are three 40-byte vertices, and the 6 bytes are three 16-bit indices. The recording GL
// names the buffers 1 and 2 in order, and the pair is filed under both names.
TEST_F(MeshRendererTest, PreparingAGpuMeshUploadsAndFilesItsBufferPair) {
  auto mesh = MeshFrom(testing::TriangleMesh());
  renderer.Prepare(*mesh);
  EXPECT_TRUE(mesh->prepared);
  EXPECT_EQ(fake.gl->calls, (std::vector<GlCall>{
                                {"GenBuffers", {1, 1}},
                                {"BindBuffer", {kArray, 1}},
                                {"BufferData", {kArray, 120, 1, kStatic}},
                                {"BindBuffer", {kArray, 0}},
                                {"GenBuffers", {1, 2}},
                                {"BindBuffer", {kElements, 2}},
                                {"BufferData", {kElements, 6, 1, kStatic}},
                                {"BindBuffer", {kElements, 0}},
                            }));
  EXPECT_EQ(mesh->vertexBuffer, 1u);
  EXPECT_EQ(mesh->indexBuffer, 2u);
  EXPECT_EQ(fake.gl->bufferContents[1], BytesOf(mesh->vertices.data(), 120));
  EXPECT_EQ(fake.gl->bufferContents[2], BytesOf(mesh->indices.Data(), 6));
  ASSERT_TRUE(fake.Buffers().FindByVertexBuffer(1));
  EXPECT_EQ(fake.Buffers().FindByIndexBuffer(2)->vertexBuffer, 1u);
  fake.gl->calls.clear();
  // Preparing an already prepared mesh sends nothing.
  renderer.Prepare(*mesh);
  EXPECT_TRUE(fake.gl->calls.empty());
}

TEST_F(MeshRendererTest, ClientMemoryMeshesGetNoBuffers) {
  MeshFixture m = testing::TriangleMesh();
  m.bufferMode = kBufferModeClient;
  auto mesh = MeshFrom(m);
  renderer.Prepare(*mesh);
  EXPECT_TRUE(mesh->prepared);
  EXPECT_EQ(mesh->vertexBuffer, 0u);
  EXPECT_EQ(fake.gl->Count("GenBuffers"), 0u);
}

TEST(MeshRendererNoBuffers, WithoutBufferObjectsMeshesArePreparedAndDrawnFromMemory) {
  // Without the buffer-object extension, the mesh still counts as prepared and draws from client
  // memory.
  testing::MeshGl fake(testing::DriverWithout("GL_ARB_vertex_buffer_object"));
  auto mesh = MeshFrom(testing::TriangleMesh());
  fake.renderer->Prepare(*mesh);
  EXPECT_TRUE(mesh->prepared);
  fake.renderer->Draw(*mesh);
  EXPECT_EQ(fake.gl->Count("GenBuffers"), 0u);
  EXPECT_EQ(fake.gl->Count("BindBuffer"), 0u);
  const GlCall draw = fake.gl->Named("DrawElements").at(0);
  // The index argument is the address of the mesh's own index data rather than a buffer offset.
  EXPECT_EQ(draw.args[3], double(reinterpret_cast<uintptr_t>(mesh->indices.Data())));
}

// generation is the GenBuffers call, counted from 1, that hands out 0; line is the log text
// expected for that failure.
struct GenerationFailure {
  int generation;
  const char16_t* line;
};

class BufferGenerationFailures : public ::testing::TestWithParam<GenerationFailure> {};

// When the index generation fails, the vertex buffer already made must go too, so nothing stays
// live and nothing is filed.
TEST_P(BufferGenerationFailures, AreLoggedLeaveNothingLiveAndAreRetried) {
  testing::RenderLog log;
  testing::MeshGl fake;
  fake.gl->zeroOnGeneration = GetParam().generation;
  auto mesh = MeshFrom(testing::TriangleMesh());
  fake.renderer->Prepare(*mesh);
  EXPECT_TRUE(log.Contains(GetParam().line));
  EXPECT_FALSE(mesh->prepared);
  EXPECT_EQ(mesh->vertexBuffer, 0u);
  EXPECT_TRUE(fake.gl->liveBuffers.empty());
  EXPECT_EQ(fake.Buffers().Count(), 0u);

  // Bind prepares the unprepared mesh again. The zero was tied to one generation count, so the
  // later calls get real names.
  fake.renderer->Bind(*mesh);  // retried, and this time it works
  EXPECT_TRUE(mesh->prepared);
  EXPECT_NE(mesh->vertexBuffer, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BufferGenerationFailures,
    ::testing::Values(GenerationFailure{1, u"sever error glGenBuffersARB VERTEXBUFFER Failed"},
                      GenerationFailure{2, u"sever error glGenBuffersARB INDECIE Failed"}));

// The layout is vertex at 0, normal at 12 and coordinate sets at 24 and 32, in a 40-byte stride.
// The colour array is off because the format has none, units 2 to 7 are switched off, and unit 0
// is left active.
TEST_F(MeshRendererTest, BindingABufferMeshPointsTheArraysAtOffsets) {
  auto mesh = MeshFrom(testing::TriangleMesh());
  renderer.Prepare(*mesh);
  fake.gl->calls.clear();
  renderer.Bind(*mesh);
  std::vector<GlCall> expected{
      {"BindBuffer", {kArray, 1}},
      {"BindBuffer", {kElements, 2}},
      {"EnableClientState", {GL_VERTEX_ARRAY}},
      {"VertexPointer", {3, kFloat, 40, 0}},
      {"EnableClientState", {GL_NORMAL_ARRAY}},
      {"NormalPointer", {kFloat, 40, 12}},
      {"DisableClientState", {GL_COLOR_ARRAY}},
      {"ClientActiveTexture", {GL_TEXTURE0}},
      {"EnableClientState", {GL_TEXTURE_COORD_ARRAY}},
      {"TexCoordPointer", {2, kFloat, 40, 24}},
      {"ClientActiveTexture", {GL_TEXTURE1}},
      {"EnableClientState", {GL_TEXTURE_COORD_ARRAY}},
      {"TexCoordPointer", {2, kFloat, 40, 32}},
  };
  AddDisables(expected, 2);
  expected.push_back({"ClientActiveTexture", {GL_TEXTURE0}});
  EXPECT_EQ(fake.gl->calls, expected);

  fake.gl->calls.clear();
  renderer.Bind(*mesh);
  // The state cache remembers the bound vertex buffer, so binding the same pair again records
  // nothing.
  EXPECT_TRUE(fake.gl->calls.empty()) << "the same pair binds once";
}

// Colour after normal, tangent and binormal; the tangent and binormal ride
// on the units after the slots' coordinate sets.
TEST_F(MeshRendererTest, ColourTangentAndBinormalArraysFollowTheLayout) {
  MeshFixture m = testing::TriangleMesh();
  m.format.tangents = m.format.binormals = m.format.colour = 1;
  m.format.sets = 1;
  m.material = testing::MaterialRecord(testing::SixteenSlots({{8448, 0, u"A"}}));
  // Position takes 3 floats; normal, tangent and binormal 9; colour 4; and one coordinate set 2.
  // That makes 18 floats, or 72 bytes.
  m.strideBytes = 4 * (3 + 9 + 4 + 2);
  m.floatCount = 3 * 18;
  m.vertices.assign(54, 1.0f);
  auto mesh = MeshFrom(m);
  renderer.Prepare(*mesh);
  fake.gl->calls.clear();
  renderer.Bind(*mesh);
  // Offsets follow that order. Tangent (24) and binormal (36) go out as 3-component coordinates on
  // units 1 and 2, colour sits at 48 and the coordinate set at 64.
  std::vector<GlCall> expected{
      {"BindBuffer", {kArray, 1}},
      {"BindBuffer", {kElements, 2}},
      {"EnableClientState", {GL_VERTEX_ARRAY}},
      {"VertexPointer", {3, kFloat, 72, 0}},
      {"EnableClientState", {GL_NORMAL_ARRAY}},
      {"NormalPointer", {kFloat, 72, 12}},
      {"EnableClientState", {GL_COLOR_ARRAY}},
      {"ColorPointer", {4, kFloat, 72, 48}},
      {"ClientActiveTexture", {GL_TEXTURE0}},
      {"EnableClientState", {GL_TEXTURE_COORD_ARRAY}},
      {"TexCoordPointer", {2, kFloat, 72, 64}},
      {"ClientActiveTexture", {GL_TEXTURE1}},
      {"EnableClientState", {GL_TEXTURE_COORD_ARRAY}},
      {"TexCoordPointer", {3, kFloat, 72, 24}},
      {"ClientActiveTexture", {GL_TEXTURE2}},
      {"EnableClientState", {GL_TEXTURE_COORD_ARRAY}},
      {"TexCoordPointer", {3, kFloat, 72, 36}},
  };
  // Units 3 to 7 carry nothing.
  AddDisables(expected, 3);
  expected.push_back({"ClientActiveTexture", {GL_TEXTURE0}});
  EXPECT_EQ(fake.gl->calls, expected);
}

TEST(MeshRendererSingleTexture, WithoutMultitextureOnlySlotZerosSetIsUsed) {
  testing::FakeDriver driver = testing::DriverWithout("GL_ARB_multitexture");
  driver.version = "1.2";  // multitexture is core from 1.3
  testing::MeshGl fake(driver);
  ASSERT_FALSE(fake.state->Device().Caps().multitexture);
  MeshFixture m = testing::TriangleMesh();
  // Slot 0 reads coordinate set 1, so the single pointer lands at offset 32 with no unit
  // switching.
  m.material = testing::MaterialRecord(testing::SixteenSlots({{8448, 1, u"A"}, {8448, 0, u"B"}}));
  auto mesh = MeshFrom(m);
  fake.renderer->Prepare(*mesh);
  fake.gl->calls.clear();
  fake.renderer->Bind(*mesh);
  EXPECT_EQ(fake.gl->Count("ClientActiveTexture"), 0u);
  const auto pointers = fake.gl->Named("TexCoordPointer");
  ASSERT_EQ(pointers.size(), 1u);
  EXPECT_EQ(pointers[0], (GlCall{"TexCoordPointer", {2, kFloat, 40, 32}}));

  // Slot 0 now asks for no coordinate set.
  mesh->material->slots[0].coordSet = -1;
  // Without forgetting the cached buffer, the second Bind of the same pair would record nothing.
  fake.state->Cache().ForgetVertexBuffer(mesh->vertexBuffer);
  fake.gl->calls.clear();
  fake.renderer->Bind(*mesh);
  EXPECT_EQ(fake.gl->Count("TexCoordPointer"), 0u);
  EXPECT_EQ(fake.gl->Named("DisableClientState").back(),
            (GlCall{"DisableClientState", {GL_TEXTURE_COORD_ARRAY}}));
}

// Moving from a buffer mesh to a memory mesh zeroes both buffer bindings before the pointers. The
// pointers then carry addresses inside the mesh's vertex array.
TEST_F(MeshRendererTest, AMemoryMeshUnbindsTheBuffersAndPointsIntoItsVertices) {
  auto gpu = MeshFrom(testing::TriangleMesh());
  MeshFixture m = testing::TriangleMesh();
  m.bufferMode = kBufferModeClient;
  auto memory = MeshFrom(m);
  renderer.Bind(*gpu);
  fake.gl->calls.clear();
  renderer.Bind(*memory);
  ASSERT_GE(fake.gl->calls.size(), 4u);
  EXPECT_EQ(fake.gl->calls[0], (GlCall{"BindBuffer", {kArray, 0}}));
  EXPECT_EQ(fake.gl->calls[1], (GlCall{"BindBuffer", {kElements, 0}}));
  const auto base = double(reinterpret_cast<uintptr_t>(memory->vertices.data()));
  EXPECT_EQ(fake.gl->Named("VertexPointer").at(0),
            (GlCall{"VertexPointer", {3, kFloat, 40, base}}));
  EXPECT_EQ(fake.gl->Named("NormalPointer").at(0),
            (GlCall{"NormalPointer", {kFloat, 40, base + 12}}));
  fake.gl->calls.clear();
  // The buffers are already unbound, so only the pointers are sent again.
  renderer.Bind(*memory);  // memory meshes always point their arrays again
  EXPECT_EQ(fake.gl->Count("BindBuffer"), 0u);
  EXPECT_EQ(fake.gl->Count("VertexPointer"), 1u);
}

TEST_F(MeshRendererTest, TriangleListsDrawTheirIndicesAndCountThem) {
  auto mesh = MeshFrom(testing::TriangleMesh());
  // Bind prepares the mesh on the way. The draw then records only DrawElements, with index buffer
  // offset 0.
  renderer.Bind(*mesh);
  fake.gl->calls.clear();
  fake.state->Stats().triangles = 0;
  renderer.Draw(*mesh);
  EXPECT_EQ(fake.gl->calls,
            (std::vector<GlCall>{{"DrawElements", {GL_TRIANGLES, 3, GL_UNSIGNED_SHORT, 0}}}));
  EXPECT_EQ(fake.state->Stats().triangles, 3u);

  // A set draw range switches the draw to DrawRangeElements with the range's vertex bounds, index
  // type and byte offset. The count, 3, still comes from the mesh's indices.
  mesh->drawRange = {true, 10, 13, 64, kIndexType32};
  fake.gl->calls.clear();
  renderer.Draw(*mesh);
  EXPECT_EQ(
      fake.gl->calls,
      (std::vector<GlCall>{{"DrawRangeElements", {GL_TRIANGLES, 10, 13, 3, GL_UNSIGNED_INT, 64}}}));
}

// A strip of three vertices makes 3 - 2 = 1 triangle. With a range set, the drawn vertices start
// at firstVertex.
TEST_F(MeshRendererTest, StripsDrawTheirVerticesAndCountAllButTwo) {
  MeshFixture m = testing::TriangleMesh();
  m.format.kind = kPrimitiveStrip;
  auto mesh = MeshFrom(m);
  fake.state->Stats().triangles = 0;
  renderer.Draw(*mesh);
  EXPECT_EQ(fake.gl->Named("DrawArrays").at(0), (GlCall{"DrawArrays", {GL_TRIANGLE_STRIP, 0, 3}}));
  EXPECT_EQ(fake.state->Stats().triangles, 1u);

  mesh->drawRange = {true, 40, 43, 0, kIndexType16};  // merged into a shared pair
  renderer.Draw(*mesh);
  EXPECT_EQ(fake.gl->Named("DrawArrays").at(1), (GlCall{"DrawArrays", {GL_TRIANGLE_STRIP, 40, 3}}));
}

// Drawing a mesh that another mesh's binding is still set for binds it first.
TEST_F(MeshRendererTest, DrawBindsAMeshThatIsNotBound) {
  // These are two separate meshes, so each gets its own pair.
  auto first = MeshFrom(testing::TriangleMesh());
  auto second = MeshFrom(testing::TriangleMesh(50.0f));
  renderer.Bind(*first);
  fake.gl->calls.clear();
  // second was never bound, so Draw binds it first and records the draw last.
  renderer.Draw(*second);
  ASSERT_GE(fake.gl->calls.size(), 2u);
  EXPECT_EQ(fake.gl->Named("BindBuffer").at(0),
            (GlCall{"BindBuffer", {kArray, double(second->vertexBuffer)}}));
  EXPECT_EQ(fake.gl->calls.back().name, "DrawElements");
}

TEST_F(MeshRendererTest, MeshesWhoseCountsOutgrowTheirArraysAreNeverDrawn) {
  auto mesh = MeshFrom(testing::TriangleMesh());
  mesh->vertexCount = 4;  // one vertex more than the array holds
  renderer.Prepare(*mesh);
  renderer.Bind(*mesh);
  renderer.Draw(*mesh);
  // A vertex count larger than the array holds blocks preparing, binding and drawing alike.
  EXPECT_EQ(fake.gl->Count("GenBuffers"), 0u);
  EXPECT_EQ(fake.gl->Count("VertexPointer"), 0u);
  EXPECT_EQ(fake.gl->Count("DrawElements"), 0u);
}

TEST_F(MeshRendererTest, SlotTexturesAreLoadedOnceAcrossRebuilds) {
  testing::ScratchFolder folder;
  folder.MakeFile("rock.png", testing::PngBytes(testing::SolidImage(4, 4, {9, 9, 9, 255})));
  // Texture lookups go to the scratch folder, which holds rock.png.
  fake.textures->Source().SetTexturePath(folder.Engine() + u"/");
  MeshFixture m = testing::TriangleMesh();
  m.material = testing::MaterialRecord(testing::SixteenSlots({{8448, 0, u"rock.png"}}));
  auto mesh = MeshFrom(m);
  renderer.Prepare(*mesh);
  const GLuint texture = mesh->material->slots[0].glTexture;
  ASSERT_NE(texture, 0u);
  // Dropping the buffers and preparing again must reuse the loaded texture rather than load it a
  // second time, so the database keeps a single use.
  mesh->DropBuffers();
  renderer.Prepare(*mesh);
  EXPECT_EQ(mesh->material->slots[0].glTexture, texture);
  EXPECT_EQ(fake.textures->FindByGlName(texture)->uses, 1);
}

}  // namespace
}  // namespace zy
