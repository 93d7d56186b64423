#!/usr/bin/env bash
# The figures about the code that drift with every change, counted now instead of kept in the docs:
# lines of C++ per folder (one line each, the layers from the top down), and per backend the lines
# of each topic file, side by side, so a topic's twins compare.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

lines() {  # lines of the C++ sources and headers directly in the folders given
  find "$@" -maxdepth 1 -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.in' \) -print0 |
    xargs -0 -r cat | wc -l
}

echo "lines of C++ per folder"
total=0
for folder in app saver preview glform resources platform/forms platform/system platform/contract \
              platform/version platform/posix platform/posix/boxpicture platform/x11 platform/wayland \
              platform/win32; do
  n=$(lines "$folder")
  total=$((total + n))
  printf '  %-28s %6d\n' "$folder/" "$n"
done
printf '  %-28s %6d\n' "all of the program" "$total"
printf '  %-28s %6d\n' "tests/" "$(find tests -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | xargs -0 cat | wc -l)"
printf '  %-28s %6d\n' "bench/" "$(find bench -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | xargs -0 cat | wc -l)"

echo
echo "lines per backend topic (posix_: shared by X11 and Wayland)"
topics=$(for f in platform/{posix,x11,wayland,win32}/*_*.cpp platform/{posix,x11,wayland,win32}/*_*.h; do
  b=$(basename "$f"); b=${b#*_}; echo "${b%.*}"; done | sort -u)
printf '  %-16s %8s %8s %8s %8s\n' topic posix x11 wayland win32
for topic in $topics; do
  row=""
  for backend in posix x11 wayland win32; do
    files=$(ls platform/$backend/${backend}_$topic.cpp platform/$backend/${backend}_$topic.h 2>/dev/null || true)
    if [ -n "$files" ]; then row+=$(printf ' %8d' "$(cat $files | wc -l)"); else row+=$(printf ' %8s' -); fi
  done
  printf '  %-16s%s\n' "$topic" "$row"
done
