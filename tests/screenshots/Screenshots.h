// Where the pictures of the windows go and how one is kept: PNG files in the
// folder that ORVANE_SCREENSHOTS names, else "screenshots" in the build
// folder. A picture that cannot be written, or that shows a blank window,
// fails the run.
#pragma once

#include "TestSupport.h"

#include <QImage>
#include <QString>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

namespace screenshots {

inline std::string Folder() {
    const char* chosen = std::getenv("ORVANE_SCREENSHOTS");
    const std::string folder = chosen && *chosen ? std::string(chosen) : BinaryDir() + "/screenshots";
    std::filesystem::create_directories(folder);
    return folder;
}

// The number of colours among every third pixel of every third row.
inline int Colours(const QImage& image) {
    std::set<QRgb> seen;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3) seen.insert(image.pixel(x, y));
    return int(seen.size());
}

// Keeps image as name.png; a window drawn whole has more colours than a
// blank or a bare frame.
inline void Save(const QImage& image, const std::string& name, int leastColours = 20) {
    EXPECT_GE(Colours(image), leastColours) << name << " looks blank";
    const std::string path = Folder() + "/" + name + ".png";
    EXPECT_TRUE(image.save(QString::fromStdString(path))) << path;
}

}  // namespace screenshots
