#!/usr/bin/env bash
# Registers the installed programs with the user's desktop: a desktop entry
# for the player OVScr and the file type of project packages (".ovi"), so
# that opening a package in a file manager starts OVScr with its path; a
# desktop entry for the creator OVCreatorPro, with its icon; a desktop entry
# "Galdrin Studio" with its icon and the file type of projects (".ovp"),
# which open in the studio. A program that is not installed is left out.
#
# Usage: scripts/install-desktop.sh PROGRAM_FILES_FOLDER
# Writes into $XDG_DATA_HOME (else ~/.local/share): applications/ and
# mime/packages/; refreshes the desktop's caches when their tools exist.
set -euo pipefail
shopt -u patsub_replacement 2>/dev/null || true

if [ $# -ne 1 ] || [ -z "$1" ]; then
  echo "usage: $0 PROGRAM_FILES_FOLDER" >&2
  exit 2
fi
PF=$(cd "$1" && pwd)
SOURCE="$(cd "$(dirname "$0")/.." && pwd)"

# True when the program is installed; a path with a line break cannot be
# the value of a desktop entry's key.
installed() {
  case "$1" in
    *$'\n'* | *$'\r'*) echo "install-desktop: the path \"$1\" holds a line break" >&2; exit 1 ;;
  esac
  [ -x "$1" ] && return 0
  echo "install-desktop: $1 is not installed; not registered" >&2
  return 1
}
# The text of a program's file for the desktop: from the "desktop" folder
# beside the installed program, else from the source tree's.
desktop_file() {
  local installed=$1 source=$2 name=$3
  if [ -f "$installed/desktop/$name" ]; then cat "$installed/desktop/$name"; else cat "$SOURCE/$source/desktop/$name"; fi
}
# The value's own escaping: every backslash doubled.
escape_value() {
  local s=$1
  printf '%s' "${s//\\/\\\\}"
}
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
  printf '"%s"' "$(escape_value "$s")"
}

XDG_DATA=${XDG_DATA_HOME:-$HOME/.local/share}
APPS="$XDG_DATA/applications"
MIME="$XDG_DATA/mime"
mkdir -p "$APPS" "$MIME/packages"

# Each file is written beside its place and renamed into it.
install_text() {
  local target=$1 text=$2 tmp
  tmp=$(mktemp "$target.XXXXXX")
  printf '%s\n' "$text" >"$tmp"
  chmod 644 "$tmp"
  mv -f "$tmp" "$target"
}

# The player, and the file type of its packages.
PLAYER_DIR="$PF/Velmora/Orvane"
PLAYER="$PLAYER_DIR/OVScr"
if installed "$PLAYER"; then
  entry=$(desktop_file "$PLAYER_DIR" player orvane-ovscr.desktop)
  install_text "$APPS/orvane-ovscr.desktop" "${entry//@OVSCR@/$(quote_exec "$PLAYER")}"
  install_text "$MIME/packages/orvane-package.xml" "$(desktop_file "$PLAYER_DIR" player orvane-package.xml)"
fi

# The creator, with its icon.
CREATOR_DIR="$PF/Velmora/OVCreatorPro"
CREATOR="$CREATOR_DIR/OVCreatorPro"
if installed "$CREATOR"; then
  entry=$(desktop_file "$CREATOR_DIR" creator orvane-ovcreatorpro.desktop)
  entry=${entry//@OVCREATORPRO@/$(quote_exec "$CREATOR")}
  install_text "$APPS/orvane-ovcreatorpro.desktop" \
    "${entry//@ICON@/$(escape_value "$CREATOR_DIR/images/OVCreatorPro.png")}"
fi

# The studio, with its icon, and the file type of projects (".ovp"), which
# open in it.
STUDIO_DIR="$PF/Velmora/GaldrinStudio"
STUDIO="$STUDIO_DIR/GaldrinStudio"
if installed "$STUDIO"; then
  icon="$STUDIO_DIR/desktop/galdrin-studio.svg"
  [ -f "$icon" ] || icon="$SOURCE/studio/desktop/galdrin-studio.svg"
  entry=$(desktop_file "$STUDIO_DIR" studio orvane-galdrinstudio.desktop)
  entry=${entry//@STUDIO@/$(quote_exec "$STUDIO")}
  install_text "$APPS/orvane-galdrinstudio.desktop" "${entry//@ICON@/$(escape_value "$icon")}"
  install_text "$MIME/packages/galdrin-project.xml" "$(desktop_file "$STUDIO_DIR" studio galdrin-project.xml)"
fi

if command -v update-mime-database >/dev/null 2>&1; then
  update-mime-database "$MIME" >/dev/null 2>&1 || true
fi
if command -v update-desktop-database >/dev/null 2>&1; then
  update-desktop-database "$APPS" >/dev/null 2>&1 || true
fi
