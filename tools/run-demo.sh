#!/usr/bin/env bash
# Installs what is missing, builds the client and runs it on the demo
# content. With a display the window stays until Esc or closing it; without
# one it runs under a virtual display for a few seconds and prints its log.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/install-deps.sh"
"$root/tools/build.sh" build -DZY_BUILD_TESTS=OFF -DZY_BUILD_BENCH=OFF

run="$root/build/demo-run"
rm -rf "$run" && mkdir -p "$run/home" && cp -r "$root/demo/." "$run/"
cd "$run"
export XDG_DATA_HOME="$run/home"   # keep the demo apart from the user's own settings
if [ -n "${DISPLAY:-}" ]; then
  "$root/build/zyclient"
else
  echo "no display: running the demo under Xvfb for 10 seconds"
  export ZY_NO_DIALOGS=1
  xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
    timeout -s INT 10 "$root/build/zyclient" || [ $? -eq 124 ]
fi
echo "---- zylog.txt ----"
cat "$run/zylog.txt"
