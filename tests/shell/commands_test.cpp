// Tests of the command hub's typed and menu commands.
#include <QListWidget>

#include "common/Hintwisp.h"
#include "quote/panels/ColorTheme.h"
#include "quote/shell/HintwispPopup.h"
#include "shell/ShellFakes.h"
#include "tools/sim/SampleMarket.h"

namespace shelltest {
namespace {

using namespace velmora;

// The hexadecimal digits spell the security code as typed: 0x600000 is the share that the last
// test selects by typing 600000. A decimal literal here would name another security.
const std::int64_t kShare = Security(0x600000, common::kMarketShanghai, common::kKindAShare);
const std::int64_t kShanghaiIndex = Security(0x000001, common::kMarketShanghai, common::kKindIndex);
const std::int64_t kShenzhenIndex = Security(0x399001, common::kMarketShenzhen, common::kKindIndex);

// The state the typed commands change.
struct State {
  TChildWindowType view;
  std::uint8_t mode;
  // Bar period of the K-line chart. The cases below tie the numbers to commands: DAY gives 1, WEEK
  // gives 2 and 086 gives 7.
  std::uint8_t period;
  // Pane layout of the chart. The digits of the K codes do not map straight onto it: K0 gives 1,
  // K1 gives 0 and K4 gives 4.
  int layout;
  // Compares all four fields, so a case also fails when a command changes something it should have
  // left alone.
  bool operator==(const State&) const = default;
};

// Used by the test framework to print a state that does not match. The casts to int matter for
// mode and period, which would otherwise be written as raw characters.
std::ostream& operator<<(std::ostream& out, const State& s) {
  return out << "view " << int(s.view) << " mode " << int(s.mode) << " period " << int(s.period) << " layout "
             << s.layout;
}

// The command hub wired as the main window wires it: typed commands registered, the keyboard
// wizard attached, a code table from the sample market.
class CommandsTest : public CommandHubTest {
 protected:
  void SetUp() override {
    CommandHubTest::SetUp();
    ASSERT_TRUE(market_.WriteCodeTable(root_ / "System" / "CodeTable.dat"));
    hub_.tickerbook = common::CreateTickerbookObject();
    ASSERT_TRUE(hub_.tickerbook->LoadFromFile(root_ / "System" / "CodeTable.dat"));
    // Hub and chart start on the same security. The chart takes over the hub's security when it is
    // shown with a different one, and that would disturb the states the cases expect.
    hub_.current = kShare;
    graph_.security = kShare;
    // Set before RegisterCommands, so that these names are there to be registered behind the fixed
    // codes.
    center_->Services().indicatorNames = [] { return std::vector<std::string>{"MACD", "MAV", "KDJ"}; };
    center_->RegisterCommands();
    wizard_->SetTickerbook(hub_.tickerbook);
    wizard_->SetVerbary(hub_.verbary);
    center_->AttachHintwisp(wizard_);
    Provide<FakePriceTable>(cwtGrid);
    Provide<FakeMultiGraph>(cwtMultiGraph);
    Provide<FakeDayLine>(cwtDayLine);
  }

  // HandleKeyDown takes the key by reference and may clear it, so the result is what it left: 0
  // means the key was swallowed. A key that comes back unchanged may still have acted, as F5 does
  // below.
  std::uint16_t Key(std::uint16_t key, common::TShiftState shift = 0) {
    center_->HandleKeyDown(key, shift);
    return key;
  }

  // Shows the view first and writes the chart's fields afterwards, because showing the chart can
  // itself change them. The securities, the drawing tool and the logs are not reset here; a test
  // that depends on them sets them itself.
  void Start(const State& s) {
    center_->ShowChildWindow(s.view);
    graph_.mode = s.mode;
    graph_.period = s.period;
    graph_.layout = s.layout;
  }
  State Now() const { return {center_->CurrentView(), graph_.mode, graph_.period, graph_.layout}; }

  sim::SampleMarket market_{sim::SampleMarketOptions{3, 200, 20261214}};
  std::shared_ptr<common::IHintwisp> wizard_ = common::CreateHintwispObject();
};

TEST_F(CommandsTest, RegistersTheFixedCodesThenTheIndicators) {
  const auto& verbary = *hub_.verbary;
  ASSERT_EQ(verbary.GetCount(), 51 + 3);
  // Samples of the order, not the full list. C1 sits at 46, C5 at 50 and the first indicator at
  // 51, so a fixed code added in the middle shifts every later index and the count above.
  const std::vector<std::pair<int, std::string>> expected = {
      {0, "01"},   {5, "006"},  {8, "50"},   {12, "08"}, {13, "080"}, {19, "086"}, {20, "DAY"}, {26, "60MIN"},
      {27, "51"},  {32, "81"},  {40, "89"},  {41, "K0"}, {46, "C1"},  {50, "C5"},  {51, "MACD"}, {53, "KDJ"},
  };
  for (const auto& [index, code] : expected) EXPECT_EQ(verbary.GetCode(index), code) << index;
}

TEST_F(CommandsTest, TypedCommands) {
  constexpr std::uint8_t kMin = kMinuteMode, kK = kKLineMode;
  struct Case {
    State start;
    const char* typed;
    State end;
  };
  // Typing 08 steps to the next period, and from 7 it wraps to 1, while 086 goes straight to 7.
  // The lower-case "day" shows that letter case does not matter. 05 switches from minutes to
  // K-lines.
  const Case cases[] = {
      {{cwtGraph, kK, 1, 0}, "K0", {cwtGraph, kK, 1, 1}},  // K-line and volume
      {{cwtGraph, kK, 1, 1}, "K1", {cwtGraph, kK, 1, 0}},  // all panes
      {{cwtGraph, kK, 1, 0}, "K4", {cwtGraph, kK, 1, 4}},
      {{cwtGraph, kMin, 3, 0}, "DAY", {cwtGraph, kK, 1, 0}},
      {{cwtGrid, kMin, 3, 0}, "day", {cwtGraph, kK, 1, 0}},
      {{cwtGraph, kK, 1, 0}, "WEEK", {cwtGraph, kK, 2, 0}},
      {{cwtGraph, kK, 1, 0}, "086", {cwtGraph, kK, 7, 0}},
      {{cwtGraph, kK, 7, 0}, "08", {cwtGraph, kK, 1, 0}},
      {{cwtGraph, kK, 1, 1}, "MACD", {cwtGraph, kK, 1, 0}},  // the indicator pane comes back
      {{cwtGrid, kMin, 1, 1}, "MACD", {cwtGrid, kMin, 1, 1}},  // nothing outside the chart
      {{cwtGraph, kMin, 1, 0}, "05", {cwtGraph, kK, 1, 0}},
      {{cwtGraph, kMin, 1, 0}, "61", {cwtGrid, kMin, 1, 0}},
      {{cwtGrid, kMin, 1, 0}, "09", {cwtStockInfo, kMin, 1, 0}},
      {{cwtGraph, kMin, 1, 0}, "10", {cwtCompanyInfo, kMin, 1, 0}},
  };
  // The cases share one command hub, so each start state is written anew. What Start does not
  // touch carries over and is checked after the loop.
  for (const Case& c : cases) {
    Start(c.start);
    ASSERT_TRUE(hub_.verbary->Execute(c.typed)) << c.typed;
    EXPECT_EQ(Now(), c.end) << c.typed;
  }
  EXPECT_EQ(graph_.indicator, "MACD");
  // One entry, from the case typed as 61. The cases that merely start in the quote list must not
  // make it load anything.
  EXPECT_EQ(ViewOf<FakePriceTable>(cwtGrid)->shown, (std::vector<std::string>{"code 61"}));

  // Index charts, colour schemes, three-letter names.
  struct IndexCase {
    const char* typed;
    std::int64_t index;
  };
  for (const IndexCase& c : {IndexCase{"03", kShanghaiIndex}, IndexCase{"04", kShenzhenIndex},
                             IndexCase{"300", Security(0x000300, 1, common::kKindIndex)}}) {
    // Starts in K-line mode on purpose: the minute mode expected below must then come from the
    // command itself.
    Start({cwtGrid, kKLineMode, 1, 0});
    hub_.verbary->Execute(c.typed);
    EXPECT_EQ(hub_.current, c.index) << c.typed;
    EXPECT_EQ(graph_.security, c.index) << c.typed;
    EXPECT_EQ(Now(), (State{cwtGraph, kMinuteMode, 1, 0})) << c.typed;
  }
  hub_.verbary->Execute("C3");
  // Schemes count from 0 while the codes count from 1, so C3 is scheme 2. The command hub and the
  // theme object must agree.
  EXPECT_EQ(center_->QuoteScheme(), 2);
  EXPECT_EQ(TColorTheme::Create()->SchemeIndex(), 2);
  hub_.verbary->Execute("C1");
  Start({cwtGraph, kKLineMode, 1, 0});
  // A moving average group is typed as MA and a digit, and the group is the character less 48: '3'
  // is 51 and gives 3. 'V' is 86 and would give 38, so the name has to be matched as an indicator.
  hub_.verbary->Execute("MAV");  // an indicator, not group 'V' - 48
  EXPECT_EQ(graph_.indicator, "MAV");
}

TEST_F(CommandsTest, FunctionKeys) {
  constexpr std::uint8_t kMin = kMinuteMode, kK = kKLineMode;
  struct Case {
    State start;
    std::uint16_t key;
    common::TShiftState shift;
    State end;
    // What HandleKeyDown leaves in the key. In these cases F10 alone comes back as 0.
    std::uint16_t left;
  };
  const std::uint16_t F5 = common::VK_F(5), F8 = common::VK_F(8), F10 = common::VK_F(10), F4 = common::VK_F(4);
  // The same key depends on view and mode. F5 opens the grid from the quote list but flips between
  // minutes and K-lines in the chart; F1 opens the deals from minutes and the K-line table from
  // K-lines. F8 steps the period from 3 to 4 and wraps from 7 to 1.
  const Case cases[] = {
      {{cwtGrid, kMin, 1, 0}, F5, 0, {cwtMultiGraph, kMin, 1, 0}, F5},
      {{cwtGraph, kMin, 1, 0}, F5, 0, {cwtGraph, kK, 1, 0}, F5},
      {{cwtGraph, kK, 1, 0}, F5, 0, {cwtGraph, kMin, 1, 0}, F5},
      {{cwtGraph, kK, 7, 0}, F8, 0, {cwtGraph, kK, 1, 0}, F8},
      {{cwtGraph, kK, 3, 0}, F8, 0, {cwtGraph, kK, 4, 0}, F8},
      {{cwtGrid, kK, 3, 0}, F8, 0, {cwtGrid, kK, 3, 0}, F8},  // nothing in the quote list
      {{cwtGraph, kMin, 1, 0}, F10, 0, {cwtCompanyInfo, kMin, 1, 0}, 0},
      {{cwtGraph, kMin, 1, 0}, common::VK_F(9), 0, {cwtStockInfo, kMin, 1, 0}, common::VK_F(9)},
      {{cwtGraph, kMin, 1, 0}, common::VK_F(1), 0, {cwtDeal, kMin, 1, 0}, common::VK_F(1)},
      {{cwtGraph, kK, 2, 0}, common::VK_F(1), 0, {cwtDayLine, kK, 2, 0}, common::VK_F(1)},
  };
  for (const Case& c : cases) {
    Start(c.start);
    EXPECT_EQ(Key(c.key, c.shift), c.left) << c.key;
    EXPECT_EQ(Now(), c.end) << c.key << " from " << c.start;
  }
  // Rests on the last case above, which opened this table from a chart with period 2. A later case
  // that opens it with another period changes the expected number.
  EXPECT_EQ(ViewOf<FakeDayLine>(cwtDayLine)->period, 2);  // the K-line table takes the chart's period

  // Alt+F4 never opens the Shenzhen index; F4 does.
  Start({cwtGrid, kMin, 1, 0});
  hub_.current = kShare;
  Key(F4, common::ssAlt);
  EXPECT_EQ(hub_.current, kShare);
  Key(F4);
  EXPECT_EQ(hub_.current, kShenzhenIndex);
  // Ctrl+F1 is help, not the deal details.
  Start({cwtGrid, kMin, 1, 0});
  Key(common::VK_F(1), common::ssCtrl);
  EXPECT_EQ(center_->CurrentView(), cwtGrid);
  // The message is the trace that the help command ran, since the view stays as it was.
  EXPECT_EQ(messages_.size(), 1u);
}

TEST_F(CommandsTest, EscapeInTheChartUndoesToolAndCursorThenView) {
  Start({cwtGrid, kKLineMode, 1, 0});
  // Goes through the quote list first, so that the history holds a view for the last Escape to
  // return to.
  center_->ShowChildWindow(cwtGraph);
  graph_.tool = 2;
  graph_.cursorShown = true;

  // One press ends the tool and hides the cursor; the next one goes back.
  Key(common::VK_ESCAPE);
  EXPECT_EQ(graph_.tool, 0);
  EXPECT_FALSE(graph_.cursorShown);
  EXPECT_EQ(center_->CurrentView(), cwtGraph);
  // A tool alone, without a cursor: the press ends it and stays on the chart.
  graph_.tool = 2;
  Key(common::VK_ESCAPE);
  EXPECT_EQ(graph_.tool, 0);
  EXPECT_EQ(center_->CurrentView(), cwtGraph);
  Key(common::VK_ESCAPE);
  EXPECT_EQ(center_->CurrentView(), cwtGrid);

  // With the ranking pop-up open, Esc only closes it.
  hub_.verbary->Execute("83");
  ASSERT_NE(center_->RankingPopup(), nullptr);
  EXPECT_TRUE(center_->RankingPopup()->isVisible());
  Key(common::VK_ESCAPE);
  // The pop-up is hidden and not destroyed, so it can still be asked for here.
  EXPECT_FALSE(center_->RankingPopup()->isVisible());
  EXPECT_EQ(center_->CurrentView(), cwtGrid);
}

TEST_F(CommandsTest, TextToolKeepsKeysFromTheWizard) {
  Start({cwtGraph, kKLineMode, 1, 0});
  graph_.tool = kTextTool;
  // The key comes back untouched, which leaves it to the text being typed on the chart. With the
  // tool off, the same key goes to the wizard and is cleared.
  EXPECT_EQ(Key('6'), '6');
  EXPECT_FALSE(wizard_->IsOpen());
  graph_.tool = 0;
  EXPECT_EQ(Key('6'), 0);
  EXPECT_TRUE(wizard_->IsOpen());
}

TEST_F(CommandsTest, MovingAverageGroupComesBackAfterAnIndexChart) {
  // Chosen through the wizard: group 3, then an index chart from the menu brings group 1 back.
  Start({cwtGraph, kKLineMode, 1, 0});
  // Characters are passed as key codes, which works because upper-case letters and digits have the
  // same values as both; lower-case letters would not. The first key opens the wizard and the
  // others add to its input until Return.
  for (char c : std::string("MA3")) Key(static_cast<std::uint16_t>(c));
  Key(common::VK_RETURN);
  EXPECT_EQ(chart_->CurrentMAGroup(), 3);
  chart_->ShowSecurityChart(4, kShenzhenIndex);
  EXPECT_EQ(chart_->CurrentMAGroup(), 1);

  // Chosen through its menu action, which makes it current first: it stays.
  chart_->SetCurrentMAGroup(3);
  chart_->SelectMAGroup(3);
  // Uses the other index, so that this is a real change of security like the one above.
  chart_->ShowSecurityChart(4, kShanghaiIndex);
  EXPECT_EQ(chart_->CurrentMAGroup(), 3);
  EXPECT_EQ(graph_.mode, kKLineMode);  // mode 4 keeps the chart's mode
}

TEST_F(CommandsTest, ChartCommandsThatSwitchTheView) {
  // The multi-chart grid of an index starts at 600000.
  Start({cwtGraph, kMinuteMode, 1, 0});
  hub_.current = kShanghaiIndex;
  center_->Execute({.id = TCommandId::ShowMultiGraph});
  EXPECT_EQ(hub_.current, kShare);
  // Shows the order of the steps: the security is replaced before the grid loads, or the grid
  // would have loaded at the index.
  EXPECT_EQ(ViewOf<FakeMultiGraph>(cwtMultiGraph)->loadedAt, kShare);
  EXPECT_EQ(center_->CurrentView(), cwtMultiGraph);
  // Page Down in the grid turns its page.
  Key(common::VK_NEXT);
  EXPECT_EQ(ViewOf<FakeMultiGraph>(cwtMultiGraph)->pages, (std::vector<std::string>{"next"}));

  // A drawing tool chosen in another view shows the K-line chart with the tool still on.
  Start({cwtGrid, kMinuteMode, 1, 0});
  chart_->SetLineTool(2);
  EXPECT_EQ(Now(), (State{cwtGraph, kKLineMode, 1, 0}));
  EXPECT_EQ(graph_.tool, 2);
}

TEST_F(CommandsTest, NumberedCommandsReachTheChartThroughTheCommandHub) {
  using C = TCommandId;
  struct Case {
    TCommand command;
    bool autoQuan;
    int direction;
    int style;
    bool chip;
  };
  // Each row holds the whole expected state after the rows before it. Style 2, for example, stays
  // through the last two rows, and the final toggle turns off the chip that the row before turned
  // on. Moving a row changes what the others must expect.
  const Case cases[] = {
      {{.id = C::QuanBackward}, true, 1, 0, false},
      {{.id = C::QuanForward}, true, 0, 0, false},
      {{.id = C::SetAutoQuan, .value = 0}, false, 0, 0, false},
      {{.id = C::SetKLineStyle, .value = 2}, false, 0, 2, false},
      {{.id = C::SetChipVisible, .value = 1}, false, 0, 2, true},
      {{.id = C::ToggleTechChip}, false, 0, 2, false},
  };
  // Called once, outside the loop, because the cases build on each other.
  Start({cwtGraph, kKLineMode, 1, 0});
  for (const Case& c : cases) {
    ASSERT_TRUE(center_->Execute(c.command)) << int(c.command.id);
    EXPECT_EQ(graph_.autoQuan, c.autoQuan) << int(c.command.id);
    EXPECT_EQ(graph_.direction, c.direction) << int(c.command.id);
    EXPECT_EQ(graph_.style, c.style) << int(c.command.id);
    EXPECT_EQ(graph_.chip, c.chip) << int(c.command.id);
  }
  // A chart command from another view shows the chart; a number nobody took on does nothing.
  Start({cwtGrid, kMinuteMode, 1, 0});
  ASSERT_TRUE(center_->Execute({.id = C::ShowKLineChart, .code = kShanghaiIndex}));
  EXPECT_EQ(Now(), (State{cwtGraph, kKLineMode, 1, 0}));
  EXPECT_EQ(graph_.security, kShanghaiIndex);
  EXPECT_FALSE(center_->Execute({.id = C::HideAlertMonitor}));
}

TEST_F(CommandsTest, TypingACodeAndEnterSelectsTheSecurity) {
  // Shares the wizard with the command hub, so it opens and closes with what the hub feeds into
  // it.
  THintwispPopup popup(wizard_);
  Start({cwtGrid, kMinuteMode, 1, 0});
  // SetUp leaves hub and chart on the very share that is typed below. Moving both to an index
  // first makes the later checks prove a selection.
  hub_.current = kShanghaiIndex;
  graph_.security = kShanghaiIndex;
  QWidget* grid = center_->View(cwtGrid);
  ASSERT_NE(grid, nullptr);

  // The keys go to the quote list and not to the pop-up: the view hands them to the command hub,
  // and the hub to the wizard.
  QTest::keyClicks(grid, "600000");
  ASSERT_TRUE(popup.isVisible());
  const sim::SampleSecurity* share = market_.Find("600000", common::kMarketShanghai);
  ASSERT_NE(share, nullptr);
  ASSERT_GT(popup.List()->count(), 0);
  EXPECT_EQ(popup.List()->item(0)->text(), QString::fromStdString("600000  " + share->name));
  // The first match is already selected, so Return takes it without an arrow key.
  EXPECT_EQ(popup.List()->currentRow(), 0);
  const QImage image = popup.grab().toImage();
  EXPECT_EQ(image.size(), QSize(THintwispPopup::kWidth, THintwispPopup::kHeight));

  // Drops what was logged before the Return key, so that the exact comparisons below see its
  // effects alone.
  hub_.log.clear();
  graph_.log.clear();
  QTest::keyClick(grid, Qt::Key_Return);
  EXPECT_FALSE(popup.isVisible());
  EXPECT_EQ(hub_.current, kShare);
  EXPECT_EQ(graph_.security, kShare);
  // The order counts: the new security is set first, then the older requests are cancelled. The
  // chart keeps its own log and must ask for data just once.
  EXPECT_EQ(hub_.log, (std::vector<std::string>{"current " + std::to_string(kShare), "cancel"}));
  EXPECT_EQ(graph_.log, (std::vector<std::string>{"request"}));
  EXPECT_EQ(center_->CurrentView(), cwtGraph);
}

}  // namespace
}  // namespace shelltest
