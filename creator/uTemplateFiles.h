// The creator's templates: creator project files with the extension ".ovt"
// (any letter case) in the folder "Templates" beside the creator, each
// named after its file.
#pragma once

#include <string>
#include <vector>

struct TTemplateFile {
    std::string Name;  // the file name without its ".ovt"
    std::string Path;  // the file itself
};

// creatorDir + "Templates/".
std::string TemplatesDir(const std::string& creatorDir);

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

// The template named name, spelt exactly so or else without regard to
// letter case (any alphabet), leaving out except; nullptr when none is.
const TTemplateFile* FindTemplate(const std::vector<TTemplateFile>& templates, const std::string& name,
                                  const TTemplateFile* except = nullptr);

// The file a template of this name is written to: templatesDir + name + ".ovt".
std::string TemplateFilePath(const std::string& templatesDir, const std::string& name);
