/*
 * Checks how a designed-window file is read into windows with their actions, and how a window's
 * form text is made ready for use. Most tests build the file text in memory with OuiText and load
 * it into a TOVForms; the last one loads the project's own file and follows it through
 * PrepareFormText and FormTreeFromText to match actions with controls. Failed loads are checked
 * twice over, by the exact message and by the number of windows left behind.
 */
#include "FormReader.h"
#include "IniText.h"
#include "TestSupport.h"
#include "uCommonUtil.h"
#include "uOVForms.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// A designed-window file of the windows given: form lines, action lines,
// further lines.
struct TWindowText {
    // Line counts are left out here because OuiText writes them. The first line of Actions is
    // something else, the number of actions, and each action then takes five lines: control name,
    // kind and three parameters.
    std::vector<std::string> Form, Actions, Further;
};
std::string OuiText(const std::vector<TWindowText>& windows) {
    std::string s = std::to_string(windows.size()) + "\r\n";
    for (const auto& w : windows)
        for (const auto* part : {&w.Form, &w.Actions, &w.Further}) {
            // The count goes before the lines, so an empty part still yields a "0" line. An
            // Actions part of {"0"} becomes "1", "0": one line, saying no actions.
            s += std::to_string(part->size()) + "\r\n";
            for (const auto& l : *part) s += l + "\r\n";
        }
    return s;
}

// The list indexes expected in the bad-file cases depend on this form having three lines.
const std::vector<std::string> kSmallForm = {"object Main: TForm", "  Caption = 'Main'", "end"};

}  // namespace

TEST(OVForms, LoadsWindowsSkipsFurtherLinesAndKeepsBlankParameters) {
    TOVForms forms;
    // The further lines "4" and "5" look like counts; a reader that did not skip by the part's
    // line count would take them for the next window's.
    forms.LoadFromText(OuiText({
        {kSmallForm, {"1", "lblNext", "2", "", "", ""}, {"skip 1", "skip 2", "4", "5"}},
        {{"object MainWindow: TForm", "end"}, {"1", "btnWeb", "0", "http://x/", "", ""}, {}},
    }));
    ASSERT_EQ(forms.Count(), 2u);
    EXPECT_EQ(forms.Forms[0]->Name, "Main");
    EXPECT_EQ(forms.Forms[0]->Lines, kSmallForm);
    ASSERT_EQ(forms.Forms[0]->Actions.Items.size(), 1u);
    // An empty parameter line is kept as a single blank, not as an empty string.
    EXPECT_EQ(forms.Forms[0]->Actions.Items[0].Action.Param3, " ");
    EXPECT_EQ(forms.Forms[1]->Actions.Items[0].Action.Param1, "http://x/");

    // Comparing addresses shows that the search ignores case and returns the stored window itself,
    // not a copy.
    EXPECT_EQ(&forms.FindForm("mainwindow"), forms.Forms[1].get());
    try {
        forms.FindForm("About");
        ADD_FAILURE();
    } catch (const EListError& e) {
        EXPECT_STREQ(e.what(), "List index out of bounds (-1)");
    }

    // Loading replaces the windows held before, so none of the two remain.
    forms.LoadFromText("0\r\n");
    EXPECT_EQ(forms.Count(), 0u);
}

TEST(OVForms, BadFilesRaiseAndKeepTheWindowsCompletedBefore) {
    // This text has eight lines, indexes 0 to 7. Changing its leading "1" to "2" promises a second
    // window, whose first count is looked for at index 8.
    const std::string one = OuiText({{kSmallForm, {"0"}, {}}});
    const struct {
        std::string Text;
        const char* Message;
        // Number of windows left after the error: a window counts only once all three of its parts
        // have been read.
        size_t Kept;
    } cases[] = {
        {"x\r\n", "'x' is not a valid integer value", 0},
        {"2" + one.substr(1) + "three\r\n", "'three' is not a valid integer value", 1},
        {"2" + one.substr(1), "List index out of bounds (8)", 1},
        {"1\r\n5\r\nobject A: TForm\r\nend\r\n", "List index out of bounds (4)", 0},
        {"1\r\n-3\r\n", "Line 2: a number of lines cannot be negative (-3)", 0},
        {"1\r\n1\r\nobject A: TForm\r\n1\r\nbad\r\n0\r\n", "'bad' is not a valid integer value", 0},
    };
    for (const auto& c : cases) {
        TOVForms forms;
        try {
            forms.LoadFromText(c.Text);
            ADD_FAILURE() << c.Text;
        } catch (const EOrvaneError& e) {
            EXPECT_EQ(std::string(e.what()), c.Message);
        }
        EXPECT_EQ(forms.Count(), c.Kept) << c.Message;
    }

    TTempDir dir;
    TOVForms forms;
    // Windows are loaded first so that the zero count below shows that a file that cannot be
    // opened still empties the list.
    forms.LoadFromText(one);
    const std::string missing = dir / "missing.oui";
    try {
        forms.LoadFromFile(missing);
        ADD_FAILURE();
    } catch (const EInOutError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot open file \"" + missing + "\". No such file or directory");
    }
    EXPECT_EQ(forms.Count(), 0u);
}

TEST(OVForms, SetTextTakesTheNameAsItStands) {
    const struct {
        const char* FirstLine;
        const char* Name;
    } cases[] = {
        {"object MainWindow: TfmMain", "MainWindow"},
        {"object My Window : TForm", "My Window "},
        {"object NoColon", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        TOVForm f;
        // The name is what stands between "object " and the colon, including a blank before the
        // colon; without a colon it is empty.
        f.SetText(std::string(c.FirstLine) + "\r\nend");
        EXPECT_EQ(f.Name, c.Name) << c.FirstLine;
    }
}

TEST(OVForms, PrepareFormTextRemovesEventsFrameOptionsAndTheWindowsVisibility) {
    TOVForm form;
    // Frame options match in any case and go at every depth, while Visible goes only from the
    // window itself. Events are matched by a capital "On" not followed by a small letter, so "On"
    // and "On_Thing" go but "Only" and "onclick" stay.
    form.SetText(
        "object Main: TfmDesigned\r\n"
        "  Visible = False\r\n"
        "  BorderIcons = [biSystemMenu]\r\n"
        "  borderstyle = bsDialog\r\n"
        "  FormStyle = fsStayOnTop\r\n"
        "  OnCreate = FormCreate\r\n"
        "  On\r\n"
        "  On_Thing = X\r\n"
        "  Only = 1\r\n"
        "  onclick = kept\r\n"
        "  object Panel1: TPanel\r\n"
        "    Visible = True\r\n"
        "    BorderStyle = bsSingle\r\n"
        "    OnClick = Panel1Click\r\n"
        "    object Label1: TLabel\r\n"
        "      VISIBLE = True\r\n"
        "      OnMouseDown = X\r\n"
        "    end\r\n"
        "  end\r\n"
        "end");
    // A wrong name is planted to show that preparing the text sets it again from the first line.
    form.Name = "stale";
    EXPECT_EQ(PrepareFormText(form),
              "object Main: TfmOVConfigWindow\r\n"
              "  Only = 1\r\n"
              "  onclick = kept\r\n"
              "  object Panel1: TPanel\r\n"
              "    Visible = True\r\n"
              "    object Label1: TLabel\r\n"
              "      VISIBLE = True\r\n"
              "    end\r\n"
              "  end\r\n"
              "end\r\n");
    EXPECT_EQ(form.Name, "Main");
}

// The project's own designed windows: every class a designed window may
// use, actions that name controls of their window, a second window opened
// by an action.
TEST(OVForms, CoolBlueUsesEveryClassAndItsActionsFindTheirControls) {
    TOVForms forms;
    forms.LoadFromFile(SourceDir() + "/creator-runtime/GUI/CoolBlue.oui");
    ASSERT_EQ(forms.Count(), 2u);
    std::set<std::string> classes;
    for (const auto& form : forms.Forms) {
        // The window's class is read from the original lines, since PrepareFormText puts
        // TfmOVConfigWindow in its place; the 2 skips the colon and the blank.
        const std::string rootClass = form->Lines.at(0).substr(form->Lines[0].find(':') + 2);
        classes.insert(rootClass);
        const auto tree = FormTreeFromText(PrepareFormText(*form));
        std::set<std::string> names;
        // The walk holds plain pointers into the tree, which must outlive it.
        std::vector<const TFormObject*> todo = {tree.get()};
        while (!todo.empty()) {
            const TFormObject* o = todo.back();
            todo.pop_back();
            names.insert(o->Name);
            if (o != tree.get()) classes.insert(o->ClassName);
            for (const auto& c : o->Children) todo.push_back(c.get());
        }
        for (const auto& item : form->Actions.Items) {
            EXPECT_TRUE(names.count(item.ControlName)) << form->Name << ": " << item.ControlName;
            if (item.Action.Kind == akShowWindow) {
                EXPECT_NO_THROW(forms.FindForm(initext::Trim(item.Action.Param1)));
            }
        }
    }
    // Equal sets check both directions: no class outside the list is used, and no listed class
    // goes unused.
    const std::vector<std::string>& all = DesignedWindowClasses();
    EXPECT_EQ(classes, std::set<std::string>(all.begin(), all.end()));
    EXPECT_EQ(forms.FindForm("MainWindow").Actions.FindAction("btnAbout")->Kind, akShowWindow);
}
