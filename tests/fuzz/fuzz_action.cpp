// Action texts: the parser, the lookup and the placeholders.
#include "Errors.h"
#include "FuzzCommon.h"
#include "uAction.h"
#include "uCreatorProject.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzSetUp();
    const std::string text(reinterpret_cast<const char*>(data), size);
    TActionList list;
    try {
        list.LoadFromText(text);
    } catch (const EOrvaneError&) {
    }
    // Five lines per action: never more actions than the text has lines.
    if (list.Items.size() * 5 > size + 1) std::abort();
    TOVCProject project;
    project.Setting.ProductName = "O'Hara <Website>";
    project.Setting.Website = "http://example.org/";
    for (const auto& item : list.Items) {
        if (list.FindAction(item.ControlName) == nullptr) std::abort();
        std::string param = item.Action.Param1;
        ReplacePlaceholders(param, project, TPlaceholderUse::ActionParameter);
    }
    std::string form = text;
    ReplacePlaceholders(form, project, TPlaceholderUse::FormText);
    return 0;
}
