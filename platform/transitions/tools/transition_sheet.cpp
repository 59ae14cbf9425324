// Renders every transition at progress 0, 25, 50, 75 and 100 between two
// made-up pictures and writes the result as PNG pages, so that a person can
// check all effects by eye.
//
//   transition_sheet <output folder> [cell width] [cell height] [effects per page]
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "ProcessStart.h"
#include "Transitions.h"

namespace {

// A landscape: sky gradient, sun, two rows of hills and a lake.
TBitmap32 Landscape(int w, int h) {
    TBitmap32 b(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Samples at pixel centres, so u and v stay strictly between 0 and 1 at any size; a 1
            // x 1 picture samples 0.5, 0.5.
            const double u = (x + 0.5) / w, v = (y + 0.5) / h;
            int r = int(90 + 120 * v), g = int(150 + 80 * v), bl = int(235 - 40 * v);
            const double sx = u - 0.78, sy = v - 0.22;
            // The scaling turns both terms into squared pixel distances over w * h, so the sun
            // stays round at any aspect ratio. At 240 x 135 its radius is sqrt(0.006 * 32400),
            // about 14 pixels.
            if (sx * sx * w / h + sy * sy * h / w < 0.006) r = 255, g = 215, bl = 60;
            const double hill1 = 0.55 - 0.08 * std::sin(u * 7.0 + 1.0), hill2 = 0.68 - 0.06 * std::sin(u * 11.0);
            // The layers go from back to front, a later test overwriting an earlier colour: sun,
            // far hills, near hills, lake. Reordering them would let the sky or hills cover what
            // lies before them.
            if (v > hill1) r = 70, g = int(140 - 40 * (v - hill1) * 4), bl = 60;
            if (v > hill2) r = 40, g = 100, bl = 45;
            if (v > 0.8) {
                const double ripple = std::sin(u * 60.0 + v * 20.0);
                r = 30, g = int(90 + 20 * ripple), bl = int(150 + 25 * ripple);
            }
            b.SetPixel(x, y, Color32(uint8_t(r), uint8_t(g), uint8_t(bl)));
        }
    }
    return b;
}

// Stripes and a checker board with a ring and a triangle on top.
TBitmap32 Pattern(int w, int h) {
    TBitmap32 b(w, h);
    // 135 rows give cells of 16 pixels. The minimum of 2 keeps the divisions by cell valid for
    // tiny pictures.
    const int cell = std::max(2, std::min(w, h) / 8);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            TColor32 c;
            if (x < w / 2) c = ((x + y) / std::max(1, cell / 2)) % 2 ? Color32(150, 40, 160) : Color32(245, 200, 230);
            else c = ((x / cell) + (y / cell)) % 2 ? Color32(20, 20, 40) : Color32(240, 120, 20);
            const double dx = x + 0.5 - w * 0.5, dy = y + 0.5 - h * 0.5, r = std::sqrt(dx * dx + dy * dy);
            // With a shorter side of 135 the ring covers radii from 33.75 to 47.25 pixels.
            if (std::fabs(r - std::min(w, h) * 0.3) < std::min(w, h) * 0.05) c = Color32(255, 255, 255);
            const double u = (x + 0.5) / w, v = (y + 0.5) / h;
            // The half width grows from 0 at v = 0.1 to 0.12 at v = 0.4, so the apex points up;
            // tested last, the triangle covers the ring where they meet.
            if (v > 0.1 && v < 0.4 && std::fabs(u - 0.2) < (v - 0.1) * 0.4) c = Color32(0, 200, 90);
            b.SetPixel(x, y, c);
        }
    }
    return b;
}

QImage ToImage(const TBitmap32& b) {
    QImage image(b.Width(), b.Height(), QImage::Format_RGB32);
    // Copied by rows, since each image has its own row stride; TColor32 must match the 32-bit
    // pixel layout of Format_RGB32.
    for (int y = 0; y < b.Height(); ++y)
        std::memcpy(image.scanLine(y), b.ScanLine(y), size_t(b.Width()) * sizeof(TColor32));
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    PrepareProcess();
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <output folder> [cell width] [cell height] [effects per page]\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // Text that is not a number reads as 0 and becomes 1, not the default.
    const int w = argc > 2 ? std::max(1, std::atoi(argv[2])) : 240;
    const int h = argc > 3 ? std::max(1, std::atoi(argv[3])) : 135;
    const int perPage = argc > 4 ? std::max(1, std::atoi(argv[4])) : 12;
    // Must exist before the painter draws text, which needs Qt's font system.
    QGuiApplication app(argc, argv);

    const TBitmap32 oldPicture = Landscape(w, h), newPicture = Pattern(w, h);
    const int progresses[5] = {0, 25, 50, 75, 100};
    const int label = 280, gap = 6;
    const auto effects = TransitionEffects();
    // Rounds up: 30 effects at 12 per page make 3 pages, the last with 6 rows. No effects make no
    // page and still return 0.
    const int pages = (int(effects.size()) + perPage - 1) / perPage;
    for (int page = 0; page < pages; ++page) {
        const int first = page * perPage, count = std::min(perPage, int(effects.size()) - first);
        QImage sheet(label + 5 * (w + gap), count * (h + gap), QImage::Format_RGB32);
        sheet.fill(Qt::white);
        QPainter painter(&sheet);
        for (int row = 0; row < count; ++row) {
            const TTransitionEffect& effect = effects[size_t(first + row)];
            const int top = row * (h + gap);
            painter.drawText(QRect(4, top, label - 8, h), Qt::AlignVCenter | Qt::TextWordWrap,
                             QString("%1  %2").arg(effect.Number).arg(effect.Name));
            // A fresh state per effect, built from the same value; the five calls of a row receive
            // this one object in rising order of progress.
            TTransitionState state(12345);
            for (int i = 0; i < 5; ++i) {
                TBitmap32 work;
                // Starts again from the old picture, so a cell never builds on the previous cell's
                // result.
                work.Assign(oldPicture);
                const TProgressSize size = TransitionProgressSize(w, h, progresses[i]);
                effect.Proc(work, newPicture, w, h, size.Width, size.Height, progresses[i], state, &oldPicture);
                painter.drawImage(label + i * (w + gap), top, ToImage(work));
            }
        }
        painter.end();
        const QString path = QString("%1/transitions_%2.png").arg(folder).arg(page + 1, 2, 10, QChar('0'));
        // The .png suffix selects the format. A failure stops the run, leaving earlier pages on
        // disk.
        if (!sheet.save(path)) {
            std::fprintf(stderr, "cannot write %s\n", path.toLocal8Bit().constData());
            return 1;
        }
        std::printf("%s\n", path.toLocal8Bit().constData());
    }
    return 0;
}
