// The menu commands as script text: alignment keywords, the other placing
// commands, tooltips' argument counts, texts and frames from the theme,
// scripts and filters, the resolution list, and the failure lines.
#include <gtest/gtest.h>

#include "menu_fixture.hpp"
#include "ui/input/control_list_view.hpp"
#include "ui/menu/menu_frame.hpp"
#include "ui/menu/menu_text.hpp"

namespace zy {
namespace {

// At looks the visual up and reads its position without checking, so the id must exist.
class MenuCommandsTest : public MenuFixture {
 protected:
  Point3 At(std::u16string_view id) { return Find(id)->Position(); }
};

// The screen is centred on 0,0, spanning -320..320 by -240..240, and the keyword places the
// frame's top-left corner. CENTER gives -100/2 and -50/2. RIGHT gives 320 - 100 = 220. BOTTOM
// gives 240 - 50 = 190.
TEST_F(MenuCommandsTest, AlignmentKeywordsPlaceAVisualOnTheScreen) {
  struct Case {
    const char16_t* keyword;
    float x, y;
  };
  // 640 x 480 screen, a 100 x 50 frame.
  const Case cases[] = {
      {u"CENTER", -50, -25},    {u"LEFT", -320, -25},       {u"RIGHT", 220, -25},
      {u"TOP", -50, -240},      {u"BOTTOM", -50, 190},      {u"TOPLEFT", -320, -240},
      {u"TOPRIGHT", 220, -240}, {u"BOTTOMLEFT", -320, 190}, {u"BOTTOMRIGHT", 220, 190},
  };
  // The created position 7,7 is replaced by each keyword, as the expected values show.
  Run(u"UICreateFrame(f,T,0,7,7,100,50)");
  for (const Case& c : cases) {
    Run(u"UISetPosition(f," + std::u16string(c.keyword) + u")");
    EXPECT_EQ(At(u"f").x, c.x) << std::string(c.keyword, c.keyword + 3);
    EXPECT_EQ(At(u"f").y, c.y);
  }
  // The origin is subtracted and the two trailing arguments are added: x = -320 - 4 + 3 = -321 and
  // y = -240 - 2 + 5 = -237.
  Find(u"f")->originX = 4;
  Find(u"f")->originY = 2;
  Run(u"UISetPosition(f,TOPLEFT,3,5)");
  EXPECT_EQ(At(u"f").x, -320 - 4 + 3);
  EXPECT_EQ(At(u"f").y, -240 - 2 + 5);
}

// With factor 1.0 the expected x is 320 - width + width, that is 320. The drawn rectangle then
// ends exactly at the screen's right edge.
TEST_F(MenuCommandsTest, ATextIsShiftedByItsAlignmentFactor) {
  Run(u"UICreateText(t,NOPARENT,ABCD,0,0,0,1.0,1,1,1) UISetPosition(t,RIGHT)");
  const MenuVisual& t = *Find(u"t");
  ASSERT_GT(t.width, 0);
  EXPECT_FLOAT_EQ(At(u"t").x, 320 - t.width + t.width * 1.0f);
  EXPECT_FLOAT_EQ(t.DrawnRect().x1, 320);  // its right edge on the screen's
}

// The keyword is refused and logged, with the message spelled as it stands. The offsets are still
// added to the created position: 10 + 5 = 15 and 20 + 6 = 26.
TEST_F(MenuCommandsTest, AnUnknownAlignmentLogsAndStillAppliesTheOffsets) {
  Run(u"UICreateFrame(f,T,0,10,20,100,50) UISetPosition(f,MIDDLE,5,6)");
  EXPECT_TRUE(log.Contains(
      u"ProcessPendingCommands-CMD_UISetPosition alighnment define not found :MIDDLE"));
  EXPECT_EQ(At(u"f").x, 15);
  EXPECT_EQ(At(u"f").y, 26);
}

// An absolute position moves the children too: the text at offset 1 goes to -5 + 1 = -4.
// UICenterToPosition puts the frame's centre on the point, giving -100/2 and -50/2.
TEST_F(MenuCommandsTest, PlacingCommands) {
  Run(u"UICreateFrame(f,T,0,10,20,100,50) UICreateText(t,f,Hi,1,2,0,0,1,1,1)");
  Run(u"UISetPositionAbs(f,-5,-6)");
  EXPECT_EQ(At(u"f").x, -5);
  EXPECT_EQ(At(u"t").x, -4);  // children follow
  Run(u"UICenterToPosition(f,0,0)");
  EXPECT_EQ(At(u"f").x, -50);
  EXPECT_EQ(At(u"f").y, -25);
  Run(u"UIRelativePos(f,1,1)");
  EXPECT_EQ(At(u"f").x, -49);
  Run(u"UIRelativePos(t,1,1)");  // plus the parent's position
  EXPECT_EQ(At(u"t").x, 1 + 1 - 49 + (-49));
  // The pointer at 30,40 plus the vector's first two parts, 1 and 2, gives 31,42. The third part
  // does not show in x or y.
  PointerAt(30, 40);
  commands.DynValues().AddVector(u"off", {1, 2, 3});
  Run(u"UISetPositionByMouse(f,off)");
  EXPECT_EQ(At(u"f").x, 31);
  EXPECT_EQ(At(u"f").y, 42);
  Run(u"UISetPositionByMouse(f,missing)");
  EXPECT_TRUE(log.Contains(u"UISetPositionByMouse getvalue cannot find id:missing"));
  // Scaling writes the matrix diagonal at entries 0 and 5 and leaves the position where it was.
  Run(u"UIScale(f,2,3,1)");
  EXPECT_EQ(Find(u"f")->local[0], 2);
  EXPECT_EQ(Find(u"f")->local[5], 3);
  EXPECT_EQ(At(u"f").x, 31);  // about its own origin
  Run(u"UIRotate(f,90)");
  EXPECT_NEAR(Find(u"f")->local[1], 3, 1e-5);  // turned first, then scaled
}

TEST_F(MenuCommandsTest, RotationOnlyTurnsTheVisualInTheScreenPlane) {
  Run(u"UICreateFrame(f,T,0,10,20,100,50)");
  Run(u"AddDynMatrix(m)");
  const Matrix16 before = Find(u"f")->local;
  // Forward (0, 0, 1): world z is screen y, so the y axis stays down the screen.
  Run(u"UISetRotationOnly(f,m)");
  EXPECT_EQ(Find(u"f")->local, before);
  // Two different misses are checked: an unknown value and an unknown visual each log their own
  // line.
  Run(u"UISetRotationOnly(f,nothing)");
  EXPECT_TRUE(log.Contains(u"UISetRotationOnly m_dynValueSystem.GetValue cannot find id:nothing"));
  Run(u"UISetInvRotationOnly(nothing,m)");
  EXPECT_TRUE(log.Contains(u"UISetInvRotationOnly cannot find visual:nothing"));
}

// The pointer at 25,50 over a 100 x 50 frame at 0,0 sits at a quarter of the width and the full
// height. A quarter of 0..10 gives 2.5, and the full height gives the top of -1..1, which is 1.
TEST_F(MenuCommandsTest, MouseRampWritesTheTwoValues) {
  Run(u"UICreateFrame(f,T,0,0,0,100,50) AddDynFloat(rx,0) AddDynFloat(ry,0)");
  PointerAt(25, 50);
  Run(u"UIMouseRamp(f,0,10,-1,1,1,rx,ry)");
  float x = 0, y = 0;
  ASSERT_TRUE(commands.DynValues().GetFloat(u"rx", x));
  ASSERT_TRUE(commands.DynValues().GetFloat(u"ry", y));
  EXPECT_FLOAT_EQ(x, 2.5f);
  EXPECT_FLOAT_EQ(y, 1.0f);
  // A target value that does not exist logs its id.
  Run(u"UIMouseRamp(f,0,10,-1,1,1,rx,none)");
  EXPECT_TRUE(log.Contains(u"UIMouseRamp setvalue cannot find id:none"));
}

// Arguments in order: id, text, alignment, wrap width, x offset, y offset. A count of five is
// refused and logged, and the earlier tooltip stays. An unknown id is logged too.
TEST_F(MenuCommandsTest, ToolTipTakesTwoThreeFourOrSixArguments) {
  Run(u"UICreateFrame(f,T,0,0,0,100,50)");
  Run(u"UISetToolTip(f,Help,0.2,120,4,5)");
  MenuVisual& f = *Find(u"f");
  EXPECT_EQ(f.tooltipText, u"Help");
  EXPECT_FLOAT_EQ(f.tooltipAlignment, 0.2f);
  EXPECT_EQ(f.tooltipWrap, 120);
  EXPECT_EQ(f.tooltipOffsetX, 4);
  EXPECT_EQ(f.tooltipOffsetY, 5);
  Run(u"UISetToolTip(f,Other,0.1,100,9)");
  EXPECT_TRUE(
      log.Contains(u"ProcessPendingCommands-CMD_UISetToolTip incorrect parameter count: 5"));
  EXPECT_EQ(f.tooltipText, u"Help");
  Run(u"UISetToolTip(g,x)");
  EXPECT_TRUE(log.Contains(u"ProcessPendingCommands-CMD_UISetToolTip cannot find menu visual:g"));
}

// Nine arguments are refused and nothing is made. The eleventh names the font; while that font is
// missing the text has width 0, and it gets a width once the font is added and RefreshFonts runs.
// UISetText joins its comma-split arguments, so Hi,There becomes "HiThere". On a frame it logs the
// frame's kind number.
TEST_F(MenuCommandsTest, TextTakesTenOrElevenArgumentsAndItsFontByName) {
  Run(u"UICreateText(t,NOPARENT,Hi,0,0,0,0,1,1)");
  EXPECT_TRUE(
      log.Contains(u"ProcessPendingCommands-CMD_UICreateText incorrect parameter count: 9"));
  EXPECT_EQ(Find(u"t"), nullptr);
  Run(u"UICreateText(t,NOPARENT,Hi,0,0,500,0,1,1,1,Late)");
  MenuText& t = *static_cast<MenuText*>(Find(u"t"));
  EXPECT_EQ(t.width, 0);  // no such font yet
  EXPECT_TRUE(log.Contains(u"UICreateText cannot find font, the text shows once it exists:Late"));
  state->Fonts().Add(MenuTestFont(u"Late"));
  menus->RefreshFonts();
  EXPECT_GT(t.width, 0);
  const float two = t.width;
  Run(u"UISetText(t,Hi,There)");
  EXPECT_EQ(t.Text(), u"HiThere");
  EXPECT_GT(t.width, two);
  Run(u"UICreateFrame(f,T,0,0,0,10,10) UISetText(f,x)");
  EXPECT_TRUE(log.Contains(u"ProcessPendingCommands-CMD_UISetText invalid type: 11"));
}

// The theme is read only when a frame is made. The frame made before SetElement has no background;
// the one made after has one and takes the inset of 4. Key 27 followed by one frame hides the late
// frame. Six arguments are refused.
TEST_F(MenuCommandsTest, AFrameTakesItsBackgroundAndInsetsFromTheThemeWhenMade) {
  Run(u"UICreateFrame(early,T,1,0,0,100,50)");
  theme.SetElement(ThemePart::kFrame, {0, 64, 0, 64});
  theme.SetFrameInset(4, 6);
  Run(u"UICreateFrame(late,Title,1,0,0,100,50,1)");
  auto& early = *static_cast<MenuFrame*>(Find(u"early"));
  auto& late = *static_cast<MenuFrame*>(Find(u"late"));
  EXPECT_FALSE(early.HasBackground());
  EXPECT_TRUE(late.HasBackground());
  EXPECT_EQ(late.InsetX(), 4);
  EXPECT_TRUE(late.EscapeCloses());
  EXPECT_TRUE(late.HasCloseButton());
  ASSERT_NE(late.TitleMesh(), nullptr);
  input->KeyDown(27);
  Frame();
  EXPECT_FALSE(late.Visible());
  Run(u"UICreateFrame(f,T,0,0,0,100)");
  EXPECT_TRUE(
      log.Contains(u"ProcessPendingCommands-CMD_UICreateFrame incorrect parameter count: 6"));
}

// Focusing an already focused visual posts nothing more, so two UISetFocus calls queue the
// focus-in script once. The colour's fourth part, the alpha, is stored as given.
TEST_F(MenuCommandsTest, FocusScriptsAndFilters) {
  Run(u"UICreateFrame(f,T,0,0,0,100,50) SetUIFocusScript(f,Log(in),Log(out))");
  Run(u"UISetFocus(f) UISetFocus(f)");
  EXPECT_EQ(posted, (std::vector<std::u16string>{u"Log(in)"}));
  EXPECT_TRUE(Find(u"f")->focused);
  Run(u"UIUnFocus(f)");
  EXPECT_FALSE(Find(u"f")->focused);
  Run(u"UIUnFocus(g)");
  EXPECT_TRUE(log.Contains(u"ProcessPendingCommands-CMD_UIUnFocus cannot find visual:g"));
  Run(u"SetUIFocusFilter(f,3) UISetDragState(f,1)");
  EXPECT_EQ(Find(u"f")->focusFilter, 3);
  EXPECT_TRUE(Find(u"f")->dragEnabled);
  Run(u"UISetColor(f,1,0,0,0.5) UISetColor(none,1,1,1,1)");
  EXPECT_EQ(Find(u"f")->colour[3], 0.5f);
  EXPECT_TRUE(log.Contains(u"UISetColor cannot find visual:none"));
  Run(u"UISetBlend(none,ADD)");
  EXPECT_TRUE(log.Contains(u"Cannot find menu visual:none"));
  Run(u"TurnAllMenusOff()");
  EXPECT_FALSE(Find(u"f")->Visible());
}

// A text list as the resolution command sees it.
class RowList : public ControlListView {
 public:
  // Clear also drops the selection, so a refill starts with nothing selected.
  void Clear() override {
    rows.clear();
    selected = -1;
  }
  // Only the label is kept, which is all the resolution test compares.
  void AddRow(std::u16string_view label, std::u16string_view, std::u16string_view) override {
    rows.emplace_back(label);
  }
  int SelectedRow() const override { return selected; }
  std::u16string SelectedRowData() const override { return u""; }
  void SetKeyText(int, std::u16string_view) override {}
  void ClearSelection() override { selected = -1; }
  // Unlike FakeControlList, any row number is stored without a range check.
  void SelectRow(int row) override { selected = row; }
  std::vector<std::u16string> rows;
  int selected = -1;
};

// A visual of the text-list kind whose list is the RowList above, so the command's writes can be
// read back directly.
class ListProbe : public MenuVisual {
 public:
  ListProbe(MenuHost& host, std::u16string id) : MenuVisual(host, kMenuKindTextList, id, true) {}
  ControlListView* AsList() override { return &list; }
  RowList list;
};

TEST_F(MenuCommandsTest, ResolutionListSelectsTheModeInUse) {
  // AddTopLevel returns the stored visual. The cast back holds because the object added is a
  // ListProbe.
  ListProbe& probe =
      static_cast<ListProbe&>(menus->AddTopLevel(std::make_unique<ListProbe>(menus->Host(), u"l")));
  const ResolutionRow a{u"800x600x32", 800, 600, 32}, b{u"1024x768x32", 1024, 768, 32};
  struct Case {
    std::vector<ResolutionRow> rows;
    ResolutionRow screen;
    int selected;
  };
  // The row chosen is the last one matching width, height and depth all together. When none
  // matches, row 0 is chosen; an empty list selects nothing.
  const Case cases[] = {
      {{a, b}, {u"", 1024, 768, 32}, 1},
      {{b, a, b}, {u"", 1024, 768, 32}, 2},  // the last match
      {{a, b}, {u"", 1280, 720, 32}, 0},     // none matches: row 0
      {{a, b}, {u"", 1024, 768, 16}, 0},
      {{}, {u"", 1024, 768, 32}, -1},  // an empty list selects nothing
  };
  for (const Case& c : cases) {
    resolutions = {c.rows, c.screen};
    // The stale "old" row must be gone afterwards, which shows the list is cleared before it is
    // filled.
    probe.list.rows = {u"old"};
    Run(u"InListResolutionData(l)");
    EXPECT_EQ(probe.list.rows.size(), c.rows.size());
    EXPECT_EQ(probe.list.selected, c.selected);
  }
  // The last case had no rows, so the list ends empty.
  EXPECT_EQ(probe.list.rows.size(), 0u);
  resolutions = {{a}, {u"", 800, 600, 32}};
  Run(u"InListResolutionData(l)");
  EXPECT_EQ(probe.list.rows, (std::vector<std::u16string>{u"800x600x32"}));
  // A frame has no list and logs its kind number; an unknown id logs the id.
  Run(u"UICreateFrame(f,T,0,0,0,10,10) InListResolutionData(f) InListResolutionData(none)");
  EXPECT_TRUE(log.Contains(u"InListResolutionData trying to write in a invalid type: 11"));
  EXPECT_TRUE(log.Contains(u"InListResolutionData cannot find menu visual:none"));
}

}  // namespace
}  // namespace zy
