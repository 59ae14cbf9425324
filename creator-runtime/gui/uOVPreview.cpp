#include "uOVPreview.h"

#include "BitmapImage.h"
#include "ItemKind.h"
#include "PictureLoader.h"
#include "uCreatorGraphicUtil.h"
#include "uOVProject.h"

#include <exception>

namespace {

// The picture of the file, empty when there is none or it cannot be read.
// A picture is decoded no larger than the preview needs.
void LoadSource(const std::string& fileName, int width, int height, TBitmap32& source) {
    switch (ItemKindOf(fileName)) {
        case TItemKind::Project: {
            TProject project;
            if (project.LoadFromFile(fileName)) source = std::move(project.Picture);
            return;
        }
        case TItemKind::Picture:
            try {
                LoadPictureFileScaled(fileName, width, height, source);
            } catch (const std::exception&) {
                source.SetSize(0, 0);
            }
            return;
        case TItemKind::Other: return;
    }
}

}  // namespace

TOVPreview::TOVPreview(QWidget* parent) : TImage(parent) {}

void TOVPreview::LoadPreview(const std::string& fileName) {
    FFileName = fileName;
    SetStretch(true);
    TBitmap32 source;
    LoadSource(fileName, width(), height(), source);
    TBitmap32 shown(width(), height());
    shown.Clear(Color32(0, 0, 0));
    SmoothResize(source, shown);
    SetPicture(WrapBitmap(shown).copy());
}

void TOVPreview::Redraw() {
    if (!FFileName.empty()) LoadPreview(FFileName);
    update();
}
