#!/bin/sh
# The include check passes on the tree as it is and fails on planted upward, sideways and
# climbing includes, naming each.
set -u
check="$1/.ci/check-includes"
"$check" "$1" || { echo "FAIL: the tree has upward includes"; exit 1; }
t=$(mktemp -d)
trap 'rm -rf "$t"' EXIT
mkdir -p "$t/swf" "$t/skin" "$t/platform/fakes" "$t/core" "$t/interaction" "$t/skinfile"
printf '#include "swf/types.h"\n#include "core/frmgl.h"\n' > "$t/swf/a.h"
printf '#include "../core/frmgl.h"\n#include "settings/record.h"\n' > "$t/skin/b.cpp"
printf '#include "platform/linux/qtclock.h"\n' > "$t/platform/fakes/c.h"
printf '#include "skin/frmobh.h"\n#include "platform/toolkit/form.h"\n' > "$t/core/ok.cpp"
# The pointer parts lie below the skin window that composes them, above the skin's files.
printf '#include "skinfile/words.h"\n#include "skin/frmobh.h"\n' > "$t/interaction/d.cpp"
printf '#include "interaction/sliders.h"\n' > "$t/skinfile/e.h"
out=$("$check" "$t" 2>&1) && { echo "FAIL: planted includes passed"; exit 1; }
for want in 'swf/a.h:2: "core/frmgl.h"' 'skin/b.cpp:1: climbing include' 'platform/fakes/c.h:1:' \
    'interaction/d.cpp:2: "skin/frmobh.h"' 'skinfile/e.h:1:'; do
    case "$out" in *"$want"*) ;; *) echo "FAIL: no report of $want in: $out"; exit 1 ;; esac
done
[ "$(printf '%s\n' "$out" | wc -l)" -eq 5 ] || { echo "FAIL: expected five reports: $out"; exit 1; }
echo ok
