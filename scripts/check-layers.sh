#!/usr/bin/env bash
# Fails when a file includes a layer above its own (also among the hub's service folders and the
# fundamentals viewer's folders), when includes run in a circle, when core code includes Qt, or when
# a deliverable other than the quote client includes the quote hub.
cd "$(dirname "$0")/.."
layers=(platform common outside quote/hub quote/panels quote/views quote/charts quote/lists quote/shell)
found=0
report() { [ -n "$1" ] && { echo "$2:"; echo "$1"; found=1; }; }
for i in "${!layers[@]}"; do
  above=$(IFS='|'; echo "${layers[*]:i+1}")
  [ -d "${layers[i]}" ] && [ -n "$above" ] && report "$(grep -rnE "#include [\"<]($above)/" "${layers[i]}")" "includes a higher layer"
done
# The hub's own folders, from the ground up; its facade (quote/hub/DataCenter.*) sits on top, and
# the hub's loose headers (data-arrived kinds, waits, time helpers) below every service.
hub=(records store channel tables requests quotes level2 level2lists pricetables basedata info session)
for i in "${!hub[@]}"; do
  above=$(IFS='|'; echo "${hub[*]:i+1}")
  [ -n "$above" ] && report "$(grep -rnE "#include \"quote/hub/(($above)/|DataCenter\.h)" "quote/hub/${hub[i]}")" \
    "a hub folder includes a service above it or the facade"
done
report "$(grep -nE '#include "quote/hub/[a-z0-9]+/' quote/hub/*.h quote/hub/*.cpp | grep -vE '^quote/hub/DataCenter\.(h|cpp):' \
  | grep -vE '"quote/hub/records/')" "a loose hub file includes a service"
# The fundamentals viewer, from the ground up: its core; the spreadsheet writer on the core alone;
# the viewer with its page kit; the page folders (every other folder, the analysis dialogs among
# them). A page folder includes another only where it reuses it by design, as listed here: the
# including files, then the included headers (extended regular expressions below fundamentals/).
reuses=(
  # the dialogs write their workbooks with the spreadsheet writer
  'analysis/[A-Za-z]+\.(h|cpp) excel/[A-Za-z]+\.h'
  # the statement page's toolbar opens the export, compare and trend dialogs
  'statements/StatementPage\.cpp analysis/(CompareDialog|ExportDialog|TrendDialog)\.h'
  # the fund pages lay out their sections with the stock pages' kit
  'fund/[A-Za-z]+\.cpp stock/StockPageKit\.h'
  # the fund's largest holders page is the stock holders page on the fund's files
  'fund/TopHoldersPage\.h stock/HoldersPage\.h'
  # the convertible bond's issuer pages are the stock and statement pages on the bond's area
  'convertible/IssuerPages\.cpp stock/(DisclosurePages|DividendsPage|HoldersPage|IndicatorsPage|ItemRowsPage|ManagersPage|ResultsPage|YearOnYearPage)\.h'
  'convertible/IssuerPages\.cpp statements/(IncomePage|StatementPolicies)\.h'
  'convertible/[A-Za-z]+\.cpp stock/StockPageKit\.h'
)
if [ -d fundamentals ]; then
  report "$(grep -rnE '#include "fundamentals/' fundamentals/core | grep -vE '#include "fundamentals/core/')" \
    "the fundamentals core includes the viewer or a page folder"
  report "$(grep -rnE '#include "fundamentals/' fundamentals/excel | grep -vE '#include "fundamentals/(core|excel)/')" \
    "the spreadsheet writer includes more than the fundamentals core"
  report "$(grep -rnE '#include "fundamentals/' fundamentals/viewer | grep -vE '#include "fundamentals/(core|viewer)/')" \
    "the fundamentals viewer or its kit includes a page folder"
  unlisted=$(for dir in fundamentals/*/; do
      folder=$(basename "$dir")
      case $folder in core|excel|viewer) continue ;; esac
      grep -rnE '#include "fundamentals/' "$dir" | grep -vE "#include \"fundamentals/(core|viewer|$folder)/"
    done | while IFS= read -r line; do
      file=${line%%:*}
      header=$(echo "$line" | sed -E 's/.*#include "([^"]+)".*/\1/')
      listed=0
      for reuse in "${reuses[@]}"; do
        [[ $file =~ ^fundamentals/(${reuse% *})$ && $header =~ ^fundamentals/(${reuse#* })$ ]] && listed=1
      done
      [ $listed = 1 ] || echo "$line"
    done)
  report "$unlisted" "a page folder includes another outside the listed reuses"
fi
# Includes that run in a circle (each quoted include of a file of the tree is an edge).
edges=$(grep -rHoE '^#include "[^"]+"' --include=*.h --include=*.cpp \
          $(ls -d platform common outside quote tools tests bench fundamentals textview offline update 2>/dev/null) |
        sed -E 's/:#include "/ /; s/"$//' |
        while read -r file header; do
          if [ -f "$header" ]; then echo "$file $header"; elif [ -f "tests/$header" ]; then echo "$file tests/$header"; fi
        done)
report "$(echo "$edges" | tsort 2>&1 >/dev/null)" "includes that run in a circle"
core=$(ls -d platform common outside quote/hub quote/charts/technical fundamentals/core fundamentals/excel 2>/dev/null)
report "$(grep -rnE '#include <Q[A-Za-z]*>|#include <Qt' $core | grep -v '^platform/qt/')" "Qt in core code"
apps=$(ls -d fundamentals textview offline update 2>/dev/null)
[ -n "$apps" ] && report "$(grep -rnE '#include "quote/' $apps)" "a separate deliverable includes the quote client"
exit $found
