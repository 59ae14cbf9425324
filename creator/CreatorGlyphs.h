// The creator's icons and button pictures, drawn by code: the navigation
// column's page icons, the images list's tool buttons, the small glyphs of
// the other buttons, and the monitor the settings page shows its preview
// picture in. Every picture has a transparent background.
#pragma once

#include <QImage>
#include <QRect>

// The icon of wizard page 1 .. 6 (general, images list, settings, user
// interface, preview, build), light on the navigation column's blue.
QImage NavigationIcon(int page, int size);

// The pictures of the images list page's tool buttons (24 x 24).
enum class TToolGlyph { ListView, ThumbnailsView, AddImage, RemoveImage, ClearImages };
QImage ToolGlyph(TToolGlyph glyph);

// Small glyphs (16 x 16) of the other buttons.
enum class TSmallGlyph { Back, Next, Play, Stop, Browse, File, Help, About, Home };
QImage SmallGlyph(TSmallGlyph glyph);

// A flat-screen monitor on its stand around a black screen of screenSize;
// screen tells where that screen lies in the picture.
QImage MonitorPicture(const QSize& screenSize, QRect& screen);
