#!/bin/sh
# The player's link puts the code it runs from its start to sitting idle first: its code opens
# with the C runtime's start, and a constructor of the engine's that runs at start-up lies
# before a file dialog of the front end's that does not, although the engine is linked last.
set -u
exe="$1"
syms=$(nm -C --defined-only "$exe") || { echo "FAIL: cannot read $exe"; exit 1; }
at() {
    a=$(printf '%s\n' "$syms" | grep -m1 -F " T $1") || { echo "FAIL: no $1 in $exe"; exit 1; }
    echo $((0x${a%% *}))
}
text=$(readelf -SW "$exe" | sed -n 's/.* \.text  *PROGBITS  *\([0-9a-f]*\) .*/\1/p')
[ -n "$text" ] || { echo "FAIL: no .text in $exe"; exit 1; }
start=$(at "_start") || { echo "$start"; exit 1; }
[ "$start" -eq $((0x$text)) ] || { echo "FAIL: the code does not open with _start"; exit 1; }
engine=$(at "swf::RenderWorker::RenderWorker(") || { echo "$engine"; exit 1; }
dialog=$(at "frontend::QtDialogs::openFile(") || { echo "$dialog"; exit 1; }
[ "$engine" -lt "$dialog" ] || { echo "FAIL: the start-up code is not put first"; exit 1; }
echo "ok"
