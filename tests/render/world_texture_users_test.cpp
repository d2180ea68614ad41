// The world-object texture commands on real world objects: renamed slots
// give back their old texture and load the new one while the others keep
// theirs, references are left to their base, and a reinit loads every
// world and visual texture again.
#include "render/world/world_texture_users.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "assets/asset_system.hpp"
#include "mesh_gl_fixture.hpp"
#include "platform/clock.hpp"
#include "platform/scratch_folder.hpp"
#include "render/mesh/material_textures.hpp"
#include "render/mesh/mesh_setup.hpp"
#include "render/texture/texture_commands.hpp"
#include "render/texture/texture_db.hpp"
#include "render_test_support.hpp"
#include "scene/mesh/visual_file.hpp"
#include "scene/records/visual_db.hpp"
#include "scene/world/world_data.hpp"
#include "scene/world_bytes.hpp"
#include "script/command_processor.hpp"
#include "texture_gl_fixture.hpp"
#include "texture_test_images.hpp"

namespace zy {
namespace {

using Lines = std::vector<std::u16string>;

std::shared_ptr<CZyMesh> TexturedMesh(std::u16string slot0, std::u16string slot1 = u"") {
  auto mesh = testing::WorldSquareMesh();
  mesh->material->slots[0].textureName = std::move(slot0);
  mesh->material->slots[1].textureName = std::move(slot1);
  return mesh;
}

class WorldTextureUsersTest : public ::testing::Test {
 protected:
  WorldTextureUsersTest() {
    for (const char* name : {"a.png", "b.png", "c.png"}) {
      folder.MakeFile(name, testing::PngBytes(testing::PatternImage(16, 16, false)));
    }
    db.Source().SetTexturePath(folder.Engine() + u"/");
    db.SetUsers(&users);
    RegisterTextureCommands(processor, db, fake.cache);

    std::vector<std::unique_ptr<ZyWorldObject>> objects;
    objects.push_back(testing::MakeWorldObject(1, u"Tower"));
    objects.back()->mesh = TexturedMesh(u"a.png", u"c.png");
    auto level = std::make_unique<CZyMesh>();
    level->material = std::make_unique<ZyMaterial>();
    level->material->slots[0].textureName = u"a.png";
    objects.back()->mesh->subMeshes.push_back(std::move(level));
    objects.push_back(testing::MakeWorldObject(2, u"TowerRef"));
    objects.back()->referenceBase = 1;
    objects.push_back(testing::MakeWorldObject(3, u"Hut"));
    objects.back()->mesh = TexturedMesh(u"c.png");
    world.Replace(std::move(objects));
    for (ZyMaterial* material : Materials()) LoadMaterialTextures(*material, db);
  }

  // Tower's mesh and sub-mesh materials, then Hut's.
  std::vector<ZyMaterial*> Materials() {
    CZyMesh& tower = *world.FindByName(u"Tower")->mesh;
    return {tower.material.get(), tower.subMeshes[0]->material.get(),
            world.FindByName(u"Hut")->mesh->material.get()};
  }
  // Each slot's name, and whether it holds the database's texture of that name.
  void ExpectSlots(const ZyMaterial& material, const Lines& names) {
    for (size_t i = 0; i < names.size(); ++i) {
      const TextureSlot& slot = material.slots[i];
      EXPECT_EQ(slot.textureName, names[i]) << i;
      EXPECT_EQ(slot.glTexture, names[i].empty() ? 0u : db.FindByName(names[i])) << i;
    }
  }

  testing::RenderLog log;
  testing::ScratchFolder folder;
  testing::TextureGl fake;
  ZyTextureDB db{fake.gl, fake.cache, fake.caps};
  ZyWorldData world;
  ZyVisualDB visuals;
  WorldTextureUsers users{world, visuals, db};
  ManualCommandClocks clocks;
  ZyCommandProcessor processor{clocks};
};

// Only the mesh material's slots are renamed; the sub-mesh keeps a.png,
// which stays loaded for it.
TEST_F(WorldTextureUsersTest, SwapRenamesTheMeshMaterialSlots) {
  const GLuint a = db.FindByName(u"a.png");
  const GLuint c = db.FindByName(u"c.png");
  processor.RunText(u"SwapTextureOnWorldObject(a.png,b.png)");
  const std::vector<ZyMaterial*> materials = Materials();
  ExpectSlots(*materials[0], {u"b.png", u"c.png"});
  EXPECT_NE(materials[0]->slots[0].glTexture, 0u);
  EXPECT_EQ(materials[0]->slots[1].glTexture, c);
  ExpectSlots(*materials[1], {u"a.png", u""});
  EXPECT_EQ(db.FindByName(u"a.png"), a);
  EXPECT_TRUE(log.Lines().empty());
}

// Every primary object with a slot named c.png (Tower's mesh, Hut) gets the
// names in slots 0 and 1, its sub-meshes too; c.png, no longer used, goes.
TEST_F(WorldTextureUsersTest, SetTexturesOnEveryObjectThatNamesTheMatch) {
  processor.RunText(u"SetTextureOnWorldObject(c.png,b.png,a.png)");
  for (ZyMaterial* material : Materials()) ExpectSlots(*material, {u"b.png", u"a.png"});
  EXPECT_NE(db.FindByName(u"a.png"), 0u);
  EXPECT_EQ(db.FindByName(u"c.png"), 0u);
}

TEST_F(WorldTextureUsersTest, MipBiasOnTheObjectAndItsSubMeshes) {
  processor.RunText(u"SetMipMapBiasWorldObj(tower,1,0.5) SetMipMapBiasWorldObj(TowerRef,1,2) "
                    u"SetMipMapBiasWorldObj(Gone,1,2) SetMipMapBiasWorldObj(Tower,16,2)");
  const std::vector<ZyMaterial*> materials = Materials();
  EXPECT_EQ(materials[0]->slots[1].lodBias, 0.5f);
  EXPECT_EQ(materials[1]->slots[1].lodBias, 0.5f);
  EXPECT_EQ(materials[2]->slots[1].lodBias, 0.0f);
  EXPECT_EQ(log.Lines(),
            (Lines{u"SetMipMapBiasWorldObj mesh null, if reference apply to primary instead::TowerRef",
                   u"SetMipMapBiasWorldObj Cant find world object::Gone",
                   u"SetMipMapBiasWorldObj texture unit out of range: 16"}));
}

// After a reinit every slot of the world and of the visuals holds a texture
// of the new database again.
TEST_F(WorldTextureUsersTest, ReinitLoadsWorldAndVisualTexturesAgain) {
  ZyFileIO file;
  file.OpenMemory(testing::TriangleVisualFile({u"Crate"}).Buffer());
  std::vector<std::unique_ptr<ZyVisual>> loaded;
  ASSERT_TRUE(ReadVisualFile(file, loaded));
  visuals.AddLoaded(std::move(loaded), 0);
  ZyMaterial& crate = *NodeMeshes(*visuals.FindByName(u"Crate")).at(0)->material;
  crate.slots[0].textureName = u"b.png";
  crate.slots[1].textureName.clear();
  LoadMaterialTextures(crate, db);

  processor.RunText(u"ReinitAllTextures()");
  EXPECT_GE(fake.gl.Count("DeleteTextures"), 3u);
  const std::vector<ZyMaterial*> materials = Materials();
  ExpectSlots(*materials[0], {u"a.png", u"c.png"});
  ExpectSlots(*materials[1], {u"a.png"});
  ExpectSlots(*materials[2], {u"c.png"});
  ExpectSlots(crate, {u"b.png", u""});
  const ZyTexture* a = db.FindByGlName(db.FindByName(u"a.png"));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->uses, 2);  // Tower's mesh and level, loaded once each
}

// The engine's meshes connection makes the world and the visuals the
// texture database's users.
TEST(WorldTextureUsersConnection, ConnectMeshesSetsTheUsers) {
  testing::RenderLog log;
  testing::MeshGl fake;
  AssetSystem assets{u""};
  ZyVisualDB visuals;
  ZyWorldData world;
  FakeClock clock{0};
  ManualCommandClocks clocks;
  ZyCommandProcessor processor{clocks};
  ConnectMeshes({processor, assets, *fake.state, *fake.textures, visuals, world, clock});
  EXPECT_NE(fake.textures->Users(), nullptr);
  EXPECT_EQ(fake.textures->Users()->SetWorldObjectMipBias(u"Tower", 0, 1.0f),
            TextureUsers::BiasResult::kNoObject);
}

}  // namespace
}  // namespace zy
