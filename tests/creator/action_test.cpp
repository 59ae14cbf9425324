#include "FormReader.h"
#include "uAction.h"
#include "uCommonUtil.h"
#include "uCreatorProject.h"

#include <gtest/gtest.h>

TEST(ActionList, ReadsFiveLinesPerAction) {
    TActionList list;
    list.LoadFromText(
        "3\r\nbtnWeb\r\n0\r\nhttp://example.org/\r\n \r\n \r\nbtnNext\r\n265\r\n \r\n \r\n \r\n"
        "BTNWEB\r\n6\r\n\r\n\r\n\r\nignored line\r\n");
    ASSERT_EQ(list.Items.size(), 3u);
    EXPECT_EQ(list.Items[0].ControlName, "btnWeb");
    EXPECT_EQ(list.Items[0].Action.Kind, akOpenUrl);
    EXPECT_EQ(list.Items[0].Action.Param1, "http://example.org/");
    EXPECT_EQ(list.Items[0].Action.Param2, " ");
    EXPECT_EQ(list.Items[1].Action.Kind, 9);  // 265: its low 8 bits
    // The first action of a name wins; names compare without letter case.
    ASSERT_NE(list.FindAction("btnweb"), nullptr);
    EXPECT_EQ(list.FindAction("btnweb")->Kind, akOpenUrl);
    EXPECT_EQ(list.FindAction("btnNEXT")->Kind, akSetWallpaper);
    EXPECT_EQ(list.FindAction("btnOther"), nullptr);

    // A lone CR or LF ends a line as well.
    list.LoadFromText("1\nlbl\r2\n\n\n\n");
    ASSERT_EQ(list.Items.size(), 1u);
    EXPECT_EQ(list.Items[0].Action.Kind, akNextPicture);

    for (const char* empty : {"", "0", "-4\r\nx\r\n"}) {
        list.LoadFromText(empty);
        EXPECT_TRUE(list.Items.empty()) << empty;
    }
}

TEST(ActionList, ErrorsKeepTheActionsReadBefore) {
    const struct {
        const char* Text;
        const char* Message;
        size_t Kept;
    } cases[] = {
        {"two\r\n", "'two' is not a valid integer value", 0},
        {"2\r\na\r\n1\r\np\r\n\r\n\r\nb\r\nkind\r\n\r\n\r\n\r\n", "'kind' is not a valid integer value", 1},
        {"2\r\na\r\n1\r\np\r\n\r\n\r\nb\r\n2\r\n", "List index out of bounds (8)", 1},
        {"1000000000\r\na\r\n1\r\n", "List index out of bounds (3)", 0},
    };
    for (const auto& c : cases) {
        TActionList list;
        list.Items.push_back({"old", {}});
        try {
            list.LoadFromText(c.Text);
            ADD_FAILURE() << c.Text;
        } catch (const EOrvaneError& e) {
            EXPECT_EQ(std::string(e.what()), c.Message);
        }
        EXPECT_EQ(list.Items.size(), c.Kept) << c.Text;
    }
}

TEST(Placeholders, FormTextsGetApostrophesDoubledActionParametersTheValuesAsTyped) {
    TOVCProject project;
    project.Setting.ProductName = "O'Hara's Beach";
    project.Setting.Publisher = "Shore & Sons";
    project.Setting.Website = "http://example.org/o'hara";

    std::string form = "Caption = '<ScreensaverName> by <CompanyName>'\r\nHint = '<screensavername>'";
    ReplacePlaceholders(form, project, TPlaceholderUse::FormText);
    // The "&" of a value is marked as filled in (it is no accelerator mark).
    EXPECT_EQ(form, std::string("Caption = 'O''Hara''s Beach by Shore ") + kFilledAmpersand +
                        " Sons'\r\nHint = '<screensavername>'\r\n");

    // The form reader turns the doubled apostrophe back into one.
    std::string text = "object W: TForm\r\n  Caption = '<ScreensaverName>'\r\nend";
    ReplacePlaceholders(text, project, TPlaceholderUse::FormText);
    EXPECT_EQ(ReadFormText(text)->FindProperty("caption")->Value.Text, "O'Hara's Beach");

    std::string param = "<Website>";
    ReplacePlaceholders(param, project, TPlaceholderUse::ActionParameter);
    EXPECT_EQ(param, "http://example.org/o'hara");
    std::string line = "About";
    ReplacePlaceholders(line, project, TPlaceholderUse::FormText);
    EXPECT_EQ(line, "About\r\n");
    std::string empty;
    ReplacePlaceholders(empty, project, TPlaceholderUse::FormText);
    EXPECT_EQ(empty, "");

    // Replaced in order; a value is not searched again for its own placeholder.
    project.Setting.ProductName = "<CompanyName> <ScreensaverName>";
    std::string chain = "<ScreensaverName>";
    ReplacePlaceholders(chain, project, TPlaceholderUse::ActionParameter);
    EXPECT_EQ(chain, "Shore & Sons <ScreensaverName>");
}
