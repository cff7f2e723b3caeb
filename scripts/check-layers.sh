#!/usr/bin/env bash
# Fails when a file includes a layer above its own, when core code includes Qt, or when a
# deliverable other than the quote client includes the quote hub.
cd "$(dirname "$0")/.."
layers=(platform common outside quote/hub quote/panels quote/views quote/charts quote/lists quote/shell)
found=0
report() { [ -n "$1" ] && { echo "$2:"; echo "$1"; found=1; }; }
for i in "${!layers[@]}"; do
  above=$(IFS='|'; echo "${layers[*]:i+1}")
  [ -d "${layers[i]}" ] && [ -n "$above" ] && report "$(grep -rnE "#include [\"<]($above)/" "${layers[i]}")" "includes a higher layer"
done
core=$(ls -d platform common outside quote/hub quote/charts/technical fundamentals/core 2>/dev/null)
report "$(grep -rnE '#include <Q[A-Za-z]*>|#include <Qt' $core | grep -v '^platform/qt/')" "Qt in core code"
apps=$(ls -d fundamentals textview offline update 2>/dev/null)
[ -n "$apps" ] && report "$(grep -rnE '#include "quote/' $apps)" "a separate deliverable includes the quote client"
exit $found
