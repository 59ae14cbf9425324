// The reader of the textual form format: a form text in, a tree of objects
// out (FormTree.h).
//
//   object Name: TClass            (also "inherited", "inline"; the name
//     Prop = value                  may be left out; "[n]" may follow)
//     Font.Style = [fsBold]
//     object Child: TClass ... end  (children follow the properties)
//   end
//
// Values: integers (decimal, "$" hexadecimal, signed), floats, strings
// ('' for a quote, #nnn character codes, runs joined, "+" joining strings
// across lines), identifiers, sets [a, b], lists ( v v ), collections
// < item Prop = v end ... >, binary data { hex digits over lines }.
//
// The text comes from outside: every error raises EFormReadError with the
// line it was found on ("Line 12: '=' expected"), and the limits below are
// checked before anything grows past them.
#pragma once

#include "Errors.h"
#include "FormTree.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class EFormReadError : public EOrvaneError {
public:
    EFormReadError(int line, const std::string& message)
        : EOrvaneError("Line " + std::to_string(line) + ": " + message), FLine(line) {}
    int Line() const { return FLine; }

private:
    int FLine;
};

// Objects and values nested in each other, all levels counted together.
inline constexpr int kMaxFormNesting = 64;
// One binary value's bytes.
inline constexpr size_t kMaxFormBinaryBytes = size_t(16) << 20;
// The whole text.
inline constexpr size_t kMaxFormTextBytes = size_t(64) << 20;
// Objects and values in one text: a tree node takes far more memory than
// the few characters that can make one, so their number is bounded too.
inline constexpr size_t kMaxFormNodes = size_t(1) << 20;

// Reads the text's one root object. With knownClasses, an object of any
// other class (names compared without regard to letter case) is an error,
// "Class TFoo not found".
std::unique_ptr<TFormObject> ReadFormText(const std::string& text, const std::vector<std::string>& knownClasses = {});
