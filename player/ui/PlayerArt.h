// The player's own small pictures: the still lake picture that the "/P"
// preview shows, and the banners and bullets of its dialogs.
#pragma once

#include "TBitmap32.h"

#include <QImage>
#include <QString>

// A landscape with a lake, width x height.
void DrawLakePicture(TBitmap32& out, int width, int height);
QImage LakePictureImage(int width, int height);

// A banner: the lake scene, darkened towards the left, with the title and a
// subtitle written over it.
QImage MakeBanner(int width, int height, const QString& title, const QString& subtitle);

// A small round bullet for feature lists.
QImage MakeBullet(int size, QRgb color);
