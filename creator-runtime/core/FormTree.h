// A designed window's form text read into a tree: each object with its
// class, its name, its properties in the order of the text with typed
// values, and its child objects. Nothing here knows what a property means;
// the display side turns the tree into widgets and ignores the properties
// it does not use.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct TFormProperty;

struct TFormValue {
    enum TKind {
        Integer,     // 10, -3, $FF
        Float,       // 1.5, -2.5E3
        String,      // 'text', joined runs and #nnn codes decoded
        Identifier,  // True, clBtnFace, bsSingle, Form1.Menu
        Set,         // [fsBold, fsItalic]: Items holds Identifier values
        List,        // ( value value ... ): Items
        Collection,  // < item ... end ... >: Elements
        Binary,      // { hex }: Bytes
    };
    TKind Kind = Integer;
    int64_t Int = 0;
    double Real = 0;
    std::string Text;  // String and Identifier
    std::vector<TFormValue> Items;
    std::vector<std::vector<TFormProperty>> Elements;  // one property list per collection item
    std::vector<uint8_t> Bytes;
};

struct TFormProperty {
    std::string Name;  // as written, dotted parts included: "Font.Style"
    TFormValue Value;
    int Line = 0;  // line of the text where the property starts, from 1
};

struct TFormObject {
    enum TKeyword { Object, Inherited, Inline };
    TKeyword Keyword = Object;
    std::string Name;       // empty when the text gives none
    std::string ClassName;  // as written
    int Line = 0;
    std::vector<TFormProperty> Properties;
    std::vector<std::unique_ptr<TFormObject>> Children;

    // The last property of that name (names compared without regard to
    // letter case), nullptr when there is none.
    const TFormProperty* FindProperty(const std::string& name) const;
};

// The kind's name as the tools print it ("integer", "string", ...).
const char* FormValueKindName(TFormValue::TKind kind);
