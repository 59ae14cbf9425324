// Designed-window files: the loader, the rewrite for the host and the form
// reader over every window; the whole input also read as one form text;
// pictures in binary values decoded.
#include "Errors.h"
#include "FormPicture.h"
#include "FormReader.h"
#include "FuzzCommon.h"
#include "uOVForms.h"

#include <cstdlib>

namespace {

void DecodePictures(const TFormObject& obj) {
    for (const TFormProperty& p : obj.Properties) {
        if (p.Value.Kind != TFormValue::Binary) continue;
        if (p.Value.Bytes.size() > kMaxFormBinaryBytes) std::abort();
        TBitmap32 picture;
        try {
            LoadFormPicture(p.Value.Bytes, picture);
        } catch (const EOrvaneError&) {
        }
    }
    for (const auto& child : obj.Children) DecodePictures(*child);
}

void ReadTree(const std::string& text) {
    try {
        DecodePictures(*FormTreeFromText(text));
    } catch (const EOrvaneError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzSetUp();
    const std::string text(reinterpret_cast<const char*>(data), size);
    TOVForms forms;
    try {
        forms.LoadFromText(text);
    } catch (const EOrvaneError&) {
    }
    for (const auto& form : forms.Forms) {
        ReadTree(PrepareFormText(*form));
        (void)forms.FindForm(form->Name);
    }
    ReadTree(text);
    return 0;
}
