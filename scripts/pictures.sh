#!/usr/bin/env bash
# Renders the panels against the sample market into docs/pictures/*.png, offscreen.
# Each line below renders one group of pictures; a new panel adds its group to
# tools/pictures/PanelPictures.cpp and a line here.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${VELMORA_PICTURES_BUILD_DIR:-build/dev}
out=docs/pictures
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
fi
cmake --build "$build" --target velmora-pictures >/dev/null
mkdir -p "$out"
export QT_QPA_PLATFORM=offscreen
render() { "$build/bin/velmora-pictures" "$out" "$@"; }

render panel-bases     # tab strips of both styles, scroll bars
render level2-graphs   # order queues at the best prices, order and deal rankings
render quote-books     # the price panel's book (ten and five levels), the order-book panel's book
render stock-panels    # market data, finance, trade lists, statistics pies, related securities
render kline-charts    # day bars with MACD, weekly bars with the index, 5-minute bars, user drawings
render minute-charts   # minute charts of a Shanghai share, a Shenzhen share with every layer, an index

# The third-party tools dialog (velmora-shell-pictures); the other settings dialogs from the running
# client's menus and its message list and notifier after the login, against the simulators.
cmake --build "$build" --target velmora-shell-pictures shell_tests >/dev/null
"$build/bin/velmora-shell-pictures" "$out" settings-tools
for test in ProgramAgainstSimulator.TheProgramsSettingsDialogChangesTheHideKeyAndOpensTheCommunicationSettings \
  ProgramAgainstSimulator.TheStatusLineOpensTheMessageListAndTheMenuTheInfoMineSetup \
  ProgramInfoAgainstSimulator.MessagesNewsAndInfoMinesArriveAfterTheLogin; do
  VELMORA_PICTURES_DIR="$PWD/$out" "$build/bin/shell_tests" --gtest_filter="$test" >/dev/null
done
# The chart window's quote column in the running client against the simulators.
cmake --build "$build" --target shell_tests >/dev/null
# One program start per process: each test starts the program afresh.
for test in TypedCodesShowTheirQuoteColumnWithTheServersFigures TheQuoteColumnShowsKLinePanelsAndTheStatisticsPies \
  TheChartWindowShowsMinutesKLinesIndicatorsAndTheNextSecurity; do
  VELMORA_PICTURES_DIR="$PWD/$out" "$build/bin/shell_tests" --gtest_filter="PriceColumnAgainstSimulator.$test" >/dev/null
done
# "多股同列" of the Shanghai A shares (16 and 4 cells) and the point-and-figure and profile chart
# dialogs of 600000's K-line chart, in the running client against the simulators.
for test in ASixteenCellGridOfABoardRefreshesItsPageAndOpensTheMinuteChart TheSpecialChartsChartTheKLineChartsBarsAndVisibleRange; do
  VELMORA_PICTURES_DIR="$PWD/$out" "$build/bin/shell_tests" --gtest_filter="ChartViewsAgainstSimulator.$test" >/dev/null
done
# The order-book view and the institution stock pool, saved by their end-to-end tests.
cmake --build "$build" --target shell_tests >/dev/null
VELMORA_PICTURES_DIR="$PWD/$out" "$build/bin/shell_tests" \
  --gtest_filter='ProgramAgainstSimulator.TheTypedCommandOpensTheOrderBookOfTheCurrentShare' >/dev/null
# A past day of a Shenzhen share in the history intraday window, from the server.
VELMORA_PICTURES_DIR="$PWD/$out" "$build/bin/shell_tests" \
  --gtest_filter='ProgramAgainstSimulator.TheHistoryIntradayWindowShowsAPastDayFromTheServerThenFromItsCache' >/dev/null
VELMORA_PICTURES_DIR="$PWD/$out" "$build/bin/shell_tests" --gtest_filter='*InstitutionStockPool*' >/dev/null
# The updater's list window after the download the running client offers at login, and the
# launcher's wait window (the launcher is a program of its own: its widget test draws it).
cmake --build "$build" --target update_tests shell_tests >/dev/null
VELMORA_PICTURES_DIR="$PWD/$out" "$build/bin/shell_tests" \
  --gtest_filter='ProgramUpdateAgainstSimulator.ANewerVersionAtLoginIsDownloadedAndHandedToTheLauncher' >/dev/null
VELMORA_PICTURES_DIR="$PWD/$out" "$build/bin/update_tests" --gtest_filter='WaitWindow.*' >/dev/null
# The fundamentals viewer: a table-driven list page with its unit menu.
cmake --build "$build" --target velmora-viewer-pictures >/dev/null
"$build/bin/velmora-viewer-pictures" "$out" list-page
# The two fundamentals hosts in the running client against the simulators: F9 (the fundamentals
# viewer, loaded from the program's folder, on the share's start page) and F10 (the text viewer);
# then F9's company profile, senior managers, dividends, results, income statement, balance sheet
# and cash-flow pages of 600000, the index's start page from its tree and the fund archive's fund
# from the menu, one program start each.
cmake --build "$build" --target shell_tests corvane >/dev/null
for test in F9ShowsTheFundamentalsViewerAndF10TheTextViewer F9ShowsTheProfileFromCacheThenServerAndTheSharePagesOfTheTree \
  TheIncomeStatementShowsA2007AndAPre2007Report TheBalanceSheetAndTheCashFlowShowTheServersReports \
  F9ShowsTheIndexsMarketWidePagesFromItsTree TheFundArchiveOnAShareShowsTheDefaultFundWithItsPagesFilled; do
  VELMORA_PICTURES_DIR="$PWD/$out" "$build/bin/shell_tests" --gtest_filter="FundamentalsHostsAgainstSimulator.$test" >/dev/null
done
# The fund's, the bonds' and the convertible bond's containers, one program start each.
for test in F9OnAFundShowsItsProfileStatementsAndTablePages F9OnTheSampleBondsAndRepoOpensTheirContainersAndFillsEveryPage \
  F9OnAConvertibleBondShowsItsNavigationPageAndItsOwnPages; do
  VELMORA_PICTURES_DIR="$PWD/$out" "$build/bin/shell_tests" --gtest_filter="FundamentalsHostsAgainstSimulator.$test" >/dev/null
done
# The price table's quote and finance columns in the running client against the simulators.
cmake --build "$build" --target shell_tests >/dev/null
VELMORA_PICTURES_DIR="$PWD/$out" "$build/bin/shell_tests" \
  --gtest_filter='PriceColumnAgainstSimulator.TypedSixtyOneShowsShanghaiASharesInTheServersOrderAndRefreshesWhileShown' >/dev/null
# The alert monitor (a few alerts, every tab's colours) and the keyboard menu page (root and index
# page), saved by their widget tests.
cmake --build "$build" --target alert_monitor_tests keyboard_menu_tests >/dev/null
VELMORA_PICTURES_DIR="$PWD/$out" "$build/bin/alert_monitor_tests" \
  --gtest_filter='AlertMonitorTest.TheWindowShowsItsFrameTheBlackListAndTheTypeColours' >/dev/null
VELMORA_PICTURES_DIR="$PWD/$out" "$build/bin/keyboard_menu_tests" \
  --gtest_filter='KeyboardMenuPage.ThePageShowsAnAquaTitleYellowEntriesAndTheMarker' >/dev/null
# Both in the running client against the simulators, saved by their end-to-end tests (one program
# start per test process).
cmake --build "$build" --target shell_tests >/dev/null
for test in TheAlertMonitorListsTheDaysAlertsAndTakesANewOneIntoItsBar \
  TheClassicStyleOpensTheKeyboardMenuWhoseIndexPageOpensAChart; do
  VELMORA_PICTURES_DIR="$PWD/$out" "$build/bin/shell_tests" --gtest_filter="ListsAgainstSimulator.$test" >/dev/null
done
# The holders, share structure and fund holdings pages of 600000 in the running client's F9 viewer.
cmake --build "$build" --target shell_tests corvane >/dev/null
VELMORA_PICTURES_DIR="$PWD/$out" "$build/bin/shell_tests" \
  --gtest_filter='FundamentalsHostsAgainstSimulator.F9ShowsTheHoldersStructureAndFundPagesOfTheTree' >/dev/null
# The report pages of 600000 (forecast, key indicators and their history float, impairment, equity changes,
# inventory, ageing, related companies, audit opinions, related-party trades) in the running client's F9 viewer.
VELMORA_PICTURES_DIR="$PWD/$out" "$build/bin/shell_tests" \
  --gtest_filter='FundamentalsHostsAgainstSimulator.TheReportPagesAreReachedByTheStartPageAndByModuleNumber' >/dev/null
# The offline downloader's window, opened from the running client's menu, saved by its end-to-end test.
cmake --build "$build" --target shell_tests stashel >/dev/null
VELMORA_PICTURES_DIR="$PWD/$out" "$build/bin/shell_tests" \
  --gtest_filter='OfflineDownloaderAgainstSimulator.TheMenuRunFillsTheCacheThatF9ReadsWithoutAServer' >/dev/null
# The composite ranking (pop-up and embedded page) and the two Level-2 statistics windows in the
# running client against the simulators, saved by their end-to-end tests. The statistics pages are
# web pages, which only a real display draws: on a virtual X display their pictures are taken from
# the screen.
cmake --build "$build" --target shell_tests >/dev/null
on_display() {
  if command -v xvfb-run >/dev/null; then
    QTWEBENGINE_CHROMIUM_FLAGS="--no-sandbox" xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb "$@"
  else
    "$@"
  fi
}
for test in TheRankingCommandsShowTheServersRankingPages TheLevel2StripOpensTheStatisticsWindowFilledFromTheServer \
  TheStatisticsPagesShowTheTractorRankingAndARowsDetails TheStatisticsPagesShowTheServersRecordsCellByCell; do
  VELMORA_PICTURES_DIR="$PWD/$out" on_display "$build/bin/shell_tests" --gtest_filter="ProgramListsAgainstSimulator.$test" >/dev/null
done
# The deal details' three pages of the busiest share (a double click in the chart's trade list), the
# K-line table of 600000 and the index's minute deals (F1) in the running client against the simulators.
for test in ADoubleClickInTheTradeListOpensTheDealDetailsWithTheServersTicks \
  F1ShowsTheKLineTableOfAKLineChartAndTheMinuteDealsOfAnIndex; do
  VELMORA_PICTURES_DIR="$PWD/$out" "$build/bin/shell_tests" --gtest_filter="DetailsAgainstSimulator.$test" >/dev/null
done
# The custom-board editor on the widget test's sample boards, then in the running client against the
# simulators: the own stocks and their editor, the board editor, 系统板块 and 所属板块.
cmake --build "$build" --target board_lists_tests shell_tests >/dev/null
VELMORA_PICTURES_DIR="$PWD/$out" "$build/bin/board_lists_tests" \
  --gtest_filter='GroupEditorTest.TheBoardEditorMakesABoardOfChosenSecuritiesAndSavesIt' >/dev/null
for test in OwnStocksAddedFromThePriceTableMenuShowInListElevenAndNothingIsLost \
  ACustomBoardOfThreeMadeInTheEditorIsKeptAcrossARestart TheBoardWindowsShowTheCatalogueOfTheFirstLoginByParentId; do
  VELMORA_PICTURES_DIR="$PWD/$out" "$build/bin/shell_tests" --gtest_filter="ListsAgainstSimulator.$test" >/dev/null
done
# The balance sheet's export dialog of 600000 in the running client's F9 viewer, saved by its end-to-end test.
cmake --build "$build" --target shell_tests corvane >/dev/null
VELMORA_PICTURES_DIR="$PWD/$out" "$build/bin/shell_tests" \
  --gtest_filter='FundamentalsHostsAgainstSimulator.TheBalanceSheetExportsTheChosenYearsToAWorkbook' >/dev/null
# The income statement's compare dialog and compare view of 600000 and three other shares in the
# running client's F9 viewer, saved by their end-to-end test (which starts a private X display of
# its own: the codes are typed through XTest).
VELMORA_PICTURES_DIR="$PWD/$out" "$build/bin/shell_tests" \
  --gtest_filter='FundamentalsOnDesktop.TheIncomeStatementComparesChosenSecuritiesInTheViewAndAWorkbook' >/dev/null
# The cash flow's trend dialog and its view (values and percent) of 600000 in the running client's
# F9 viewer, saved by its end-to-end test (on a private X display of its own, as above).
cmake --build "$build" --target shell_tests corvane >/dev/null
VELMORA_PICTURES_DIR="$PWD/$out" "$build/bin/shell_tests" \
  --gtest_filter='FundamentalsOnDesktop.TheCashFlowsTrendFollowsOneLineOverTheChosenYears' >/dev/null
