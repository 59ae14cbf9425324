// Building rich-text documents for tests in one line each, and a readable
// form of a document for comparing them.
#pragma once

#include "RichText.h"

#include <string>
#include <utility>
#include <vector>

inline TRichParagraph Para(std::vector<TRichRun> runs, TParagraphAlign align = TParagraphAlign::Left,
                           bool bullet = false) {
    TRichParagraph p;
    p.Align = align;
    p.Bullet = bullet;
    p.Runs = std::move(runs);
    return p;
}

// One line per paragraph: "[align N bullet](font size b i u)text...".
inline std::string Describe(const TRichDocument& d) {
    std::string s;
    for (const auto& p : d.Paragraphs) {
        s += "[align " + std::to_string(int(p.Align)) + (p.Bullet ? " bullet" : "") + "]";
        for (const auto& r : p.Runs)
            s += "(" + r.Format.FontName + " " + std::to_string(r.Format.SizeHalfPoints) + (r.Format.Bold ? " b" : "") +
                 (r.Format.Italic ? " i" : "") + (r.Format.Underline ? " u" : "") + ")" + r.Text;
        s += "\n";
    }
    return s;
}
