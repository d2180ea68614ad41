// The client command registry and the keyword maps as a command processor
// holds them after construction.
#include "script/command_names.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "platform/text.hpp"
#include "script/interpreter/keyword_maps.hpp"
#include "script_test_support.hpp"

namespace zy {
namespace {

using testing::ProcessorTest;

// Fixture for registry and keyword tests on a freshly constructed processor.
class CommandRegistryTest : public ProcessorTest {};

// Identifiers after kLastClientCommandId are commands this client added.
constexpr int kLastAddedCommandId = 536;  // SetUrlLimits

// Checks the whole registry. Names are distinct, and each name maps back to its own identifier.
// Every identifier from 1 to 536 has a name. No identifier has more than two names, and exactly
// six have two.
TEST_F(CommandRegistryTest, HoldsEveryIdentifierOnce) {
  const auto& names = ClientCommandNames();
  // 542 is the 536 identifiers plus the six second spellings. The command map holding the same
  // count means no name was dropped.
  EXPECT_EQ(names.size(), 542u);
  EXPECT_EQ(processor.CommandMap().Size(), 542u);

  std::set<std::u16string_view> distinct;
  std::map<int, int> per_id;
  for (const auto& entry : names) {
    EXPECT_TRUE(distinct.insert(entry.name).second) << "duplicate name";
    ++per_id[entry.id];
    // Every name is found again with its own identifier (no later duplicate
    // shadows it).
    EXPECT_EQ(processor.CommandMap().LookupId(entry.name), entry.id);
  }
  // Proves there are no gaps: every identifier in the range has some name.
  for (int id = 1; id <= kLastAddedCommandId; ++id) {
    EXPECT_FALSE(processor.CommandMap().LookupName(id).empty()) << id;
  }
  // Together with the loop above, the smallest and largest identifiers pin the range exactly to
  // 1..536.
  EXPECT_EQ(per_id.begin()->first, 1);
  EXPECT_EQ(per_id.rbegin()->first, kLastAddedCommandId);

  // Collects the identifiers that carry two spellings.
  std::set<int> doubled;
  for (const auto& [id, count] : per_id) {
    EXPECT_LE(count, 2) << id;
    if (count == 2) doubled.insert(id);
  }
  EXPECT_EQ(doubled, (std::set<int>{156, 157, 158, 212, 289, 297}));
}

// The six double-named identifiers, each with both of its spellings. These differ only in letter
// case, such as AddDynINT and AddDynInt for 156.
TEST_F(CommandRegistryTest, BothSpellingsOfDoubleNamedCommands) {
  const std::pair<std::u16string_view, int> pairs[] = {
      {u"AddDynINT", 156},          {u"AddDynInt", 156},         {u"AddDynFLOAT", 157},
      {u"AddDynFloat", 157},        {u"AddDynSTRING", 158},      {u"AddDynString", 158},
      {u"SetAnimationByPUID", 212}, {u"SetAnimationByPuid", 212}, {u"AddDynMATRIX", 289},
      {u"AddDynMatrix", 289},       {u"AddDynUINT", 297},        {u"AddDynUInt", 297},
  };
  for (const auto& [name, id] : pairs) EXPECT_EQ(processor.CommandMap().LookupId(name), id);
}

// Spot checks across the whole identifier range. Lookup is case-sensitive, so "log" gives 0 while
// "Log" gives 2. An unknown name also gives 0.
TEST_F(CommandRegistryTest, KnownNamesAndIdentifiers) {
  const std::pair<std::u16string_view, int> pairs[] = {
      {u"CreateEntity", 1},
      {u"Log", 2},
      {u"SetThemeSlider", 87},
      {u"UISetToolTip", 100},
      {u"IfElseValueInRange", 124},
      {u"QuitApp", 137},
      {u"DefMacro", 138},
      {u"RunMacro", 195},
      {u"RunCmd", 196},
      {u"RunMacroNow", 197},
      {u"EntToWld_EleveationToDyn", 200},
      {u"RunStartupScript", 203},
      {u"WaitOnBin", 208},
      {u"SetUseApostropheState", 234},
      {u"RemoveAllScriptsWithDelay", 293},
      {u"AddEntityAutoTaskByPuid", 299},
      {u"ClientTimeTillSendToDyn", 300},
      {u"WriteTextToFile", 365},
      {u"ClearTextFile", 366},
      {u"CallBrowser", 386},
      {u"Set3Dfrom2DSelectionRange", 399},
      {u"AddTransformModifier", 400},
      {u"SetFov", 401},
      {u"FrameSpeedAdjustToDyn", 415},
      {u"SetOnCloseScript", 445},
      {u"SetScriptIdeColors", 483},
      {u"ToolsDirToDyn", 498},
      {u"InListResolutionData", 528},
      {u"RemoveColorComponent", 532},
      {u"SaveScreenshot", 533},
      {u"SVRSetAuthMode", 534},
      {u"SVRSetSessionTimeout", 535},
  };
  for (const auto& [name, id] : pairs) {
    // The name is UTF-16; converting it makes the failing name readable in the output.
    EXPECT_EQ(processor.CommandMap().LookupId(name), id) << Utf16ToUtf8(name);
  }
  // 0 is the answer for any name not registered in that exact spelling.
  EXPECT_EQ(processor.CommandMap().LookupId(u"log"), 0);
  EXPECT_EQ(processor.CommandMap().LookupId(u"NoSuchCommand"), 0);
}

// One keyword lookup: which map to search, the keyword, and the identifier expected from that map.
struct KeywordCase {
  KeywordMap map;
  std::u16string name;
  int id;
};

class KeywordLookup : public ProcessorTest, public ::testing::WithParamInterface<KeywordCase> {};

// The same keyword can give a different number depending on the map passed.
TEST_P(KeywordLookup, FindsIdentifier) {
  EXPECT_EQ(processor.LookupKeyword(GetParam().map, GetParam().name), GetParam().id);
}

// No name generator is passed, so these cases are named by their index in the list.
INSTANTIATE_TEST_SUITE_P(
    Table, KeywordLookup,
    ::testing::Values(
        // NONE is registered twice among the physics models; the later one wins.
        KeywordCase{KeywordMap::kPhysicsModel, u"NONE", 8},
        KeywordCase{KeywordMap::kPhysicsModel, u"4POINT", 7},
        KeywordCase{KeywordMap::kPhysicsModel, u"DEATH_4LEG", 14},
        // The same keyword means different numbers in different maps.
        KeywordCase{KeywordMap::kCameraType, u"NONE", 6},
        KeywordCase{KeywordMap::kEnvironmentState, u"NONE", 0},
        KeywordCase{KeywordMap::kBlendMode, u"NONE", 0},
        KeywordCase{KeywordMap::kMovementModel, u"4POINT", 6},
        KeywordCase{KeywordMap::kControlTrigger, u"WhenUp", 4},
        KeywordCase{KeywordMap::kControlAction, u"MoveFoward", 1},
        KeywordCase{KeywordMap::kControlAction, u"DoScript", 29},
        KeywordCase{KeywordMap::kForceKind, u"DEFAULT_ANIM", 21},
        KeywordCase{KeywordMap::kCollisionKind, u"LEG_BACK", 15},
        KeywordCase{KeywordMap::kNavigationMode, u"NAVIGATE", 1},
        KeywordCase{KeywordMap::kTextureEnvMode, u"MODULATE", 8448},
        KeywordCase{KeywordMap::kTextureEnvMode, u"SUBTRACT", 34023},
        KeywordCase{KeywordMap::kRenderPipelineEvent, u"ClearGlobalShader", 19},
        KeywordCase{KeywordMap::kLanguage, u"KHMER", 12},
        KeywordCase{KeywordMap::kShaderConstantKind, u"SHADOWTEXTUREMATRIX", 19},
        KeywordCase{KeywordMap::kGlStateValue, u"ALWAYS", 14},
        KeywordCase{KeywordMap::kGlStateValue, u"LINEAR", 9729},
        KeywordCase{KeywordMap::kGlStateName, u"POLYBACKMODE", 6},
        KeywordCase{KeywordMap::kModifierKind, u"VF_TURN", 16},
        KeywordCase{KeywordMap::kFontEffect, u"GLOW", 2},
        // Absent keywords give 0.
        KeywordCase{KeywordMap::kPhysicsModel, u"none", 0},
        KeywordCase{KeywordMap::kCameraType, u"BIPED", 0}));

// Walks every entry of the GL state value map and checks that none uses 13.
TEST_F(CommandRegistryTest, GlStateValueHasNoThirteen) {
  for (const auto& entry : KeywordMapEntries(KeywordMap::kGlStateValue)) {
    EXPECT_NE(entry.id, 13) << Utf16ToUtf8(entry.name);
  }
}

// Control keywords and arithmetic operators live in separate maps with their own numbering. In the
// operator map, "*" is 9, after the compound operators, even though "/" is 3.
TEST_F(CommandRegistryTest, ControlKeywordsAndOperators) {
  const std::pair<std::u16string_view, int> control[] = {
      {u"if", 1},  {u"ifelse", 2}, {u"else", 3},    {u"==", 4},      {u">", 5},
      {u"<", 6},   {u">=", 7},     {u"<=", 8},      {u"!=", 9},      {u"return", 10},
      {u"while", 11}, {u"switch", 12}, {u"break", 13},
  };
  for (const auto& [name, id] : control) EXPECT_EQ(processor.ControlMap().LookupId(name), id);
  const std::pair<std::u16string_view, int> operators[] = {
      {u"+", 1}, {u"-", 2}, {u"/", 3}, {u"=", 4}, {u"+=", 5},
      {u"-=", 6}, {u"++", 7}, {u"--", 8}, {u"*", 9},
  };
  for (const auto& [name, id] : operators) EXPECT_EQ(processor.OperatorMap().LookupId(name), id);
}

}  // namespace
}  // namespace zy
