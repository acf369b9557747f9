#!/bin/sh
# Installs the build into a fresh prefix and runs the installed game headless from there.
# Usage: install_run.sh CMAKE BUILD_DIR PREFIX
set -u
cmake=$1
build=$2
prefix=$3
fail() { echo "FAIL: $*"; exit 1; }
rm -rf "$prefix"
"$cmake" --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install"
for f in bin/lexidice share/applications/lexidice.desktop \
         share/icons/hicolor/256x256/apps/lexidice.png \
         share/lexidice/assets/screens/spmenu.json share/lexidice/assets/fonts.json \
         share/lexidice/generated-assets/Sprites/GAMEL.png share/lexidice/generated-assets/mwnn.bytes \
         share/metainfo/io.github.lexidice.lexidice.metainfo.xml share/man/man6/lexidice.6.gz \
         share/doc/lexidice/copyright share/doc/lexidice/changelog.gz; do
  [ -f "$prefix/$f" ] || fail "$f not installed"
done
for want in "Name=lexidice" "Exec=lexidice" "Icon=lexidice" "Categories=Game;LogicGame;"; do
  grep -qxF "$want" "$prefix/share/applications/lexidice.desktop" || fail "desktop entry lacks $want"
done

script='{"load": "Scenes/spmenu"}
{"wait_for": "start_btn", "timeout": 1}
{"dump": "allowhints"}'
run() { echo "$script" | "$prefix/bin/lexidice" --headless --strict --data-dir "$prefix/data" --script - 2>/dev/null; }
out=$(run) || fail "the installed game cannot show the setup screen: $out"
echo "$out" | grep -qF '"sprite":"Sprites/GAMEL:9"' || fail "no sprites from the installed assets: $out"
# Without its installed copy the screen is missing, though the source tree still has it:
# the installed game reads its own assets.
rm "$prefix/share/lexidice/assets/screens/spmenu.json"
out=$(run) && fail "the installed game found a screen outside its prefix: $out"
echo "ok"
