// Looks into the creator's files from the command line.
//
//   creator_tool ovc-dump FILE             the three parts of a creator project as INI text
//   creator_tool ovc-resave IN OUT         loads a creator project and saves it again
//   creator_tool oui-dump FILE             the windows of a designed-window file: actions and
//                                          each window's object tree with typed values
//   creator_tool oui-prepare FILE WINDOW   a window's form text as the host reads it
//   creator_tool build FILE TARGET         builds the screensaver TARGET from a creator project
//                                          (with the creator's template); prints the warnings
//   creator_tool render-form FILE.oui WINDOW OUT.png
//                                          a window built as a screensaver shows it (controls
//                                          without bit 0 of their Tag hidden), drawn off screen
//                                          at its client size into a PNG picture
//   creator_tool slideshow FILE            plays a creator project full screen as its screensaver
//                                          does (per-user settings beside this tool, if any)
//   creator_tool slideshow-file FILE PICTURE
//                                          plays one picture or project with the project's
//                                          display settings
//
// A file that cannot be read ends the tool with exit code 1 and a message
// in plain words; wrong arguments with exit code 2.
#include "FileUtil.h"
#include "FormPicture.h"
#include "FormReader.h"
#include "IniText.h"
#include "ProcessStart.h"
#include "TextCodec.h"
#include "uCommonUtil.h"
#include "uCreatorProject.h"
#include "uOVForms.h"
#ifdef CREATOR_TOOL_BUILDS_SAVERS
#include "uBuildSaver.h"
#endif
#ifdef ORVANE_CREATOR_GUI
#include "AudioSystem.h"
#include "FOVScrSvr.h"
#include "MessageBoxes.h"
#include "OrvaneApplication.h"
#endif

#ifdef ORVANE_CREATOR_GUI
#include "ComponentFromText.h"
#include "PictureLimits.h"
#include "SafeFile.h"
#include "ScreenGraphics.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <cstdlib>
#endif

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

namespace {

using TArgs = std::vector<std::string>;

// A failure the tool reports as it stands.
struct TFailure {
    std::string Message;
};

// A string as the form format writes it: quoted, ' doubled, control
// characters as #nn codes.
std::string Quote(const std::string& s) {
    std::string out;
    bool open = false;
    for (const char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < ' ' || c == 127) {
            if (open) out += '\'';
            open = false;
            out += '#' + std::to_string(c);
            continue;
        }
        if (!open) out += '\'';
        open = true;
        out += ch;
        if (ch == '\'') out += '\'';
    }
    if (open) out += '\'';
    return out.empty() ? "''" : out;
}

std::string ValueText(const TFormProperty& p, const std::string& indent);

std::string ValueText(const TFormValue& v, const std::string& name, const std::string& indent) {
    std::string s = FormValueKindName(v.Kind);
    switch (v.Kind) {
        case TFormValue::Integer: return s + " " + std::to_string(v.Int);
        case TFormValue::Float: {
            char buf[64];
            std::snprintf(buf, sizeof buf, "%.17g", v.Real);
            return s + " " + buf;
        }
        case TFormValue::String: return s + " " + Quote(v.Text);
        case TFormValue::Identifier: return s + " " + v.Text;
        case TFormValue::Set:
            s += " [";
            for (size_t i = 0; i < v.Items.size(); ++i)
                s += (i ? ", " : "") +
                     (v.Items[i].Kind == TFormValue::Integer ? std::to_string(v.Items[i].Int) : v.Items[i].Text);
            return s + "]";
        case TFormValue::List:
            s += " (" + std::to_string(v.Items.size()) + " items)";
            for (const TFormValue& item : v.Items) s += "\n" + indent + "  " + ValueText(item, "", indent + "  ");
            return s;
        case TFormValue::Collection:
            s += " (" + std::to_string(v.Elements.size()) + " items)";
            for (size_t i = 0; i < v.Elements.size(); ++i) {
                s += "\n" + indent + "  item " + std::to_string(i);
                for (const TFormProperty& p : v.Elements[i])
                    s += "\n" + indent + "    " + ValueText(p, indent + "    ");
            }
            return s;
        case TFormValue::Binary: {
            s += " " + std::to_string(v.Bytes.size()) + " bytes";
            // Picture data: say what the picture reader makes of it.
            if (name.size() > 5 && initext::SameText(name.substr(name.size() - 5), ".Data")) {
                try {
                    TBitmap32 picture;
                    LoadFormPicture(v.Bytes, picture);
                    s += ", picture " + std::to_string(picture.Width()) + " x " + std::to_string(picture.Height());
                } catch (const std::exception& e) {
                    s += ", no picture: " + std::string(e.what());
                }
            }
            return s;
        }
    }
    return s;
}

std::string ValueText(const TFormProperty& p, const std::string& indent) {
    return p.Name + " = " + ValueText(p.Value, p.Name, indent);
}

void PrintObject(const TFormObject& obj, const std::string& indent) {
    static const char* const keywords[] = {"object", "inherited", "inline"};
    std::printf("%s%s %s%s%s\n", indent.c_str(), keywords[obj.Keyword], obj.Name.c_str(), obj.Name.empty() ? "" : ": ",
                obj.ClassName.c_str());
    for (const TFormProperty& p : obj.Properties)
        std::printf("%s  %s\n", indent.c_str(), ValueText(p, indent + "  ").c_str());
    for (const auto& child : obj.Children) PrintObject(*child, indent + "  ");
    std::printf("%send\n", indent.c_str());
}

// A whole creator project; anything else is refused, as the creator
// refuses it, before anything is written.
TOVCProject LoadProject(const std::string& path) {
    if (!FileExists(path)) throw TFailure{"The file \"" + path + "\" does not exist."};
    int64_t offset = 0;
    int32_t count = 0;
    if (!FindContainerMarker(path, offset, count))
        throw TFailure{"The file \"" + path + "\" is no creator project: it holds no file container."};
    TOVCProject project;
    if (!project.LoadFromFile(path))
        throw TFailure{"The file \"" + path +
                       "\" cannot be opened: it is not a creator project, or it is damaged or unreadable."};
    return project;
}

// Text as it stands, NUL bytes included.
void PrintText(const std::string& text) { std::fwrite(text.data(), 1, text.size(), stdout); }

TOVForms LoadForms(const std::string& path) {
    TOVForms forms;
    try {
        forms.LoadFromFile(path);
    } catch (const std::exception& e) {
        throw TFailure{"The designed-window file \"" + path + "\" cannot be read: " + e.what()};
    }
    return forms;
}

int OvcDump(const TArgs& args) {
    const TOVCProject project = LoadProject(args[0]);
    PrintText("; file list\n" + project.FileList.GetText() + "; settings\n" + project.Setting.GetText() +
              "; user interface\n" + project.UISetting.GetText());
    return 0;
}

int OvcResave(const TArgs& args) {
    const TOVCProject project = LoadProject(args[0]);
    try {
        project.SaveToFile(args[1]);
    } catch (const std::exception& e) {
        throw TFailure{"The project could not be saved as \"" + args[1] + "\": " + e.what()};
    }
    return 0;
}

int OuiDump(const TArgs& args) {
    TOVForms forms = LoadForms(args[0]);
    std::printf("windows: %zu\n", forms.Count());
    std::string failures;
    for (size_t i = 0; i < forms.Count(); ++i) {
        TOVForm& form = *forms.Forms[i];
        std::printf("window %zu: %s\n", i + 1, Quote(form.Name).c_str());
        std::printf("  form text: %zu lines\n", form.Lines.size());
        std::printf("  actions: %zu\n", form.Actions.Items.size());
        for (const auto& item : form.Actions.Items) {
            const TAction& a = item.Action;
            std::printf("    %s: kind %d (%s), %s, %s, %s\n", Quote(item.ControlName).c_str(), a.Kind,
                        ActionKindName(a.Kind), Quote(a.Param1).c_str(), Quote(a.Param2).c_str(),
                        Quote(a.Param3).c_str());
        }
        try {
            const std::unique_ptr<TFormObject> tree = FormTreeFromText(PrepareFormText(form));
            PrintObject(*tree, "  ");
        } catch (const EFormReadError& e) {
            std::printf("  form text not read: %s\n", e.what());
            failures += "The window \"" + ShownText(form.Name) + "\" cannot be read: " + e.what() + "\n";
        }
    }
    if (!failures.empty()) throw TFailure{failures.substr(0, failures.size() - 1)};
    return 0;
}

int OuiPrepare(const TArgs& args) {
    TOVForms forms = LoadForms(args[0]);
    const std::string name = initext::Trim(args[1]);
    try {
        std::fputs(PrepareFormText(forms.FindForm(name)).c_str(), stdout);
    } catch (const EListError&) {
        throw TFailure{"The file \"" + args[0] + "\" holds no window named \"" + ShownText(name) + "\"."};
    }
    return 0;
}

#ifdef CREATOR_TOOL_BUILDS_SAVERS
int Build(const TArgs& args) {
    const TOVCProject project = LoadProject(args[0]);
    const std::string name = ExtractFileName(args[1]);
    TSaverBuildReport report;
    try {
        report = BuildSaverFile({}, args[1], project.Setting.BuildIcon, project);
    } catch (const std::exception& e) {
        throw TFailure{"Build " + name + " failed.\n" + e.what()};
    }
    // The screensaver is built whatever became of the warnings file.
    for (const std::string& line : report.Warnings) std::printf("%s\n", line.c_str());
    std::printf("File %s succesfully created with %zu warnings.\n", name.c_str(), report.Warnings.size());
    if (!report.WarningsError.empty())
        std::fprintf(stderr, "The warnings could not be written down: %s\n", report.WarningsError.c_str());
    return 0;
}
#endif

#ifdef ORVANE_CREATOR_GUI
// The application object of the drawing commands, made on first use. The
// pictures are drawn off screen unless the caller chose a platform.
void EnsureApplication() {
    if (QApplication::instance()) return;
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "creator_tool";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);  // lives until the tool ends
    InstallSystemColors();
}

int RenderForm(const TArgs& args) {
    TOVForms forms = LoadForms(args[0]);
    const std::string name = initext::Trim(args[1]);
    std::string text;
    try {
        text = PrepareFormText(forms.FindForm(name));
    } catch (const EListError&) {
        throw TFailure{"The file \"" + args[0] + "\" holds no window named \"" + ShownText(name) + "\"."};
    }
    EnsureApplication();
    std::unique_ptr<TfmOVCOnfigWindow> window;
    try {
        window = ComponentFromText(text);
    } catch (const std::exception& e) {
        throw TFailure{"The window \"" + ShownText(name) + "\" cannot be built: " + e.what()};
    }
    const QSize client = window->DesignedClientSize;
    if (client.isEmpty() || !PictureSizeAllowed(client.width(), client.height()))
        throw TFailure{"The window \"" + ShownText(name) + "\" is " + std::to_string(client.width()) + " x " +
                       std::to_string(client.height()) + " pixels: too large or too small to draw."};
    window->ApplyFrameOptions(true);
    window->ApplyTagVisibility();
    window->setAttribute(Qt::WA_DontShowOnScreen);
    window->show();
    const QImage picture = window->grab().toImage();
    window->hide();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (picture.isNull() || !picture.save(&buffer, "PNG")) throw TFailure{"The window could not be drawn."};
    try {
        TSafeFileWriter out(args[2]);
        out.Write(png.constData(), size_t(png.size()));
        out.Commit();
    } catch (const std::exception& e) {
        throw TFailure{"The picture could not be saved as \"" + args[2] + "\": " + e.what()};
    }
    return 0;
}
#endif

#ifdef ORVANE_CREATOR_GUI
// The slideshow runs inside an application with sound; a request to end
// from the session closes it the normal way.
template <class TRun>
int ShowSlides(TRun run) {
    static int argc = 1;
    static char name[] = "creator_tool";
    static char* argv[] = {name, nullptr};
    TAudioSystem audio;
    TOrvaneApplication app(argc, argv);
    InstallEngineMessageHook();
    TSlideShowOptions options;
    options.CloseOnTermination = true;
    run(options);
    return 0;
}

int SlideShow(const TArgs& args) {
    TOVCProject project = LoadProject(args[0]);
    return ShowSlides([&](const TSlideShowOptions& options) { RunSlideShow(project, options); });
}

int SlideShowFile(const TArgs& args) {
    const TOVCProject project = LoadProject(args[0]);
    if (!FileExists(args[1])) throw TFailure{"The file \"" + args[1] + "\" does not exist."};
    return ShowSlides([&](const TSlideShowOptions& options) { RunSlideShowOnFile(project, args[1], options); });
}
#endif

struct TCommand {
    const char* Name;
    const char* Arguments;
    size_t ArgumentCount;
    int (*Run)(const TArgs& args);
};

const TCommand kCommands[] = {
    {"ovc-dump", "FILE", 1, OvcDump},
    {"ovc-resave", "IN OUT", 2, OvcResave},
    {"oui-dump", "FILE", 1, OuiDump},
    {"oui-prepare", "FILE WINDOW", 2, OuiPrepare},
#ifdef CREATOR_TOOL_BUILDS_SAVERS
    {"build", "FILE TARGET", 2, Build},
#endif
#ifdef ORVANE_CREATOR_GUI
    {"render-form", "FILE.oui WINDOW OUT.png", 3, RenderForm},
    {"slideshow", "FILE", 1, SlideShow},
    {"slideshow-file", "FILE PICTURE", 2, SlideShowFile},
#endif
};

int Usage() {
    std::fprintf(stderr, "usage:\n");
    for (const TCommand& c : kCommands) std::fprintf(stderr, "  creator_tool %s %s\n", c.Name, c.Arguments);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    PrepareProcess();
    if (argc < 2) return Usage();
    const std::string name = argv[1];
    const TArgs args(argv + 2, argv + argc);
    for (const TCommand& c : kCommands) {
        if (name != c.Name) continue;
        if (args.size() != c.ArgumentCount) return Usage();
        try {
            return c.Run(args);
        } catch (const TFailure& f) {
            std::fprintf(stderr, "%s\n", f.Message.c_str());
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
        }
        return 1;
    }
    return Usage();
}
