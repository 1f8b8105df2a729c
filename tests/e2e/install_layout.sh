#!/usr/bin/env bash
# Installs the build into a temporary prefix, checks the layout and the desktop metadata,
# and runs the installed program through the end-to-end script.
#   install_layout.sh BUILD_DIR E2E_SCRIPT FIXTURE_MAKER OUTPUT_DIR
set -uo pipefail
build=$1
e2e=$2
fixture_maker=$3
out=$4

prefix=$(mktemp -d /tmp/vantrell-install-XXXXXX)
trap 'rm -rf "$prefix"' EXIT
fail() {
  echo "FAILED: $*"
  exit 1
}

cmake --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install"
for f in bin/vantrell share/applications/com.quorvex.Vantrell.desktop \
  share/metainfo/com.quorvex.Vantrell.metainfo.xml \
  share/icons/hicolor/scalable/apps/com.quorvex.Vantrell.svg; do
  [ -e "$prefix/$f" ] || fail "missing $f"
done
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$prefix/share/metainfo/com.quorvex.Vantrell.metainfo.xml" ||
    fail "appstreamcli refuses the metainfo"
fi
if [ ! -e "$build/BITMAPS/TITLE_A.BMP" ]; then
  echo "skipped: the build made no pictures to install"
  exit 77
fi
for f in BITMAPS/TITLE_A.BMP HELP/index.html MUSIC WAVES/01001.WAV; do
  [ -e "$prefix/share/vantrell/$f" ] || fail "missing share/vantrell/$f"
done
bash "$e2e" "$prefix/bin/vantrell" "$fixture_maker" "$out" installed
