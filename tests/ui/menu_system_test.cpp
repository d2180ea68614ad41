// The menu system's per-frame pass and tree: fades, replacement, parents,
// show scripts, click-to-front, dragging, the game-input switch, hit insets,
// tooltips, and that a destroyed visual leaves nothing pointing at it.
#include <gtest/gtest.h>

#include "menu_fixture.hpp"
#include "ui/menu/menu_frame.hpp"
#include "ui/menu/menu_text.hpp"

namespace zy {
namespace {

// Fading in gives elapsed/fade, capped at 1; fading out gives 1 minus that. For example 100/400
// gives 0.25 in and 0.75 out. A fade of zero or below jumps straight to 1 or 0.
TEST(MenuFadeTest, AlphaFollowsTheTimeSinceTheChange) {
  struct Case {
    bool visible;
    uint32_t elapsed;
    int32_t fade;
    float alpha;
  };
  const Case cases[] = {
      {true, 0, 400, 0.0f},    {true, 100, 400, 0.25f},  {true, 400, 400, 1.0f},
      {true, 5000, 400, 1.0f}, {false, 100, 400, 0.75f}, {false, 400, 400, 0.0f},
      {true, 0, 0, 1.0f},      {false, 0, 0, 0.0f},      {true, 10, -5, 1.0f},
      {false, 10, -5, 0.0f},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(MenuFadeAlpha(c.visible, c.elapsed, c.fade), c.alpha)
        << c.visible << " " << c.elapsed << " " << c.fade;
  }
}

class MenuSystemTest : public MenuFixture {};

// Find returns the first match in walk order, so the duplicate child id t resolves under f.
// Replacing f drops its children and moves the new f behind g, so t then resolves to g's "Other".
TEST_F(MenuSystemTest, ATopLevelIdReplacesTheOldVisualButAChildIdDoesNot) {
  Run(u"UICreateFrame(f,Title,0,0,0,100,100) UICreateText(t,f,Hi,0,0,0,0,1,1,1)");
  Run(u"UICreateFrame(g,Title,0,0,0,100,100) UICreateText(t,g,Other,0,0,0,0,1,1,1)");
  EXPECT_EQ(static_cast<MenuText*>(Find(u"t"))->Text(), u"Hi");  // the first in walk order
  Run(u"UICreateFrame(f,New,0,5,5,50,50)");
  EXPECT_EQ(TopIds(), (std::vector<std::u16string>{u"g", u"f"}));
  EXPECT_EQ(Find(u"f")->width, 50);
  EXPECT_EQ(static_cast<MenuText*>(Find(u"t"))->Text(), u"Other");
}

// The child sits at parent plus offset: 20 + 5 = 25 and 30 + 6 = 36. Made under a hidden parent,
// it starts hidden at alpha 0. Turning the parent on posts the parent's show script, then the
// child's.
TEST_F(MenuSystemTest, AChildIsPlacedRelativeToItsParentAndTakesItsVisibility) {
  Run(u"UICreateFrame(f,T,0,20,30,100,100) TurnMenuOff(f,0)");
  Run(u"UICreateText(t,f,Hi,5,6,0,0,1,1,1)");
  MenuVisual* text = Find(u"t");
  EXPECT_FALSE(text->Visible());
  EXPECT_EQ(text->FadeAlpha(), 0.0f);  // starts hidden, no fade out
  EXPECT_EQ(text->Position().x, 25);
  EXPECT_EQ(text->Position().y, 36);
  Find(u"f")->showScript = u"Log(f)";
  text->showScript = u"Log(t)";
  Run(u"TurnMenuOn(f)");
  EXPECT_TRUE(text->Visible());
  EXPECT_EQ(posted, (std::vector<std::u16string>{u"Log(f)", u"Log(t)"}));
  Run(u"TurnMenuOn(f)");  // already visible: no scripts
  EXPECT_EQ(posted.size(), 2u);
}

// Toggling shows a visual and keeps its place in the list. TurnMenuOn moves it to the end of the
// top-level list and makes it the active visual.
TEST_F(MenuSystemTest, ToggleShowsAHiddenTopLevelVisualWithoutMovingIt) {
  Run(u"UICreateFrame(a,T,0,0,0,10,10) UICreateFrame(b,T,0,0,0,10,10) TurnMenuOff(a)");
  Run(u"ToggleMenu(a)");
  EXPECT_TRUE(Find(u"a")->Visible());
  EXPECT_EQ(TopIds(), (std::vector<std::u16string>{u"a", u"b"}));
  Run(u"TurnMenuOff(a) TurnMenuOn(a)");  // turning on brings it to the front
  EXPECT_EQ(TopIds(), (std::vector<std::u16string>{u"b", u"a"}));
  EXPECT_EQ(menus->Active(), Find(u"a"));
}

// A 200 ms fade-out reads 0.5 at 100 ms and 0 at 200 ms. Once at 0, a press over the frame starts
// no drag, takes no mouse lock and draws nothing.
TEST_F(MenuSystemTest, TurnMenuOffFadesOutAndTakesNoInputOnceGone) {
  Run(u"UICreateFrame(f,T,0,0,0,100,100) UISetDragState(f,true)");
  Frame();
  Run(u"TurnMenuOff(f,200)");
  clock.Advance(100);
  Frame();
  EXPECT_FLOAT_EQ(Find(u"f")->FadeAlpha(), 0.5f);
  clock.Advance(100);
  Frame();
  EXPECT_EQ(Find(u"f")->FadeAlpha(), 0.0f);
  const size_t draws = recording->Count("DrawElements");
  PointerAt(50, 50);
  Press();
  Frame();
  EXPECT_FALSE(Find(u"f")->Dragging());
  EXPECT_EQ(state->uiMouseLock, 0u);
  EXPECT_EQ(recording->Count("DrawElements"), draws);  // nothing drawn either
}

// A drawn frame turns game input off unless its filter is off. Hiding the frame lets game input
// come back.
TEST_F(MenuSystemTest, AFrameKeepsGameInputOffWhileDrawnUnlessItsFilterIsOff) {
  Run(u"UICreateFrame(f,T,0,0,0,100,100)");
  Frame();
  EXPECT_FALSE(input->GameInputOn());
  Run(u"UISetGameInputFilter(f,false)");
  Frame();
  EXPECT_TRUE(input->GameInputOn());
  Run(u"UISetGameInputFilter(f,true) TurnMenuOff(f,0)");
  Frame();
  EXPECT_TRUE(input->GameInputOn());
}

// At 20,20 only low is under the pointer, because high covers 50..150. The click moves low to the
// end of the list, makes it active and starts a drag. Moving by 10,5 drags it to 10,5. At 70,70
// both overlap, and low, now last, takes the press.
TEST_F(MenuSystemTest, ClickOnTheLowerOfTwoFramesBringsItOnTopAndItTakesTheNextInput) {
  Run(u"UICreateFrame(low,T,0,0,0,100,100) UICreateFrame(high,T,0,50,50,100,100)");
  Run(u"UISetDragState(low,true) UISetDragState(high,true)");
  PointerAt(20, 20);
  Press();
  Frame();
  EXPECT_EQ(TopIds(), (std::vector<std::u16string>{u"high", u"low"}));
  EXPECT_EQ(menus->Active(), Find(u"low"));
  EXPECT_TRUE(Find(u"low")->Dragging());
  PointerAt(30, 25);
  Frame();
  EXPECT_EQ(Find(u"low")->Position().x, 10);
  EXPECT_EQ(Find(u"low")->Position().y, 5);
  Release();
  Frame();
  EXPECT_FALSE(Find(u"low")->Dragging());
  EXPECT_EQ(state->uiMouseLock, 0u);
  // The overlap goes to the one on top now.
  PointerAt(70, 70);
  Press();
  Frame();
  EXPECT_TRUE(Find(u"low")->Dragging());
  EXPECT_FALSE(Find(u"high")->Dragging());
}

// With origin 50, a is drawn over 50..150, so the press at 120 hits a and brings it to the end of
// the list.
TEST_F(MenuSystemTest, ClickToFrontTestsTheDrawnRectangleWithItsOriginOffset) {
  Run(u"UICreateFrame(a,T,0,0,0,100,100) UICreateFrame(b,T,0,-300,-200,10,10)");
  Find(u"a")->originX = 50;  // drawn over 50 .. 150
  PointerAt(120, 10);
  Press();
  Frame();
  EXPECT_EQ(TopIds(), (std::vector<std::u16string>{u"b", u"a"}));
  Release();
  Frame();
  PointerAt(-300 + 5, -200 + 5);
  Press();
  Frame();
  EXPECT_EQ(TopIds(), (std::vector<std::u16string>{u"a", u"b"}));
}

// The default inset reaches x -2 but not -3. A modifier of 10 reaches -10 and 110 but not 111 or
// 112. The command changes hitInset, so each case resets it before the default check.
TEST_F(MenuSystemTest, ClickZoneModifierWidensTheHitRectangle) {
  Run(u"UICreateFrame(f,T,0,0,0,100,100)");
  MenuVisual& f = *Find(u"f");
  MenuInput probe{input.get(), &state->uiMouseLock, 0};
  struct Case {
    int x, y;
    bool defaultHit, widenedHit;
  };
  const Case cases[] = {{50, 50, true, true},    {-2, 50, true, true},   {-3, 50, false, true},
                        {-10, -10, false, true}, {110, 50, false, true}, {111, 50, false, false},
                        {50, 112, false, false}};
  for (const Case& c : cases) {
    PointerAt(c.x, c.y);
    f.hitInset = MenuVisual::kDefaultHitInset;
    EXPECT_EQ(f.HitTest(probe), c.defaultHit) << c.x << "," << c.y;
    Run(u"SetClickZoneModifier(f,10)");
    EXPECT_EQ(f.HitTest(probe), c.widenedHit) << c.x << "," << c.y;
  }
}

// A kind that queues its draw script when drawn (as images and buttons do)
// and shows a tooltip.
class DrawingProbe : public MenuVisual {
 public:
  DrawingProbe(MenuHost& host, std::u16string id)
      : MenuVisual(host, kMenuKindStaticImage, id, true) {
    width = height = 40;
  }
  // Each draw counts itself, queues the draw script and steps the tooltip.
  void DrawSelf(MenuDrawContext& context, const Matrix16&, float) override {
    ++draws;
    QueueDrawScript();
    TooltipStep(context);
  }
  int draws = 0;
};

// The fixture's isQueued checks queue, so while the script still waits there it is not posted
// again. Once queue is cleared, the next frame posts it once more. A child hidden with no fade is
// not drawn at all.
TEST_F(MenuSystemTest, AWaitingDrawScriptIsNotQueuedAgainAndAFadedChildDrawsNothing) {
  Run(u"UICreateFrame(f,T,0,0,0,100,100)");
  auto probe = std::make_unique<DrawingProbe>(menus->Host(), u"p");
  DrawingProbe& p = static_cast<DrawingProbe&>(menus->Place(std::move(probe), u"f", 0, 0));
  p.drawScript = u"Log(drawn)";
  Frame();
  Frame();
  EXPECT_EQ(posted.size(), 1u);
  queue.clear();  // the queue ran it
  Frame();
  EXPECT_EQ(posted.size(), 2u);
  queue.clear();
  Run(u"TurnMenuOff(p,0)");
  const int draws = p.draws;
  Frame();
  EXPECT_EQ(p.draws, draws);
  EXPECT_EQ(posted.size(), 2u);
}

// The delay of 300 ms is set on the parent f. The tooltip appears at the pointer plus its offset:
// 10 + 5 = 15 and 10 - 20 = -10. At 90,90 the pointer is outside the 40 x 40 probe, and the
// tooltip hides.
TEST_F(MenuSystemTest, ATooltipShowsAtThePointerAfterTheDelayAndFadesWhenLeft) {
  Run(u"UICreateFrame(f,T,0,0,0,100,100)");
  DrawingProbe& p = static_cast<DrawingProbe&>(
      menus->Place(std::make_unique<DrawingProbe>(menus->Host(), u"p"), u"f", 0, 0));
  Run(u"UISetToolTip(p,Help,0,150,5,-20) UISetToolTipSpeed(f,300)");
  PointerAt(10, 10);
  Frame();
  EXPECT_EQ(p.Tooltip(), nullptr);
  clock.Advance(300);
  Frame();
  ASSERT_NE(p.Tooltip(), nullptr);
  EXPECT_TRUE(p.Tooltip()->Visible());
  EXPECT_EQ(p.Tooltip()->Id(), u"TOOLTIP");
  EXPECT_EQ(p.Tooltip()->Position().x, 15);
  EXPECT_EQ(p.Tooltip()->Position().y, -10);
  PointerAt(90, 90);
  Frame();
  EXPECT_FALSE(p.Tooltip()->Visible());
}

// Replacing the visual clears the active and focused-edit-box pointers that named it.
TEST_F(MenuSystemTest, AReplacedVisualIsForgottenByTheMenuSystem) {
  Run(u"UICreateFrame(a,T,0,0,0,10,10) TurnMenuOff(a,0) TurnMenuOn(a)");
  ASSERT_EQ(menus->Active(), Find(u"a"));
  menus->SetFocusedEditBox(Find(u"a"));
  Run(u"UICreateFrame(a,New,0,0,0,10,10)");
  EXPECT_EQ(menus->Active(), nullptr);
  EXPECT_EQ(menus->FocusedEditBox(), nullptr);
}

// Removing c also removes its child d and clears the focus that pointed at d. The frame that
// follows then runs with neither left in the tree.
TEST_F(MenuSystemTest, ARemovedChildIsForgottenByTheMenuSystem) {
  Run(u"UICreateFrame(f,T,0,0,0,10,10) UICreateText(c,f,Hi,0,0,0,0,1,1,1)");
  Run(u"UICreateText(d,c,Deep,0,0,0,0,1,1,1)");
  menus->SetFocusedEditBox(Find(u"d"));
  Run(u"RemoveMenuVisualByID(f,c)");
  EXPECT_EQ(Find(u"c"), nullptr);
  EXPECT_EQ(Find(u"d"), nullptr);
  EXPECT_EQ(menus->FocusedEditBox(), nullptr);
  Frame();
  Run(u"RemoveMenuVisualByID(nothing,a)");
  EXPECT_TRUE(log.Contains(
      u"ProcessPendingCommands-CMD_RemoveMenuVisualByID cannot find parent visual:nothing"));
}

TEST_F(MenuSystemTest, ShutdownWithAFocusedAndActiveVisualIsClean) {
  Run(u"UICreateFrame(a,T,0,0,0,10,10) TurnMenuOff(a,0) TurnMenuOn(a)");
  menus->SetFocusedEditBox(Find(u"a"));
  menus.reset();  // nothing left to dangle (the sanitizer pass checks)
  SUCCEED();
}

// Calls are cleared first, so only this frame's calls are counted. Colour4f carries the text's
// colour with alpha 1 - 100/400 = 0.75, and both letters go out in one DrawElements call.
TEST_F(MenuSystemTest, ATextIsDrawnInItsColourWithTheFade) {
  Run(u"UICreateText(t,NOPARENT,AB,0,0,0,0,1,0.5,0.25) SetUiVisFade(t,400) TurnMenuOff(t)");
  clock.Advance(100);
  recording->calls.clear();
  Frame();
  const std::vector<GlCall> colours = recording->Named("Color4f");
  ASSERT_GE(colours.size(), 1u);
  EXPECT_EQ(colours.front().args, (std::vector<double>{1, 0.5, 0.25, 0.75}));
  EXPECT_EQ(recording->Count("DrawElements"), 1u);
}

}  // namespace
}  // namespace zy
