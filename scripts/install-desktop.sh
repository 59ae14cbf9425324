#!/usr/bin/env bash
# Registers the installed programs with the user's desktop:
# - the player: a desktop entry for OVScr and the file type of project
#   packages (".ovi"), so that opening a package in a file manager starts
#   OVScr with its path;
# - the studio: a desktop entry "Galdrin Studio" with its icon and the file
#   type of projects (".ovp"), which open in it.
# A program that is not installed is left out.
#
# Usage: scripts/install-desktop.sh PROGRAM_FILES_FOLDER
# Writes into $XDG_DATA_HOME (else ~/.local/share): applications/,
# mime/packages/ and icons/; refreshes the desktop's caches when their tools
# exist.
set -euo pipefail
shopt -u patsub_replacement 2>/dev/null || true

if [ $# -ne 1 ] || [ -z "$1" ]; then
  echo "usage: $0 PROGRAM_FILES_FOLDER" >&2
  exit 2
fi
PF=$(cd "$1" && pwd)
SOURCE_DIR="$(cd "$(dirname "$0")/.." && pwd)"

case "$PF" in
  *$'\n'* | *$'\r'*) echo "install-desktop: the program path holds a line break" >&2; exit 1 ;;
esac

# The program path as one quoted argument of the Exec key: inside the quotes
# '"', '`', '$' and '\' take a backslash, '%' is doubled, and the value's own
# escaping then doubles every backslash.
quote_exec() {
  local s=$1
  s=${s//\\/\\\\}
  s=${s//\"/\\\"}
  s=${s//\`/\\\`}
  s=${s//\$/\\\$}
  s=${s//%/%%}
  s=${s//\\/\\\\}
  printf '"%s"' "$s"
}

XDG_DATA=${XDG_DATA_HOME:-$HOME/.local/share}
APPS="$XDG_DATA/applications"
MIME="$XDG_DATA/mime"
ICONS="$XDG_DATA/icons/hicolor"
mkdir -p "$APPS" "$MIME/packages"

# Each file is written beside its place and renamed into it.
install_text() {
  local target=$1 text=$2 tmp
  tmp=$(mktemp "$target.XXXXXX")
  printf '%s\n' "$text" >"$tmp"
  chmod 644 "$tmp"
  mv -f "$tmp" "$target"
}

# The folder of a program's desktop files: the installed copy, else the
# source tree's.
desktop_data() {  # installed-folder source-folder file
  if [ -f "$1/$3" ]; then echo "$1"; else echo "$SOURCE_DIR/$2"; fi
}

registered=

# The player.
PLAYER_DIR="$PF/Velmora/Orvane"
PLAYER="$PLAYER_DIR/OVScr"
if [ -x "$PLAYER" ]; then
  DATA=$(desktop_data "$PLAYER_DIR/desktop" player/desktop orvane-ovscr.desktop)
  entry=$(<"$DATA/orvane-ovscr.desktop")
  install_text "$APPS/orvane-ovscr.desktop" "${entry//@OVSCR@/$(quote_exec "$PLAYER")}"
  install_text "$MIME/packages/orvane-package.xml" "$(<"$DATA/orvane-package.xml")"
  registered=1
else
  echo "install-desktop: $PLAYER is not installed; the player is not registered" >&2
fi

# The studio: its entry in the Graphics menu with its icon, and projects
# (".ovp") opening in it.
STUDIO_DIR="$PF/Velmora/GaldrinStudio"
STUDIO="$STUDIO_DIR/GaldrinStudio"
if [ -x "$STUDIO" ]; then
  DATA=$(desktop_data "$STUDIO_DIR/desktop" studio/desktop orvane-galdrinstudio.desktop)
  mkdir -p "$ICONS/scalable/apps"
  install_text "$ICONS/scalable/apps/galdrin-studio.svg" "$(<"$DATA/galdrin-studio.svg")"
  entry=$(<"$DATA/orvane-galdrinstudio.desktop")
  install_text "$APPS/orvane-galdrinstudio.desktop" "${entry//@STUDIO@/$(quote_exec "$STUDIO")}"
  install_text "$MIME/packages/galdrin-project.xml" "$(<"$DATA/galdrin-project.xml")"
  if command -v gtk-update-icon-cache >/dev/null 2>&1; then
    gtk-update-icon-cache -q -t "$ICONS" >/dev/null 2>&1 || true
  fi
  registered=1
else
  echo "install-desktop: $STUDIO is not installed; the studio is not registered" >&2
fi

[ -n "$registered" ] || exit 0
if command -v update-mime-database >/dev/null 2>&1; then
  update-mime-database "$MIME" >/dev/null 2>&1 || true
fi
if command -v update-desktop-database >/dev/null 2>&1; then
  update-desktop-database "$APPS" >/dev/null 2>&1 || true
fi
