// The small pictures on the settings window's buttons, drawn by code so
// that they look the same on every desktop.
#pragma once

#include <QIcon>

enum class TScrConfigIcon { Playlist, Add, Remove, Edit, Studio, Wallpaper, Up, Down, Position, FullScreen, Sound };

QIcon ScrConfigIcon(TScrConfigIcon kind);
