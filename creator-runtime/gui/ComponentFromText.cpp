/*
 * Parses a form text into an object tree and has a one-use builder turn it into a window; the tree
 * ends here.
 */
#include "ComponentFromText.h"

#include "TFormBuilder.h"
#include "uOVForms.h"

std::unique_ptr<TfmOVCOnfigWindow> ComponentFromText(const std::string& text, QWidget* parent) {
    const std::unique_ptr<TFormObject> tree = FormTreeFromText(text);
    return ComponentFromTree(*tree, parent);
}

std::unique_ptr<TfmOVCOnfigWindow> ComponentFromTree(const TFormObject& root, QWidget* parent) {
    return TFormBuilder(parent).Build(root);
}
