// Designed-window files (".oui"): every configuration window of a creator
// screensaver, each with its form text and its action text (uAction.h).
//
// File: text lines (CR LF; a lone CR or LF also ends a line). Line 0 holds
// W, the number of windows; then per window: n, n lines of form text; m, m
// lines of action text; k, k further lines that are skipped.
#pragma once

#include "FormTree.h"
#include "uAction.h"

#include <memory>
#include <string>
#include <vector>

class TOVForm {
public:
    std::string Name;                // from the form text's first line
    std::vector<std::string> Lines;  // the form text as read
    TActionList Actions;

    // Lines takes the text's lines; Name is line 0 without its first 7
    // characters ("object "), cut before the first ":" (empty when there is
    // none), blanks kept.
    void SetText(const std::string& text);
    // The form text: every line followed by CR LF.
    std::string Text() const;
};

class TOVForms {
public:
    // In file order; names may repeat.
    std::vector<std::unique_ptr<TOVForm>> Forms;

    void Clear() { Forms.clear(); }
    size_t Count() const { return Forms.size(); }

    // Replaces the content by the windows of the file. Errors: a file that
    // cannot be read or is larger than kMaxFormTextBytes (EInOutError
    // 'Cannot open file "NAME". REASON'), a count that is no integer (EConvertError) or is
    // negative, fewer lines than the counts promise (EListError). The
    // windows completed before an error stay.
    void LoadFromFile(const std::string& path);
    // The same from the file's text.
    void LoadFromText(const std::string& text);
    // Adds one window: its actions are read first (an action text that does
    // not read raises, and the window is not added), then its form text.
    TOVForm& AddForm(const std::string& formText, const std::string& actionText);
    // The first window of that name, ignoring letter case; EListError
    // ("List index out of bounds (-1)") for an unknown name.
    TOVForm& FindForm(const std::string& name) const;
};

// The form text rewritten to be read as the host window class: line 0
// becomes "object <name>: TfmOVConfigWindow" (form.Name is refreshed from
// it); every event binding ("On" and a character other than a small letter
// a to z), every "BorderIcons", "BorderStyle" and "FormStyle" line and the
// first "Visible" line are removed; every line kept ends with CR LF.
std::string PrepareFormText(TOVForm& form);

// The 18 classes a designed window may be built from, in the order the host
// makes them known.
const std::vector<std::string>& DesignedWindowClasses();

// Reads a (prepared) form text into its tree, allowing only the designed
// window classes (EFormReadError, FormReader.h).
std::unique_ptr<TFormObject> FormTreeFromText(const std::string& text);
