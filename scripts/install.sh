#!/usr/bin/env bash
# Installs the built programs and the sample projects into the program-files
# folder ($ORVANE_PROGRAM_FILES, else $XDG_DATA_HOME, else ~/.local/share),
# then runs the player's first-run setup. Run scripts/build.sh first.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
PF=${ORVANE_PROGRAM_FILES:-${XDG_DATA_HOME:-$HOME/.local/share}}

# cmake --install keeps the list of the files it installed in the build
# folder. INSTALL_MANIFEST, an absolute path, names another file for that
# list (the tests write only into folders of their own): the build's install
# script then runs from a copy that writes the list there.
install_built() {
  if [ -z "${INSTALL_MANIFEST:-}" ]; then
    cmake --install "$BUILD_DIR" --prefix "$PF" >/dev/null
    return
  fi
  case "$INSTALL_MANIFEST" in
    /*) ;;
    *) echo "INSTALL_MANIFEST must be an absolute path: $INSTALL_MANIFEST" >&2; exit 1 ;;
  esac
  case "$INSTALL_MANIFEST" in
    *[\\\"\$\;]*) echo "INSTALL_MANIFEST holds a character CMake reads as syntax: $INSTALL_MANIFEST" >&2; exit 1 ;;
  esac
  local build script content written status
  build=$(sed -n 's/^CMAKE_CACHEFILE_DIR:INTERNAL=//p' "$BUILD_DIR/CMakeCache.txt")
  written="\"$build/\${CMAKE_INSTALL_MANIFEST}\""
  content=$(<"$BUILD_DIR/cmake_install.cmake")
  [[ $content == *"$written"* ]] || { echo "the install script does not write its list where expected" >&2; exit 1; }
  script=$(mktemp)
  printf '%s\n' "${content//"$written"/"\"$INSTALL_MANIFEST\""}" >"$script"
  status=0
  cmake -DCMAKE_INSTALL_PREFIX="$PF" -P "$script" >/dev/null || status=$?
  rm -f "$script"
  return "$status"
}
install_built

# Sample projects, shared sounds and music, made by the project's own code.
if [ -x "$BUILD_DIR/samples/make_samples" ]; then
  "$BUILD_DIR/samples/make_samples" "$PF/Velmora/Common"
fi

# The player's first-run setup: music entry and the sample playlist.
if [ -x "$PF/Velmora/Orvane/OVScr" ]; then
  "$PF/Velmora/Orvane/OVScr" /INSTALL
fi

# Desktop entry and file type for project packages (".ovi").
if [ -x scripts/install-desktop.sh ]; then
  scripts/install-desktop.sh "$PF"
fi
echo "Installed into $PF/Velmora"
