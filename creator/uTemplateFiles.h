// The creator's templates: creator project files with the extension ".ovt"
// (any letter case) in a folder "Templates", each named after its file.
// Those that come with the creator lie beside it; the user's own are
// written to the user's folder for the creator.
#pragma once

#include <string>
#include <vector>

struct TTemplateFile {
    std::string Name;  // the file name without its ".ovt"
    std::string Path;  // the file itself
};

// creatorDir + "Templates/".
std::string TemplatesDir(const std::string& creatorDir);
// CreatorUserDir() + "Templates/": where templates are written.
std::string UserTemplatesDir();

// Creates the templates folder when it does not exist (EInOutError when it
// cannot).
void ForceTemplatesDir(const std::string& templatesDir);

// The templates in the folder, sorted by name without regard to letter
// case: every regular file (links followed) whose name ends in ".ovt" in
// any letter case and has something before it. A missing folder has none.
std::vector<TTemplateFile> ListTemplateFiles(const std::string& templatesDir);

// Why name cannot be a template's name, in plain words; empty when it can.
// Refused: an empty name, one starting with "." (so "." and ".." too), and
// one holding "/", "\" or a control character.
std::string TemplateNameProblem(const std::string& name);

// The templates of both folders, sorted as ListTemplateFiles sorts: the
// user's, and those beside the creator whose names the user's do not have
// (letter case aside), so that a template saved by the user stands in for
// one of the creator's of that name. One folder when both are the same.
std::vector<TTemplateFile> ListCreatorTemplates(const std::string& creatorDir);

// The template named name, spelt exactly so or else without regard to
// letter case (any alphabet), leaving out except; nullptr when none is.
const TTemplateFile* FindTemplate(const std::vector<TTemplateFile>& templates, const std::string& name,
                                  const TTemplateFile* except = nullptr);

// The file a template of this name is written to: templatesDir + name + ".ovt".
std::string TemplateFilePath(const std::string& templatesDir, const std::string& name);
