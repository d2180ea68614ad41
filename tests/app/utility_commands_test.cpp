// Script utilities: per-user text files, frame speed scaling, folder and
// configuration values.
#include <gtest/gtest.h>

#include "app/app_test_support.hpp"

namespace zy {
namespace {

using testing::EngineTest;
using testing::FileBytes;

class UtilityCommandsTest : public EngineTest {
 protected:
  // The dynamic values that the commands below read and write.
  DynValueSystem& Values() { return engine->Commands().DynValues(); }
  float Float(std::u16string_view name) {
    // Left at -1 when the lookup fails, which also fails the EXPECT just below.
    float value = -1.0f;
    EXPECT_TRUE(Values().GetFloat(name, value));
    return value;
  }
};

TEST_F(UtilityCommandsTest, WriteTextToFileAppendsLinesAndClearTextFileEmpties) {
  // The arguments after the file name are joined with no separator, and each call appends one
  // line.
  Run(u"WriteTextToFile(notes.txt,x,y) WriteTextToFile(notes.txt,x,y)");
  EXPECT_EQ(FileBytes(scratch.Host("user/notes.txt")), "xy\nxy\n");
  Run(u"ClearTextFile(notes.txt)");
  EXPECT_EQ(FileBytes(scratch.Host("user/notes.txt")), "");
  // With only the file name there is nothing to write, and the call is refused.
  Run(u"WriteTextToFile(notes.txt)");
  EXPECT_TRUE(log.Contains(u"WriteTextToFile incorrect parameter count: 1"));
}

TEST_F(UtilityCommandsTest, FileNamesStayInsideThePerUserFolder) {
  // Each name climbs up, names a subfolder or holds a backslash; both commands refuse every one of
  // them.
  for (const char16_t* name : {u"../escape.txt", u"sub/notes.txt", u"..", u"a\\b.txt"}) {
    log.Clear();
    Run(u"WriteTextToFile(\"" + std::u16string(name) + u"\",x) ClearTextFile(\"" + name + u"\")");
    EXPECT_TRUE(log.AnyStartsWith(u"WriteTextToFile refused file name:")) << Utf16ToUtf8(name);
    EXPECT_TRUE(log.AnyStartsWith(u"ClearTextFile refused file name:")) << Utf16ToUtf8(name);
  }
  EXPECT_FALSE(std::filesystem::exists(scratch.Path() / "escape.txt"));
}

TEST_F(UtilityCommandsTest, FrameSpeedAdjustScalesByFrameLength) {
  struct Case {
    uint32_t lastFrame;
    std::u16string text;
    float factor;
  };
  // The factor is the last frame over 16 ms, raised to at least 1, times the optional multiplier:
  // 32/16×2=4; 10/16 becomes 1, times 2 gives 2; 17/16=1.0625; 8/16 becomes 1. Each name after the
  // multiplier is multiplied by the factor, so speed goes from 3 to 12 in the first row.
  const Case cases[] = {
      {32, u"FrameSpeedAdjustToDyn(f,2,speed)", 4.0f},
      {10, u"FrameSpeedAdjustToDyn(f,2,speed)", 2.0f},
      {16, u"FrameSpeedAdjustToDyn(f,2,speed)", 2.0f},
      {17, u"FrameSpeedAdjustToDyn(f)", 1.0625f},
      {8, u"FrameSpeedAdjustToDyn(f)", 1.0f},
  };
  for (const Case& c : cases) {
    // Both values are reset on every row, so each row starts from 0 and 3.
    Values().AddFloat(u"f", 0.0f);
    Values().AddFloat(u"speed", 3.0f);
    engine->Timing().SetLastFrameMs(c.lastFrame);
    Run(c.text);
    EXPECT_FLOAT_EQ(Float(u"f"), c.factor) << Utf16ToUtf8(c.text) << " after " << c.lastFrame;
    const bool scales_speed = c.text.find(u"speed") != std::u16string::npos;
    EXPECT_FLOAT_EQ(Float(u"speed"), scales_speed ? 3.0f * c.factor : 3.0f);
  }
}

TEST_F(UtilityCommandsTest, FrameSpeedAdjustStopsAtTheFirstMissingValue) {
  Values().AddFloat(u"f", 0.0f);
  Values().AddFloat(u"a", 1.0f);
  Values().AddFloat(u"b", 1.0f);
  engine->Timing().SetLastFrameMs(32);
  // Here the factor is 32/16×1=2. The value a is doubled, then the missing name stops the command,
  // so b keeps its 1.
  Run(u"FrameSpeedAdjustToDyn(f,1,a,missing,b)");
  EXPECT_FLOAT_EQ(Float(u"a"), 2.0f);
  EXPECT_FLOAT_EQ(Float(u"b"), 1.0f);
  EXPECT_TRUE(log.Contains(u"FrameSpeedAdjustToDyn getvalue cannot find id::missing"));
  // Used alone, the first name is the target, and its absence is logged as a setvalue failure.
  Run(u"FrameSpeedAdjustToDyn(nothere)");
  EXPECT_TRUE(log.Contains(u"FrameSpeedAdjustToDyn setvalue cannot find id::nothere"));
}

TEST_F(UtilityCommandsTest, FpsToDynUsesTheLastFrame) {
  Values().AddInt(u"fps", 0);
  engine->Timing().SetLastFrameMs(0);
  // A 0 ms frame would divide by zero, so the value is left at 0.
  Run(u"FpsToDyn(fps)");
  int32_t fps = -1;
  ASSERT_TRUE(Values().GetInt(u"fps", fps));
  EXPECT_EQ(fps, 0) << "a frame of 0 ms sets nothing";
  engine->Timing().SetLastFrameMs(16);
  Run(u"FpsToDyn(fps) FpsToDyn(missing)");
  ASSERT_TRUE(Values().GetInt(u"fps", fps));
  // 1000/16 = 62.5, truncated to 62.
  EXPECT_EQ(fps, 62);
  EXPECT_TRUE(log.Contains(u"FpsToDyn m_dynValueSystem.GetValue cannot find id::missing"));
}

TEST_F(UtilityCommandsTest, AutoStartCfgToDynReadsTheValueLines) {
  Run(u"WriteAutoStartCfg(800,600,16,false,true,go.scp)");
  const char16_t* names[] = {u"w", u"h", u"d", u"esc", u"full", u"script"};
  for (const char16_t* name : names) Values().AddString(name, u"");
  // The six value lines come back as text, in the order they were written, one into each named
  // value.
  Run(u"AutoStartCfgToDyn(w,h,d,esc,full,script)");
  const char16_t* expected[] = {u"800", u"600", u"16", u"false", u"true", u"go.scp"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Values().GetByName(names[i])->text, expected[i]);

  // A missing target name is logged as a setvalue failure.
  Run(u"AutoStartCfgToDyn(w,h,gone,esc,full,script)");
  EXPECT_TRUE(log.Contains(u"AutoStartCfgToDyn setvalue cannot find id::gone"));
}

TEST_F(UtilityCommandsTest, ToolsDirCallBrowserAndIdeColors) {
  Values().AddString(u"tools", u"x");
  Run(u"ToolsDirToDyn(tools) ToolsDirToDyn(nothing) CallBrowser(http://example.invalid)");
  // In this setup ToolsDirToDyn writes an empty text, replacing the earlier "x".
  EXPECT_EQ(Values().GetByName(u"tools")->text, u"");
  EXPECT_TRUE(log.Contains(u"ToolsDirToDyn SetValue name failed::nothing"));
  EXPECT_TRUE(log.Contains(u"CallBrowser is not handled on current platform"));

  // The command takes exactly 18 values; index 17 holds the last of them, and a call with two
  // arguments is refused.
  Run(u"SetScriptIdeColors(1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18) SetScriptIdeColors(1,2)");
  EXPECT_EQ(engine->ScriptIdeColors()[17], 18);
  EXPECT_TRUE(log.Contains(u"SetScriptIdeColors incorrect parameter count: 2"));
}

TEST_F(EngineTest, FirstTickRunsCapabilityValuesBeforeLaterTexts) {
  // The fixture clears the queue; a fresh engine keeps its start-up texts.
  ZyEngine fresh(clock);
  ASSERT_TRUE(fresh.Initialize(nullptr, 32, folders));
  // This text refers to a capability value and is posted after the start-up texts.
  fresh.Commands().PostCommandText(u"Log(size ,&CAP_TEXTURESIZE)");
  fresh.Tick();
  DynValueSystem& values = fresh.Commands().DynValues();
  for (const char16_t* name : {u"CAP_renderTargetSupport", u"CAP_ShaderInterfaceAvail",
                               u"CAP_multiSampleSupport", u"Hardware", u"CAP_TEXTURESIZE",
                               u"CAP_MaxTextureSize", u"CAP_Vendor"}) {
    EXPECT_NE(values.GetByName(name), nullptr) << Utf16ToUtf8(name);
  }
  // The capability value expands to 0 here, which shows it was set before the posted text ran.
  EXPECT_TRUE(log.Contains(u"size 0")) << "the capability values exist before later texts run";
}

TEST_F(EngineTest, ShutdownLogsEveryStepInOrderAndStopsPhysics) {
  ASSERT_NE(engine->PhysicsProcessor(), nullptr);
  EXPECT_TRUE(engine->PhysicsProcessor()->Running());
  // The pointer is kept so the processor can still be checked after Shutdown.
  ZyPhysicsProcessor* physics = engine->PhysicsProcessor();
  log.Clear();
  engine->Shutdown();
  EXPECT_FALSE(physics->Running());
  const std::vector<std::u16string> expected = {
      u"Processing close scripts", u"deleting async loader is in process before other objects",
      u"deleting supported resolutions", u"deleting m_musicInterface", u"client DB deletion",
      u"server DB deletion", u"m_physicsProcessor->CloseDown()", u"m_worldData.ClearAllObjects()",
      u"deleting m_scene", u"deleting m_menuSystem", u"deleting render targets",
      u"deleting screen Quads", u"deleting custom render pipline events", u"deleting m_visualDB",
      u"deleting m_uiTheme",
      u"deleting m_particleSystemDB", u"deleting m_stateManager", u"deleting m_downloadManager",
      u"deleting m_commands", u"delete complete"};
  // An exact comparison: every shutdown step is logged, in this order, and nothing else is.
  EXPECT_EQ(log.Lines(), expected);
}

}  // namespace
}  // namespace zy
