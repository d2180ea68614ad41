#!/usr/bin/env bash
# Rebuilds the demo models from their source: make_demo_scene.py writes the
# OBJ models and their textures here, zy-dvb-convert turns them into
# demo/Assets/demo_scene.dvb (visual "DemoScene"), demo/Assets/demo_ball.dvb
# (visual "DemoBall"), the world file demo/Assets/demo_world.zyx and
# demo/Images/, where the client finds them from the demo's run folder.
# usage: demo/models/rebuild.sh [path of zy-dvb-convert]
#        (default: build/zy-dvb-convert, made by tools/build.sh build)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
demo="$(dirname "$here")"
convert="${1:-$(dirname "$demo")/build/zy-dvb-convert}"
python3 "$here/make_demo_scene.py" "$here"
"$convert" --name DemoScene --texture-dir "$demo/Images" \
  "$here/demo_scene.obj" "$demo/Assets/demo_scene.dvb"
"$convert" --name DemoBall --texture-dir "$demo/Images" \
  "$here/demo_ball.obj" "$demo/Assets/demo_ball.dvb"
"$convert" --texture-dir "$demo/Images" \
  "$here/demo_world.obj" "$demo/Assets/demo_world.zyx"
