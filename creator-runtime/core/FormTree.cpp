/*
 * Looks up properties in a form object and gives value kinds their printed names, without changing
 * the tree.
 */
#include "FormTree.h"

#include "IniText.h"

// Searches from the back, so a repeated property's later value wins. The pointer goes into
// Properties and is invalid once that vector reallocates.
const TFormProperty* TFormObject::FindProperty(const std::string& name) const {
    for (auto it = Properties.rbegin(); it != Properties.rend(); ++it)
        if (initext::SameText(it->Name, name)) return &*it;
    return nullptr;
}

const char* FormValueKindName(TFormValue::TKind kind) {
    switch (kind) {
        case TFormValue::Integer: return "integer";
        case TFormValue::Float: return "float";
        case TFormValue::String: return "string";
        case TFormValue::Identifier: return "identifier";
        case TFormValue::Set: return "set";
        case TFormValue::List: return "list";
        case TFormValue::Collection: return "collection";
        case TFormValue::Binary: return "binary";
    }
    return "";
}
