#!/usr/bin/env bash
# Fails when a file includes a layer above its own (also among the hub's service folders), when
# includes run in a circle, when core code includes Qt, or when a deliverable other than the quote
# client includes the quote hub.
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
# Includes that run in a circle (each quoted include of a file of the tree is an edge).
edges=$(grep -rHoE '^#include "[^"]+"' --include=*.h --include=*.cpp \
          $(ls -d platform common outside quote tools tests bench fundamentals textview offline update 2>/dev/null) |
        sed -E 's/:#include "/ /; s/"$//' |
        while read -r file header; do
          if [ -f "$header" ]; then echo "$file $header"; elif [ -f "tests/$header" ]; then echo "$file tests/$header"; fi
        done)
report "$(echo "$edges" | tsort 2>&1 >/dev/null)" "includes that run in a circle"
core=$(ls -d platform common outside quote/hub quote/charts/technical fundamentals/core 2>/dev/null)
report "$(grep -rnE '#include <Q[A-Za-z]*>|#include <Qt' $core | grep -v '^platform/qt/')" "Qt in core code"
apps=$(ls -d fundamentals textview offline update 2>/dev/null)
[ -n "$apps" ] && report "$(grep -rnE '#include "quote/' $apps)" "a separate deliverable includes the quote client"
exit $found
