#!/usr/bin/env bash
# Writes DIR/demo/demo.pln, a playlist of the demo movies beside the player in DIR, with
# absolute paths, in the player's playlist layout (CR LF line ends).
set -euo pipefail
dir=$(cd "$1" && pwd)
movies=("$dir"/demo/*.swf)
[ -e "${movies[0]}" ] || { echo "demo-playlist: no demo movies in $dir/demo" >&2; exit 1; }
{
    printf '%d\r\n' $((${#movies[@]} - 1))
    i=1
    for m in "${movies[@]}"; do
        printf '"%s"\r\n"%d. %s"\r\n' "$m" "$i" "$(basename "$m")"
        i=$((i + 1))
    done
} > "$dir/demo/demo.pln"
echo "$dir/demo/demo.pln"
