// The vertex-buffer database: pairs live while any mesh holds them, go at
// the main thread's next DeleteReleased wherever the last holder let go,
// never twice, and a name the driver hands out again binds again.
#include <gtest/gtest.h>

#include <thread>

#include "mesh_gl_fixture.hpp"

namespace zy {
namespace {

using testing::MeshFrom;

class VertexBufferDBTest : public ::testing::Test {
 protected:
  std::shared_ptr<MeshBufferPair> Create() {
    const float vertices[3] = {1, 2, 3};
    const uint16_t indices[3] = {0, 0, 0};
    return fake.Buffers().Create(vertices, sizeof vertices, indices, sizeof indices);
  }
  testing::RenderLog log;
  testing::MeshGl fake;
};

TEST_F(VertexBufferDBTest, APairGoesWhenItsLastHolderLetsGo) {
  auto first = Create();
  auto second = first;
  fake.Buffers().DeleteReleased();
  first.reset();
  fake.Buffers().DeleteReleased();
  EXPECT_EQ(fake.gl->liveBuffers, (std::set<GLuint>{1, 2}));
  std::thread([&second] { second.reset(); }).join();
  EXPECT_EQ(fake.gl->liveBuffers.size(), 2u) << "deleted only on the main thread";
  fake.Buffers().DeleteReleased();
  EXPECT_TRUE(fake.gl->liveBuffers.empty());
  EXPECT_EQ(fake.Buffers().Count(), 0u);
  EXPECT_EQ(fake.gl->Named("DeleteBuffers").at(0), (GlCall{"DeleteBuffers", {2, 1, 2}}));
}

TEST_F(VertexBufferDBTest, ANameHandedOutAgainIsBoundAgain) {
  auto old_mesh = MeshFrom(testing::TriangleMesh());
  fake.renderer->Bind(*old_mesh);
  ASSERT_EQ(fake.state->Cache().BoundVertexBuffer(), 1u);
  old_mesh.reset();
  auto new_mesh = MeshFrom(testing::TriangleMesh(7.0f));
  fake.renderer->Prepare(*new_mesh);
  ASSERT_EQ(new_mesh->vertexBuffer, 1u) << "the driver reuses the freed name";
  fake.gl->calls.clear();
  fake.renderer->Bind(*new_mesh);
  EXPECT_EQ(fake.gl->Named("BindBuffer").at(0), (GlCall{"BindBuffer", {GL_ARRAY_BUFFER, 1}}));
  EXPECT_EQ(fake.gl->Count("VertexPointer"), 1u);
}

TEST_F(VertexBufferDBTest, DeleteAllFreesEveryPairOnceOnly) {
  auto stale = Create();
  Create();  // a pair nobody holds any more waits in the release list
  fake.Buffers().DeleteAll();
  EXPECT_TRUE(fake.gl->liveBuffers.empty());
  auto newer = Create();  // same names as `stale`
  ASSERT_EQ(VertexBufferDB::NamesOf(newer.get()).vertexBuffer, 1u);
  stale.reset();
  fake.Buffers().DeleteReleased();
  EXPECT_EQ(fake.gl->liveBuffers, (std::set<GLuint>{1, 2}));
  EXPECT_TRUE(fake.Buffers().FindByVertexBuffer(1));
}

TEST_F(VertexBufferDBTest, DestroyingTheDatabaseCallsNoGl) {
  GlStateCache& cache = fake.state->Cache();
  auto db = std::make_unique<VertexBufferDB>(fake.state->Gl(), cache, fake.state->Device().Caps());
  auto held = db->Create(nullptr, 12, nullptr, 6);
  fake.gl->calls.clear();
  db.reset();
  held.reset();  // outlives the database: nothing to free it into
  EXPECT_TRUE(fake.gl->calls.empty());
}

}  // namespace
}  // namespace zy
