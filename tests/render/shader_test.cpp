// Shaders on the recording GL: compiling and attaching, bind statuses and
// the bound-program cache, constant hooks (the WORLDMATRIX skip), the
// commands' failures with their texts, the lists a mesh is drawn with, and
// the refusal of CreateShader in a text that came from a server.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/clock.hpp"
#include "platform/text.hpp"
#include "render/shader/mesh_tangents.hpp"
#include "render/shader/shader_commands.hpp"
#include "render/shader/shader_db.hpp"
#include "scene/world/world_data.hpp"
#include "scene/world_bytes.hpp"
#include "scene_test_support.hpp"

namespace zy {
namespace {

using testing::At;
using testing::OneTriangleMesh;

// The smallest sources that compile on the recording GL; the pixel source's tint uniform is the
// constant most hooks and constant commands below refer to.
constexpr char16_t kVs[] = u"void main(){gl_Position=ftransform();}";
constexpr char16_t kPs[] = u"uniform vec4 tint;void main(){gl_FragColor=tint;}";

class ShaderTest : public ::testing::Test {
 protected:
  // Every test gets its own scene fixture and log; the shader database reads the fake clock, which
  // stands at 1000 and is what TIME hooks send.
  ShaderTest() {
    f.scene->SetEntitySource(&entities);
    Shaders().SetClock(clock);
    RegisterShaderCommands(f.processor, {&Shaders(), &f.visuals, &world, &f.gate});
    // Fixed uniform locations let the asserts name them: tint is 4, world 5, time 6 and diffuse 7.
    f.gl->uniformLocations = {{"tint", 4}, {"world", 5}, {"time", 6}, {"diffuse", 7}};
  }
  ZyShaderDB& Shaders() { return f.state->Shaders(); }
  RecordingGlApi& Gl() { return *f.gl; }
  // Compiles kVs and kPs under the given name and returns whether the shader ended up compiled.
  bool Create(std::u16string_view name) { return Shaders().CreateOrReplace(name, kVs, kPs); }
  // The calls of one kind made since the last clear.
  std::vector<GlCall> Named(const char* name) { return Gl().Named(name); }

  testing::SceneFixture f;
  testing::FakeEntities entities;
  FakeClock clock{1000};
  ZyWorldData world;
};

// Each case builds a fresh fixture, so attach counts, live objects and log lines from earlier
// cases cannot leak in; log lines start with the shader name with no separator, hence the leading
// s.
TEST_F(ShaderTest, CompilingAttachesOnlyTheObjectsThatCompiledAndLogsTheDriversLog) {
  struct Case {
    const char* what;
    std::u16string vertex, pixel;
    std::set<GLenum> failing;
    bool failLink;
    bool compiled;
    int attached;
    std::u16string line;  // expected in the log
  };
  // An empty vertex source creates and attaches only the pixel object (one attach); a failed
  // compile attaches nothing, while a failed link still attaches both objects.
  const Case cases[] = {
      {"both", kVs, kPs, {}, false, true, 2, u"sVertex shader compiled ok: fine"},
      {"pixel only", u"", kPs, {}, false, true, 1, u"sPixel shader compiled ok: fine"},
      {"pixel fails",
       kVs,
       kPs,
       {GL_FRAGMENT_SHADER_ARB},
       false,
       false,
       0,
       u"sPixel shader failed to compile: 0:1(5): error: syntax error"},
      {"vertex fails",
       kVs,
       kPs,
       {GL_VERTEX_SHADER_ARB},
       false,
       false,
       0,
       u"sVertex shader failed to compile: 0:1(5): error: syntax error"},
      {"link fails",
       kVs,
       kPs,
       {},
       true,
       false,
       2,
       u"sVertex/Pixel shader failed to Link missing main"},
  };
  for (const Case& c : cases) {
    testing::SceneFixture rig;
    rig.gl->failingCompiles = c.failing;
    rig.gl->failLink = c.failLink;
    const std::string error = "0:1(5): error: syntax error\n";
    for (GLenum kind : {GLenum(GL_VERTEX_SHADER_ARB), GLenum(GL_FRAGMENT_SHADER_ARB)}) {
      rig.gl->infoLogs[kind] = c.failing.count(kind) ? error : "fine";
    }
    // Key 0 holds the program's info log, which is only read when linking fails.
    rig.gl->infoLogs[0] = "missing main\n";
    ZyShaderDB& db = rig.state->Shaders();
    EXPECT_EQ(db.CreateOrReplace(u"s", c.vertex, c.pixel), c.compiled) << c.what;
    EXPECT_EQ(int(rig.gl->Count("AttachObject")), c.attached) << c.what;
    EXPECT_TRUE(rig.log.Contains(c.line)) << c.what;
    // A new shader that failed is discarded with its GL objects.
    EXPECT_EQ(db.Find(u"s") != nullptr, c.compiled) << c.what;
    // A compiled shader keeps its GL objects alive; a failed new one leaves none behind.
    EXPECT_EQ(rig.gl->liveObjects.empty(), !c.compiled) << c.what;
  }
}

// First a driver without the shader-object extension, where nothing is even created; then the
// recording GL refuses the program or the pixel shader object, and each refusal fails, logs its
// own line and leaves no live objects.
TEST_F(ShaderTest, WithoutShaderObjectsOrAProgramNothingIsFiled) {
  {
    testing::FakeDriver old;
    old.extensions = "GL_ARB_multitexture";
    testing::SceneFixture rig(old);
    EXPECT_FALSE(rig.state->Shaders().CreateOrReplace(u"s", kVs, kPs));
    EXPECT_TRUE(rig.log.Contains(u"sShaders not available on this hardware"));
    EXPECT_EQ(rig.gl->Count("CreateProgramObject"), 0u);
  }
  Gl().refusedObjects = {0};
  EXPECT_FALSE(Create(u"p"));
  EXPECT_TRUE(f.log.Contains(u"pShader failed to aquire a program"));
  Gl().refusedObjects = {GL_FRAGMENT_SHADER_ARB};
  EXPECT_FALSE(Create(u"p"));
  EXPECT_TRUE(f.log.Contains(u"pfailed to aquire a HW pixel shader allocation"));
  EXPECT_TRUE(Gl().liveObjects.empty());
}

// Bind returns 0 for an empty or unknown name and leaves program 0 in use, 1 when it switches to
// the named program, and 2 when that program is already in use.
TEST_F(ShaderTest, BindStatusesFollowTheBoundProgram) {
  ASSERT_TRUE(Create(u"a"));
  ASSERT_TRUE(Create(u"b"));
  const GLuint a = Shaders().Find(u"a")->program;
  const GLuint b = Shaders().Find(u"b")->program;
  struct Step {
    std::u16string name;
    int status;
    GLuint bound;  // afterwards
  };
  const Step steps[] = {
      {u"", 0, 0},     {u"a", 1, a},    {u"a", 2, a}, {u"b", 1, b},
      {u"nope", 0, 0}, {u"nope", 0, 0}, {u"b", 1, b}, {u"b", 2, b},
  };
  // Calls are cleared here, so the first empty bind and the second unknown name add no driver
  // call, since program 0 is already in use; that leaves exactly four switches.
  Gl().calls.clear();
  for (const Step& s : steps) {
    EXPECT_EQ(Shaders().Bind(s.name), s.status) << Utf16ToUtf8(s.name);
    EXPECT_EQ(Shaders().BoundProgram(), s.bound) << Utf16ToUtf8(s.name);
    EXPECT_EQ(Gl().usedProgram, s.bound) << Utf16ToUtf8(s.name);
  }
  // Only changes reach the driver: a, b, 0, b.
  EXPECT_EQ(Gl().Count("UseProgramObject"), 4u);
}

// Adding the hook looks the constant up with the program bound, which is why the old program is
// still bound when the replacement starts.
TEST_F(ShaderTest, ReplacingUnbindsDeletesAndCompilesInPlace) {
  ASSERT_TRUE(Create(u"a"));
  ASSERT_EQ(Shaders().AddHook(u"a", u"tint", int32_t(ShaderHookKind::kDiffuse), 0),
            ShaderResult::kOk);
  ZyShader* shader = Shaders().Find(u"a");
  const GLuint old_program = shader->program;
  ASSERT_EQ(Shaders().BoundProgram(), old_program);  // the hook's lookup bound it
  Gl().calls.clear();
  f.Run(u"CreateShader(a,\"void main(){}\",\"void main(){}\")");
  EXPECT_TRUE(f.log.Contains(u"Shader Name Conflict, shader will replace the current one::a"));
  // Unbound before its program went, then the old objects deleted.
  ASSERT_GE(Gl().calls.size(), 2u);
  // Unbinding comes before deletion, so the driver is never left with a deleted program in use.
  EXPECT_EQ(Gl().calls[0], (GlCall{"UseProgramObject", {0}}));
  EXPECT_EQ(Gl().calls[1], (GlCall{"DeleteObject", {double(old_program)}}));
  EXPECT_EQ(Shaders().BoundProgram(), 0u);
  EXPECT_EQ(Shaders().Find(u"a"), shader);  // the same record, rebuilt
  EXPECT_TRUE(shader->compiled);
  EXPECT_NE(shader->program, old_program);
  EXPECT_TRUE(shader->hooks.empty());
  // The command stores the compile result in a dynamic value named after the shader: 1 for
  // compiled, 0 for failed.
  EXPECT_EQ(f.processor.DynValues().GetByName(u"a")->intValue, 1);
  // The bound-program cache was reset to 0 by the replacement, so binding the new program counts
  // as a switch and returns 1.
  EXPECT_EQ(Shaders().Bind(u"a"), 1);  // the new program, not "already bound"

  // A replacement that fails leaves the record, not compiled: it unbinds.
  Gl().failingCompiles = {GL_FRAGMENT_SHADER_ARB};
  // Empty vertex source and a failing pixel compile: the record stays with compiled false, its
  // value drops to 0, and Bind refuses it.
  f.Run(u"CreateShader(a,,bad)");
  EXPECT_EQ(f.processor.DynValues().GetByName(u"a")->intValue, 0);
  EXPECT_EQ(Shaders().BoundProgram(), 0u);
  EXPECT_FALSE(shader->compiled);
  EXPECT_EQ(Shaders().Bind(u"a"), 0);
}

// The hook with an empty constant name needs no lookup and keeps location -1; tint is hooked
// twice, and the second hook (AMBIENT, flag 3) takes the first one's place; gone fails its lookup,
// so two hooks remain after three lookups.
TEST_F(ShaderTest, HooksFindTheirConstantsAndAnEmptyOneKeepsLocationMinusOne) {
  ASSERT_TRUE(Create(u"s"));
  Gl().calls.clear();
  f.Run(
      u"AddShaderConstantHook(s,,ENSURETANGENTS) AddShaderConstantHook(s,tint,DIFFUSE) "
      u"AddShaderConstantHook(s,tint,AMBIENT,3) AddShaderConstantHook(s,gone,TIME)");
  const ZyShader& shader = *Shaders().Find(u"s");
  ASSERT_EQ(shader.hooks.size(), 2u);
  EXPECT_EQ(shader.hooks[0].kind, int32_t(ShaderHookKind::kEnsureTangents));
  EXPECT_EQ(shader.hooks[0].location, -1);
  // The same constant again replaced the first hook.
  EXPECT_EQ(shader.hooks[1].kind, int32_t(ShaderHookKind::kAmbient));
  EXPECT_EQ(shader.hooks[1].location, 4);
  EXPECT_EQ(shader.hooks[1].flag, 3);
  EXPECT_EQ(Gl().Count("GetUniformLocation"), 3u);  // none for the empty name
  EXPECT_TRUE(f.log.Contains(u"glGetUniformLocationARB cannot find constant::gone"));
  EXPECT_EQ(Shaders().BoundProgram(), 0u);  // unbound by the failure
}

// Two meshes drawn with one shader: the first draw sends every hook and the
// render states; the second finds the program bound and stops after
// WORLDMATRIX.
TEST_F(ShaderTest, AlreadyBoundProgramsOnlyRefreshTheWorldMatrix) {
  // The hooks are declared as TIME, WORLDMATRIX, DIFFUSE, and the render states are CULLMODE and
  // DEPTHENABLE; the order matters because the second draw stops sending after WORLDMATRIX.
  ASSERT_TRUE(Create(u"s"));
  f.Run(
      u"AddShaderConstantHook(s,time,TIME) AddShaderConstantHook(s,world,WORLDMATRIX) "
      u"AddShaderConstantHook(s,diffuse,DIFFUSE) AddShaderRenderState(s,CULLMODE,FRONT) "
      u"AddShaderRenderState(s,DEPTHENABLE,0) SetGlobalShader(s)");
  auto one = OneTriangleMesh();
  auto two = OneTriangleMesh();
  one->material->SetDiffuse(0.25f, 0.5f, 0.75f, 1.0f);
  one->material->UpdateEffectiveColor(0);
  entities.onQueue = [&](SceneQueue& queue) {
    queue.QueueMesh(*one, At(0, 0, -10));
    queue.QueueMesh(*two, At(3, 0, -10));
  };
  Gl().calls.clear();
  // One frame queues both meshes through the entity source and draws them with the global shader
  // s.
  f.Frame();
  // TIME comes before WORLDMATRIX: sent for both draws.
  EXPECT_EQ(Named("Uniform1i"),
            (std::vector<GlCall>{{"Uniform1i", {6, 1000}}, {"Uniform1i", {6, 1000}}}));
  const auto matrices = Named("UniformMatrix4fv");
  ASSERT_EQ(matrices.size(), 2u);
  // Both matrix uploads go to location 5, the world uniform, once per draw.
  EXPECT_EQ(matrices[0].args[0], 5);
  // DIFFUSE comes after WORLDMATRIX, so only the first draw sends it; likewise the cull state is
  // set once.
  EXPECT_EQ(Named("Uniform4f").size(), 1u);
  EXPECT_EQ(Gl().Count("CullFace"), 1u);
  EXPECT_EQ(Gl().Count("DrawElements"), 2u);
  // The binding the hook commands left is dropped before the passes; the
  // program went on once and off after the passes.
  EXPECT_EQ(Named("UseProgramObject"),
            (std::vector<GlCall>{{"UseProgramObject", {0}},
                                 {"UseProgramObject", {double(Shaders().Find(u"s")->program)}},
                                 {"UseProgramObject", {0}}}));
  // No material commit while a shader draws.
  EXPECT_EQ(Gl().Count("Materialfv"), 0u);
}

// The pipeline's global list, then the material's, then the global one;
// emptied lists give the fixed-function path back.
TEST_F(ShaderTest, TheFirstNonEmptyListDrawsTheMesh) {
  // Every program is compiled up front so each step below only changes which list applies.
  for (const char16_t* name : {u"pipe", u"mat", u"glob"}) ASSERT_TRUE(Create(name));
  auto mesh = OneTriangleMesh();
  entities.onQueue = [&](SceneQueue& queue) { queue.QueueMesh(*mesh, At(0, 0, -10)); };
  // Clears the calls, draws one frame and returns the program passed to the first UseProgramObject
  // call, or 0 when the frame made none.
  auto drawn_with = [&] {
    Gl().calls.clear();
    f.Frame();
    const auto uses = Named("UseProgramObject");
    return uses.empty() ? GLuint(0) : GLuint(uses[0].args[0]);
  };
  const GLuint pipe = Shaders().Find(u"pipe")->program;
  const GLuint mat = Shaders().Find(u"mat")->program;
  const GLuint glob = Shaders().Find(u"glob")->program;
  // The shader set by the command is used only while neither the material list nor the scene's own
  // setting is filled.
  f.Run(u"SetGlobalShader(glob)");
  EXPECT_EQ(drawn_with(), glob);
  mesh->material->shaders = {u"mat"};
  EXPECT_EQ(drawn_with(), mat);
  // The value set on the scene wins over the material list, which itself won over the command's
  // global shader.
  f.scene->SetGlobalShader(u"pipe");
  EXPECT_EQ(drawn_with(), pipe);
  f.scene->SetGlobalShader(u"");
  mesh->material->shaders.clear();
  f.Run(u"SetGlobalShader()");
  // With every list emptied the mesh goes down the fixed-function path: no program is used and
  // material state is committed instead.
  EXPECT_EQ(drawn_with(), 0u);
  EXPECT_EQ(Shaders().BoundProgram(), 0u);
  EXPECT_GT(Gl().Count("Materialfv") + Gl().Count("Materialf"), 0u);
}

TEST_F(ShaderTest, CommandFailuresLogTheirTexts) {
  // u is a new shader whose compile fails, so it is discarded and later reported as not found; x
  // is compiled first and then replaced badly, so it exists but is not compiled.
  ASSERT_TRUE(Create(u"s"));
  Gl().failingCompiles = {GL_FRAGMENT_SHADER_ARB};
  f.Run(u"CreateShader(u,,bad)");
  Gl().failingCompiles.clear();
  // Kept uncompiled: a replacement that failed.
  ASSERT_TRUE(Create(u"x"));
  Gl().failingCompiles = {GL_FRAGMENT_SHADER_ARB};
  f.Run(u"CreateShader(x,,bad)");
  Gl().failingCompiles.clear();
  struct Case {
    std::u16string script, line;
  };
  // A second count check, whose text carries **, rejects value counts the first check lets
  // through: two or five values for SetShaderConstantF, two for SetShaderConstantI.
  const Case cases[] = {
      {u"CreateShader(a,b)", u"ProcessPendingCommands CreateShader incorrect parameter count: 2"},
      {u"SetShaderConstantF(s,tint)", u"SetShaderConstantF incorrect parameter count: 2"},
      {u"SetShaderConstantF(s,tint,1,2)", u"SetShaderConstantF incorrect parameter count**: 4"},
      {u"SetShaderConstantF(s,tint,1,2,3,4,5)",
       u"SetShaderConstantF incorrect parameter count**: 7"},
      {u"SetShaderConstantF(u,tint,1)", u"SetShaderConstantF cannot find shader::u"},
      {u"SetShaderConstantF(x,tint,1)", u"SetShaderConstantF shader wasnt able to be compiled::x"},
      {u"SetShaderConstantF(s,gone,1)",
       u"SetShaderConstantF shader wasnt able to find constant::s:gone"},
      {u"SetShaderConstantI(s,tint)", u"SetShaderConstantI incorrect parameter count: 2"},
      {u"SetShaderConstantI(s,tint,1,2)", u"SetShaderConstantI incorrect parameter count**: 4"},
      {u"SetShaderConstantI(u,tint,1)", u"SetShaderConstantI cannot find shader::u"},
      {u"SetShaderConstantI(s,gone,1)",
       u"SetShaderConstantI shader wasnt able to find constant::s:gone"},
      {u"AddShaderConstantHook(s,tint)",
       u"ProcessPendingCommands-CMD_AddShaderConstantHook incorrect parameter count**: 2"},
      {u"AddShaderConstantHook(s,tint,TIME,0,1)",
       u"ProcessPendingCommands-CMD_AddShaderConstantHook incorrect parameter count**: 5"},
      {u"AddShaderConstantHook(u,tint,TIME)", u"Cannot find shader::u"},
      {u"AddShaderConstantHook(x,tint,TIME)",
       u"AddConstant failed because Shader is not compiled::x"},
      {u"AddShaderConstantHook(s,tint,SOMETIME)",
       u"AddShaderConstantHook unknown constant kind:SOMETIME"},
      {u"AddShaderRenderState(s,CULLMODE)",
       u"ProcessPendingCommands-CMD_AddShaderRenderState incorrect parameter count: 2"},
      {u"AddShaderRenderState(u,CULLMODE,FRONT)",
       u"ProcessPendingCommands-CMD_AddShaderRenderState cannot find shader::u"},
      {u"AddShaderRenderState(x,CULLMODE,FRONT)",
       u"ProcessPendingCommands-CMD_AddShaderRenderState shader wasnt able to be compiled::x"},
      {u"AddShaderRenderState(s,FOG,1)", u"AddShaderRenderState unknown state:FOG"},
      {u"SetShaderToDynVisual(v)", u"SetShaderToDynVisual incorrect parameter count: 1"},
      {u"SetShaderToDynVisual(v,s)", u"SetShaderToDynVisual cannot find visual::v"},
      {u"SetShaderToDynNode(v,n)",
       u"ProcessPendingCommands- SetShaderToDynNode incorrect parameter count: 2"},
      {u"ApplyShaderByTextureName(t)", u"ApplyShaderByTextureName incorrect parameter count: 1"},
  };
  // The log is cleared per case, and each failing script must write exactly one line, the expected
  // one.
  for (const Case& c : cases) {
    f.log.Clear();
    f.Run(c.script);
    EXPECT_TRUE(f.log.Contains(c.line))
        << Utf16ToUtf8(c.script) << "\n"
        << (f.log.Lines().empty() ? "" : Utf16ToUtf8(f.log.Lines()[0]));
    EXPECT_EQ(f.log.Lines().size(), 1u) << Utf16ToUtf8(c.script);
  }
}

// One value goes out as Uniform1f; three values go out as Uniform4f with the fourth component 0;
// four values are sent as given.
TEST_F(ShaderTest, ConstantCommandsSetUniforms) {
  ASSERT_TRUE(Create(u"s"));
  Gl().calls.clear();
  f.Run(
      u"SetShaderConstantF(s,tint,0.5) SetShaderConstantF(s,tint,1,0,0) "
      u"SetShaderConstantF(s,tint,1,0,0,0.5)");
  EXPECT_EQ(Named("Uniform1f"), (std::vector<GlCall>{{"Uniform1f", {4, 0.5}}}));
  EXPECT_EQ(Named("Uniform4f"), (std::vector<GlCall>{{"Uniform4f", {4, 1, 0, 0, 0}},
                                                     {"Uniform4f", {4, 1, 0, 0, 0.5}}}));
  EXPECT_NE(Shaders().BoundProgram(), 0u);  // F leaves the program bound
  // A refused count of two values still leaves the program bound from the earlier call.
  f.Run(u"SetShaderConstantF(s,tint,1,2)");
  EXPECT_NE(Shaders().BoundProgram(), 0u);  // and so does a bad count
  f.Run(u"SetShaderConstantI(s,tint,7)");
  EXPECT_EQ(Named("Uniform1i"), (std::vector<GlCall>{{"Uniform1i", {4, 7}}}));
  EXPECT_EQ(Shaders().BoundProgram(), 0u);  // I unbinds
}

TEST_F(ShaderTest, SourcesOverSixtyFourKiBAreRefused) {
  // One character over 64 KiB: refused before any GL object is created, and the shader's dynamic
  // value is set to 0.
  const std::u16string big(64 * 1024 + 1, u'x');
  f.Run(u"CreateShader(big,," + big + u")");
  EXPECT_TRUE(f.log.Contains(u"CreateShader source longer than 64 KiB, refused:big"));
  EXPECT_EQ(Gl().Count("CreateProgramObject"), 0u);
  EXPECT_EQ(f.processor.DynValues().GetByName(u"big")->intValue, 0);
}

// A text from a server, and what it posts, may not create shaders; the same
// text from a local script does.
TEST_F(ShaderTest, CreateShaderIsRefusedInTextsFromAServer) {
  f.log.Clear();
  // The untrusted flag marks the text as coming from a server; the macro itself is defined by a
  // local script.
  PostOptions from_server;
  from_server.untrusted = true;
  f.Run(u"DefMacro(m,\"CreateShader(s,,x)\")");
  f.processor.PostCommandText(u"CreateShader(s,,x)", from_server);
  // Posts RunMacro(m), which runs the local macro: still from the server.
  f.processor.PostCommandText(u"IfElseValueInRange(1,0,2,\"RunMacro(m)\",none)", from_server);
  // A second pass handles commands that the first pass posted, such as RunMacro(m); both refusals
  // must appear.
  f.processor.ProcessPendingCommands(10);
  f.processor.ProcessPendingCommands(10);
  EXPECT_EQ(
      f.log.Lines(),
      (std::vector<std::u16string>{
          u"ProcessPendingCommands refused a command in a script from a server:CreateShader",
          u"ProcessPendingCommands refused a command in a script from a server:CreateShader"}));
  EXPECT_EQ(Shaders().Count(), 0u);
  // Posted without options, the same macro is local and does create the shader.
  f.processor.PostCommandText(u"RunMacro(m)");
  f.processor.ProcessPendingCommands(10);
  EXPECT_NE(Shaders().Find(u"s"), nullptr);
}

TEST_F(ShaderTest, MaterialListsOfVisualsNodesAndWorldObjects) {
  auto visual = std::make_unique<ZyVisual>(u"Car");
  // Every node's mesh carries one submesh, so the commands must reach submeshes as well as meshes.
  for (const char16_t* name : {u"Wheel_L", u"Wheel_R", u"Body"}) {
    auto node = std::make_unique<ZyNode>();
    node->Frame().name = name;
    std::shared_ptr<CZyMesh> mesh = OneTriangleMesh();
    mesh->subMeshes.push_back(OneTriangleMesh());
    node->SetMesh(mesh);
    visual->AppendNode(std::move(node));
  }
  ZyVisual* car = f.visuals.AddVisual(std::move(visual));
  // Returns a copy of the shader list of the node's mesh, or of its first submesh when sub is
  // true.
  auto list_of = [&](size_t node, bool sub = false) {
    CZyMesh& mesh = *car->NodeAt(node)->Mesh();
    return sub ? mesh.subMeshes[0]->material->shaders : mesh.material->shaders;
  };
  using Names = std::vector<std::u16string>;
  f.Run(u"SetShaderToDynVisual(Car,a,b)");
  EXPECT_EQ(list_of(2), (Names{u"a", u"b"}));
  EXPECT_EQ(list_of(0, true), (Names{u"a", u"b"}));
  // The node filter Wheel matches both Wheel_ nodes but not Body, which keeps a and b.
  f.Run(u"SetShaderToDynNode(Car,Wheel,c)");
  EXPECT_EQ(list_of(0), Names{u"c"});
  EXPECT_EQ(list_of(1, true), Names{u"c"});
  EXPECT_EQ(list_of(2), (Names{u"a", u"b"}));
  // An empty shader argument clears the lists again.
  f.Run(u"SetShaderToDynVisual(Car,)");
  EXPECT_TRUE(list_of(1).empty());

  // World objects: a texture in any slot, references left to their base.
  std::vector<std::unique_ptr<ZyWorldObject>> objects;
  objects.push_back(testing::MakeWorldObject(1, u"Tower"));
  objects.back()->mesh = testing::WorldSquareMesh();
  // The texture sits in slot 15, far from the first slot, to show every slot is checked.
  objects.back()->mesh->material->slots[15].textureName = u"stone.png";
  objects.back()->mesh->subMeshes.push_back(OneTriangleMesh());
  objects.push_back(testing::MakeWorldObject(2, u"TowerRef"));
  // TowerRef has no mesh of its own and only points at object 1; Hut has no matching texture and
  // must stay empty.
  objects.back()->referenceBase = 1;
  objects.push_back(testing::MakeWorldObject(3, u"Hut"));
  objects.back()->mesh = testing::WorldSquareMesh();
  world.Replace(std::move(objects));
  f.Run(u"ApplyShaderByTextureName(stone.png,rock)");
  CZyMesh& tower = *world.FindByName(u"Tower")->mesh;
  EXPECT_EQ(tower.material->shaders, Names{u"rock"});
  EXPECT_EQ(tower.subMeshes[0]->material->shaders, Names{u"rock"});
  EXPECT_TRUE(world.FindByName(u"Hut")->mesh->material->shaders.empty());
}

// ENSURETANGENTS builds the tangents once: that frame skips the mesh, the
// next one draws it with the new layout.
TEST_F(ShaderTest, TangentHookBuildsTangentsAndSkipsTheMeshOnce) {
  auto mesh = OneTriangleMesh();
  // The 8-float vertex (32 bytes) grows to 14 floats (56 bytes) by adding a tangent and a
  // binormal; three vertices give 42 floats.
  EXPECT_EQ(EnsureMeshTangents(*mesh, 0, true), TangentResult::kBuiltNow);
  EXPECT_EQ(mesh->format->stride, 14);
  EXPECT_EQ(mesh->strideBytes, 56);
  EXPECT_EQ(mesh->vertices.size(), 42u);
  // u grows along x: the tangent is +x, the binormal +y (normal +z).
  const float* v = &mesh->vertices[0];
  // Vertex 1 differs from vertex 0 by x = 1 and u = 1, so the tangent is +x; with normal +z the
  // binormal comes out +y.
  EXPECT_EQ((std::vector<float>(v + 6, v + 12)), (std::vector<float>{1, 0, 0, 0, 1, 0}));
  EXPECT_EQ((std::vector<float>(v + 12, v + 14)), (std::vector<float>{0, 0}));  // uv kept
  // Once tangents are in the layout, later calls report them present, whatever arguments they are
  // given.
  EXPECT_EQ(EnsureMeshTangents(*mesh, 0, true), TangentResult::kPresent);
  EXPECT_EQ(EnsureMeshTangents(*mesh, 3, false), TangentResult::kPresent);
  auto no_set = OneTriangleMesh();
  // A fresh mesh asked with 1 and false cannot get tangents and is left unchanged.
  EXPECT_EQ(EnsureMeshTangents(*no_set, 1, false), TangentResult::kUnable);

  ASSERT_TRUE(Create(u"s"));
  f.Run(u"AddShaderConstantHook(s,,ENSURETANGENTS) SetGlobalShader(s)");
  auto drawn = OneTriangleMesh();
  entities.onQueue = [&](SceneQueue& queue) { queue.QueueMesh(*drawn, At(0, 0, -10)); };
  Gl().calls.clear();
  // The frame in which the hook builds the tangents skips the mesh; the next frame draws it with
  // the new layout.
  f.Frame();
  EXPECT_EQ(Gl().Count("DrawElements"), 0u);
  f.Frame();
  EXPECT_EQ(Gl().Count("DrawElements"), 1u);
  EXPECT_EQ(drawn->format->tangents, 1);
}

}  // namespace
}  // namespace zy
