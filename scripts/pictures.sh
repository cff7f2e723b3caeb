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
render multi-graph     # the multi-chart grid of 16 and of 4 cells
render box-charts  # the point-and-figure and profile chart dialogs
render kline-charts    # day bars with MACD, weekly bars with the index, 5-minute bars, user drawings
render minute-charts   # minute charts of a Shanghai share, a Shenzhen share with every layer, an index; a past day

# The settings dialogs and information windows (velmora-shell-pictures).
cmake --build "$build" --target velmora-shell-pictures >/dev/null
"$build/bin/velmora-shell-pictures" "$out" settings-dialogs message-windows
# The chart window's quote column in the running client against the simulators.
cmake --build "$build" --target shell_tests >/dev/null
# One program start per process: each test starts the program afresh.
for test in TypedCodesShowTheirQuoteColumnWithTheServersFigures TheQuoteColumnShowsKLinePanelsAndTheStatisticsPies \
  TheChartWindowShowsMinutesKLinesIndicatorsAndTheNextSecurity; do
  VELMORA_PICTURES_DIR="$PWD/$out" "$build/bin/shell_tests" --gtest_filter="PriceColumnAgainstSimulator.$test" >/dev/null
done
# The order-book view and the institution stock pool, saved by their end-to-end tests.
cmake --build "$build" --target shell_tests >/dev/null
VELMORA_PICTURES_DIR="$PWD/$out" "$build/bin/shell_tests" \
  --gtest_filter='ProgramAgainstSimulator.TheTypedCommandOpensTheOrderBookOfTheCurrentShare' >/dev/null
VELMORA_PICTURES_DIR="$PWD/$out" "$build/bin/shell_tests" --gtest_filter='*InstitutionStockPool*' >/dev/null
# The updater's list window after a download pass, and the launcher's wait window.
cmake --build "$build" --target update_tests >/dev/null
VELMORA_PICTURES_DIR="$PWD/$out" "$build/bin/update_tests" \
  --gtest_filter='UpdateListWindowTest.AFullPassReturnsTheServersRecordsOfTheStoredFiles:WaitWindow.*' >/dev/null
# The fundamentals viewer: a table-driven list page with its unit menu, and the stock, fund and index start pages
# as the library shows it in a host (loaded by absolute path).
cmake --build "$build" --target velmora-viewer-pictures corvane-host >/dev/null
"$build/bin/velmora-viewer-pictures" "$out" list-page
# A share, a fund and an index in turn: each shows its own container with its tree and start page.
"$build/bin/corvane-host" "$(cd "$build/bin" && pwd)/libcorvane.so" --code 600000 --market 1 --grab "$out/viewer-stock-start.png" \
  --code 510010 --market 1 --grab "$out/viewer-fund-start.png" --code 000001 --market 1 --grab "$out/viewer-index-start.png"
# The company profile, senior managers, dividends, results, income statement, balance sheet and
# cash-flow pages in the library's stock form, saved by their end-to-end test against the HTTP test server.
cmake --build "$build" --target viewer_library_tests >/dev/null
VELMORA_PICTURES_DIR="$PWD/$out" "$build/bin/viewer_library_tests" --gtest_filter='StockPagesInLibrary.*' >/dev/null
# The two fundamentals hosts in the running client against the simulators: F9 (the fundamentals
# viewer, loaded from the program's folder) and F10 (the text viewer).
cmake --build "$build" --target shell_tests corvane >/dev/null
VELMORA_PICTURES_DIR="$PWD/$out" "$build/bin/shell_tests" \
  --gtest_filter='FundamentalsHostsAgainstSimulator.F9ShowsTheFundamentalsViewerAndF10TheTextViewer' >/dev/null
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
# The report pages offscreen against the HTTP test server (the end-to-end test below draws them again
# inside the running client's viewer).
cmake --build "$build" --target stock_pages_tests >/dev/null
VELMORA_PICTURES_DIR="$PWD/$out" "$build/bin/stock_pages_tests" --gtest_filter='ReportPagesTest.*' >/dev/null
# The report pages of 600000 (forecast, key indicators and their history float, impairment, equity changes,
# inventory, ageing, related companies, audit opinions, related-party trades) in the running client's F9 viewer.
VELMORA_PICTURES_DIR="$PWD/$out" "$build/bin/shell_tests" \
  --gtest_filter='FundamentalsHostsAgainstSimulator.TheReportPagesAreReachedByTheStartPageAndByModuleNumber' >/dev/null
# The offline downloader's window, opened from the running client's menu, saved by its end-to-end test.
cmake --build "$build" --target shell_tests stashel >/dev/null
VELMORA_PICTURES_DIR="$PWD/$out" "$build/bin/shell_tests" \
  --gtest_filter='OfflineDownloaderAgainstSimulator.*' >/dev/null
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
# The deal details' three pages, the K-line table and an index's minute deals over the simulator's day.
cmake --build "$build" --target list_detail_tests >/dev/null
VELMORA_PICTURES_DIR="$PWD/$out" "$build/bin/list_detail_tests" --gtest_filter='DetailPictures.*' >/dev/null
# The custom-board and own-stock editors and the two board lists (their widget tests), then the
# own stocks and the board editor in the running client against the simulators.
cmake --build "$build" --target board_lists_tests shell_tests >/dev/null
VELMORA_PICTURES_DIR="$PWD/$out" "$build/bin/board_lists_tests" >/dev/null
for test in OwnStocksAddedFromThePriceTableMenuShowInListElevenAndNothingIsLost \
  ACustomBoardOfThreeMadeInTheEditorIsKeptAcrossARestart; do
  VELMORA_PICTURES_DIR="$PWD/$out" "$build/bin/shell_tests" --gtest_filter="ListsAgainstSimulator.$test" >/dev/null
done
# The balance sheet's export dialog of 600000 in the running client's F9 viewer, saved by its end-to-end test.
cmake --build "$build" --target shell_tests corvane >/dev/null
VELMORA_PICTURES_DIR="$PWD/$out" "$build/bin/shell_tests" \
  --gtest_filter='FundamentalsHostsAgainstSimulator.TheBalanceSheetExportsTheChosenYearsToAWorkbook' >/dev/null
# The income statement's compare dialog and compare view of 600000 and three other shares in the
# running client's F9 viewer, saved by their end-to-end test.
VELMORA_PICTURES_DIR="$PWD/$out" "$build/bin/shell_tests" \
  --gtest_filter='FundamentalsHostsAgainstSimulator.TheIncomeStatementComparesChosenSecuritiesInTheViewAndAWorkbook' >/dev/null
# The cash flow's trend dialog and its view (values and percent) of 600000 in the running client's
# F9 viewer, saved by its end-to-end test.
cmake --build "$build" --target shell_tests corvane >/dev/null
VELMORA_PICTURES_DIR="$PWD/$out" "$build/bin/shell_tests" \
  --gtest_filter='FundamentalsHostsAgainstSimulator.TheCashFlowsTrendFollowsOneLineOverTheChosenYears' >/dev/null
