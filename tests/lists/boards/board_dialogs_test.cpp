// The two group editors and the two board list dialogs, offscreen: what they list, what their
// buttons change, what they save, and what a person sees.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <fstream>

#include "lists/boards/BoardsTestSupport.h"
#include "platform/Paths.h"
#include "quote/lists/boards/BoardListDialogs.h"
#include "quote/lists/boards/GroupEditor.h"

namespace {

using namespace velmora;
using boardstest::CodeOf;

// Saves a picture of a dialog when the pictures script asks for them.
void SavePicture(QWidget& widget, const char* name) {
    // Without the variable this does nothing. The result of save is dropped, so a folder that
    // cannot be written does not fail a test.
    const QString folder = qEnvironmentVariable("VELMORA_PICTURES_DIR");
    if (!folder.isEmpty()) widget.grab().save(folder + QStringLiteral("/") + QString::fromLatin1(name));
}

// Callbacks stand in for the editor's message boxes and prompts, so no test waits for a person:
// messages go to told_, prompt captions to asked_, and the replies come from answers_.
class GroupEditorTest : public boardstest::BoardsTest {
protected:
    std::unique_ptr<TfrmGroupEditor> Editor(TGroupKind kind) {
        // The callbacks capture this, so an editor must not outlive its fixture. The file name
        // follows the kind, which lets a test write the file first and then open the editor on it.
        TGroupEditorLinks links{
            .codeTable = codeTable_,
            .file = GroupFolder() / (kind == TGroupKind::CustomBoards ? "CustomBoard.dat" : "ZXG.dat"),
            .inform = [this](const QString& text) { told_.push_back(text.toStdString()); },
            .confirm = [](const QString&) { return true; },
            .input = [this](const QString& caption, const QString&, const QString&) -> std::optional<QString> {
                // The caption is recorded before the answers are looked at, so a prompt that gets
                // no answer is counted too.
                asked_.push_back(caption.toStdString());
                // With no answer left the prompt returns no value, which differs from an empty
                // text: an empty text is an answer the editor has to judge.
                if (answers_.empty()) return std::nullopt;
                // Answers are used up from the front, one per prompt, so a test lists them in the
                // order of its calls.
                QString answer = answers_.front();
                answers_.erase(answers_.begin());
                return answer;
            },
            .saved = [this] { ++saved_; }};
        return std::make_unique<TfrmGroupEditor>(kind, std::move(links));
    }
    // These are the shown names, not codes; a member that the code table does not know appears as
    // an empty string.
    static std::vector<QString> Members(TfrmGroupEditor& editor) {
        std::vector<QString> names;
        for (int i = 0; i < editor.MemberList().count(); ++i) names.push_back(editor.MemberList().item(i)->text());
        return names;
    }
    // Reads column 0 of the model row by row, so the result shows both the current search filter
    // and the order of the list.
    static std::vector<std::string> Codes(TfrmGroupEditor& editor) {
        std::vector<std::string> codes;
        for (int row = 0; row < editor.AllModel().rowCount(); ++row)
            codes.push_back(editor.AllModel().index(row, 0).data().toString().toStdString());
        return codes;
    }

    std::vector<std::string> told_, asked_;
    std::vector<QString> answers_;
    int saved_ = 0;
};

TEST_F(GroupEditorTest, TheBoardEditorMakesABoardOfChosenSecuritiesAndSavesIt) {
    auto editor = Editor(TGroupKind::CustomBoards);
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("板块管理"));
    EXPECT_EQ(editor->size(), TfrmGroupEditor::kBoardEditorSize);
    EXPECT_EQ(editor->GroupList().count(), 0);
    // At first the stock-like classes (2-6) in code-table order; a search finds every class.
    EXPECT_EQ(Codes(*editor), (std::vector<std::string>{"000002", "200002", "510050", "600000", "600001", "600004"}));
    // The text may stand anywhere in the code: 0001 is found at the end of 000001 and of 600001.
    // The first is an index, kind 1, which the opening list leaves out.
    editor->Search().setText(QStringLiteral("0001"));
    EXPECT_EQ(Codes(*editor), (std::vector<std::string>{"000001", "600001"}));
    // Emptying the search does not bring back the opening list of six: all nine rows are listed
    // now. The index 399001 can be selected below because of this.
    editor->Search().setText(QString());
    EXPECT_EQ(Codes(*editor).size(), std::size(boardstest::kSecurities));

    // Each NewGroup call takes one answer. The blank one is refused with a message and makes no
    // board; the other loses its outer blanks and becomes the board.
    answers_ = {QStringLiteral("  "), QStringLiteral(" 我的银行 ")};
    editor->NewGroup();
    editor->NewGroup();
    EXPECT_EQ(asked_, (std::vector<std::string>{"新增板块名称", "新增板块名称"}));
    EXPECT_EQ(told_, (std::vector<std::string>{"板块名称不能为空"}));
    ASSERT_EQ(editor->GroupList().count(), 1);
    // The label names the new board, so it became the current one without a click, and the members
    // added next go into it.
    EXPECT_EQ(editor->MemberLabel().text(), QStringLiteral("我的银行 所含股票"));

    // Members keep the order of this selection, 600000 first, although the list itself shows
    // 000002 and 399001 before it.
    editor->SelectInAllList({CodeOf("600000"), CodeOf("000002"), CodeOf("399001")});
    editor->AddSelected();
    editor->SelectInAllList({CodeOf("600000")});
    editor->AddSelected();  // already a member: nothing more
    EXPECT_EQ(Members(*editor), (std::vector<QString>{QStringLiteral("东泰银行"), QStringLiteral("万科A"),
                                                      QStringLiteral("深证成指")}));
    // Removed and added again in one showing: the code once, at the end.
    editor->MemberList().item(0)->setSelected(true);
    // Removing the first member leaves 000002 and 399001; adding 600000 again puts it third, which
    // is the key order expected in the file.
    editor->RemoveSelected();
    editor->SelectInAllList({CodeOf("600000")});
    editor->AddSelected();
    editor->show();
    SavePicture(*editor, "board-editor.png");
    // Grabbing paints the whole dialog, so the painting code runs even when no picture is saved.
    const QImage picture = editor->grab().toImage();
    editor->hide();
    EXPECT_FALSE(picture.isNull());

    editor->Confirm();
    EXPECT_EQ(saved_, 1);
    // The result is read back from disk, so the check covers the written file and not just the
    // state of the editor.
    const TCustomStockData data = Load(GroupFolder() / "CustomBoard.dat");
    ASSERT_EQ(data.groups.size(), 1u);
    EXPECT_EQ(data.groups[0].name, platform::Utf8ToGb("我的银行"));
    EXPECT_EQ(data.groups[0].keys, (std::vector<std::int64_t>{CodeOf("000002"), CodeOf("399001"), CodeOf("600000")}));
}

TEST_F(GroupEditorTest, TheBoardEditorShowsStoredBoardsAndNeverWritesOverAnUnreadableFile) {
    const std::filesystem::path file = GroupFolder() / "CustomBoard.dat";
    const std::int64_t unknown = boardstest::Code(0x600999, 1, 2);
    // The editor reads its file when it is made, so the boards must be saved before that. The
    // second board is empty, to show that changing the row also clears the member list.
    ASSERT_TRUE(TCustomStockFile::SaveToFile(file, Groups({{platform::Utf8ToGb("甲"), 0, {CodeOf("600001"), unknown}},
                                                           {platform::Utf8ToGb("乙"), 0, {}}})));
    auto editor = Editor(TGroupKind::CustomBoards);
    ASSERT_EQ(editor->GroupList().count(), 2);
    EXPECT_EQ(Members(*editor), (std::vector<QString>{QStringLiteral("邯郸钢铁"), QString()}));  // unknown: no name
    editor->GroupList().setCurrentRow(1);
    EXPECT_TRUE(Members(*editor).empty());
    // The current row is the second board, so that one goes and the first stays; the rename then
    // works on the remaining row.
    editor->DeleteGroup();
    EXPECT_EQ(editor->GroupList().count(), 1);
    answers_ = {QStringLiteral("丙")};
    editor->RenameGroup();
    EXPECT_EQ(editor->GroupList().item(0)->text(), QStringLiteral("丙"));

    { std::ofstream(file, std::ios::binary | std::ios::trunc) << "garbage"; }
    // The first editor was not confirmed, so its changes stayed in memory. This second editor
    // meets the damaged file when it opens.
    auto damaged = Editor(TGroupKind::CustomBoards);
    EXPECT_EQ(damaged->GroupList().count(), 0);
    answers_ = {QStringLiteral("新")};
    // A board can still be made in memory after the failed load; the refusal comes with Confirm,
    // which reports it and does not call saved.
    damaged->NewGroup();
    damaged->Confirm();
    EXPECT_EQ(saved_, 0);
    // Calling back() on an empty vector is undefined, so the test stops here if no message came.
    ASSERT_FALSE(told_.empty());
    EXPECT_EQ(told_.back(), "文件无法读取，没有保存，原文件保持不变：CustomBoard.dat");
    std::string bytes;
    ASSERT_TRUE(platform::ReadWholeFile(file, bytes));
    EXPECT_EQ(bytes, "garbage");
}

TEST_F(GroupEditorTest, TheOwnStockEditorAddsWithEnterAndSavesOneGroup) {
    auto editor = Editor(TGroupKind::OwnStocks);
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("自选股管理"));
    EXPECT_EQ(editor->size(), TfrmGroupEditor::kOwnStockEditorSize);
    // The editor is not shown yet, so isVisible would be false for every child. isVisibleTo asks
    // whether the list would appear together with the editor.
    EXPECT_FALSE(editor->GroupList().isVisibleTo(editor.get()));
    editor->show();
    // A widget has the focus only in the active window, and hasFocus is checked below.
    QApplication::setActiveWindow(editor.get());
    // Classes 2-6 only, also while searching: not the index 000001.
    QTest::keyClicks(&editor->Search(), QStringLiteral("0000"));
    // The code 510050 is missing because it does not contain 0000; 000001 contains it but is of
    // kind 1.
    EXPECT_EQ(Codes(*editor), (std::vector<std::string>{"000002", "200002", "600000", "600001", "600004"}));
    // Return in the search field moves the focus to the list, and Return there adds the selection,
    // so a security can be added without the mouse.
    QTest::keyClick(&editor->Search(), Qt::Key_Return);
    EXPECT_TRUE(editor->AllList().hasFocus());
    editor->SelectInAllList({CodeOf("600000")});
    QTest::keyClick(&editor->AllList(), Qt::Key_Return);
    EXPECT_EQ(Members(*editor), (std::vector<QString>{QStringLiteral("东泰银行")}));
    EXPECT_TRUE(editor->Search().text().isEmpty());  // emptied after adding, every security listed
    EXPECT_EQ(Codes(*editor).size(), 6u);
    SavePicture(*editor, "own-stock-editor.png");
    editor->hide();

    editor->Confirm();
    EXPECT_EQ(saved_, 1);
    // No file existed and NewGroup was not called, so the group and its name come from the editor
    // itself.
    const TCustomStockData data = Load(GroupFolder() / "ZXG.dat");
    ASSERT_EQ(data.groups.size(), 1u);
    EXPECT_EQ(data.groups[0].name, platform::Utf8ToGb("自选股"));
    EXPECT_EQ(data.groups[0].keys, (std::vector<std::int64_t>{CodeOf("600000")}));
}

// --- Board lists ----------------------------------------------------------------------------------

platform::Bytes I32(std::int32_t v) {
    // The shifts write the low byte first whatever the byte order of the machine: 1000002 is
    // 0x000F4242 and becomes 42 42 0F 00. The unsigned type keeps the shifts well defined for
    // negative values.
    const auto u = static_cast<std::uint32_t>(v);
    return {std::uint8_t(u), std::uint8_t(u >> 8), std::uint8_t(u >> 16), std::uint8_t(u >> 24)};
}
void Append(platform::Bytes& to, const platform::Bytes& more) { to.insert(to.end(), more.begin(), more.end()); }

// A 64-byte catalogue entry: id, name (length byte, 51 bytes), parent, level, kind, 2 unused.
platform::Bytes Catalog(std::int32_t id, const std::string& utf8, std::int32_t parent, std::uint8_t level) {
    // The name is converted before it is measured, because the length byte counts GB bytes: 银行
    // takes 4 of them, but 6 in UTF-8.
    const std::string name = platform::Utf8ToGb(utf8);
    platform::Bytes b = I32(id);
    // One length byte and 51 name bytes, zero-filled behind the name. A name must fit into the 51
    // bytes, as the copy below does not check it. With id, parent and the last four bytes the
    // entry is 4 + 52 + 4 + 4 = 64 bytes.
    platform::Bytes field(52, 0);
    field[0] = static_cast<std::uint8_t>(name.size());
    std::copy(name.begin(), name.end(), field.begin() + 1);
    Append(b, field);
    Append(b, I32(parent));
    Append(b, {level, 1, 0, 0});
    return b;
}
// A member entry: security number, kind 1, uint16 count, catalogue ids.
platform::Bytes Member(std::int32_t number, std::vector<std::int32_t> ids) {
    platform::Bytes b = I32(number);
    // The high byte of the count is fixed at 0, so an entry can hold at most 255 ids. Two ids give
    // 4 + 3 + 8 = 15 bytes.
    Append(b, {1, static_cast<std::uint8_t>(ids.size()), 0});
    for (std::int32_t id : ids) Append(b, I32(id));
    return b;
}

class BoardListTest : public boardstest::BoardsTest {
protected:
    void SetUp() override {
        // The base part comes first: it sets root_, where the two files go, and loads the code
        // table handed to boards_.
        BoardsTest::SetUp();
        platform::Bytes catas;
        for (const auto& entry : {Catalog(10, "行业", 0, 1), Catalog(11, "银行", 10, 2), Catalog(12, "钢铁", 10, 2),
                                  Catalog(13, "特钢", 12, 3), Catalog(20, "概念", 0, 1), Catalog(21, "所有概念板块", 20, 2)})
            Append(catas, entry);
        // Number 1000002 stands for the Shenzhen code 000002. 600999 is not in the code table, and
        // 600001 is in 特钢 and also in its parent 钢铁; the tests below rest on both cases.
        platform::Bytes stocks;
        for (const auto& entry : {Member(600000, {11}), Member(600001, {13, 12}), Member(600999, {11}),
                                  Member(1000002, {11, 21})})
            Append(stocks, entry);
        ASSERT_TRUE(common::PackStreamToFile(platform::MemoryStream(catas), root_ / "catas.dat", common::PackLevel::Default));
        ASSERT_TRUE(common::PackStreamToFile(platform::MemoryStream(stocks), root_ / "stocks.dat", common::PackLevel::Default));
        boards_.SetTickerbook(codeTable_);
        boards_.LoadFromFolder(root_);
    }
    // The links point into the fixture, so each dialog is a local of its test and ends before
    // boards_ does.
    TBoardListLinks Links() {
        return {.boards = &boards_,
                .known = [this](std::int64_t code) { return codeTable_->IndexOf(code) >= 0; },
                .groupFolder = GroupFolder(),
                .inform = [this](const QString& text) { told_.push_back(text.toStdString()); },
                .boardsChanged = [this] { ++changed_; }};
    }
    // Searches all levels for the exact text and takes the first hit; a missing name gives
    // nullptr.
    static QTreeWidgetItem* Find(QTreeWidget& tree, const QString& text) {
        const auto found = tree.findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.front();
    }

    TF10ModulAndStock boards_;
    std::vector<std::string> told_;
    int changed_ = 0;
};

TEST_F(BoardListTest, TheCatalogueTreePicksAndConvertsBoards) {
    TStockModulFrm dialog(Links());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("行业板块"));
    QTreeWidget& tree = dialog.Tree();
    ASSERT_EQ(tree.topLevelItemCount(), 2);
    // 钢铁 is the second child of 行业, and 特钢 hangs one level below it.
    EXPECT_EQ(tree.topLevelItem(0)->child(1)->child(0)->text(0), QStringLiteral("特钢"));

    // The top level and "所有概念板块" are refused, the dialog stays.
    tree.setCurrentItem(Find(tree, QStringLiteral("行业")));
    dialog.PickSelected();
    tree.setCurrentItem(Find(tree, QStringLiteral("所有概念板块")));
    dialog.PickSelected();
    dialog.ConvertSelected();
    // Three calls give three messages: picking and converting the same board are refused in
    // different words.
    EXPECT_EQ(told_, (std::vector<std::string>{"很抱歉,一级分类不能列出", "很抱歉,此分类不能列出！请选择下一级．",
                                               "很抱歉,此分类不允许导出！请选择下一级．"}));
    EXPECT_TRUE(dialog.Picked().name.empty());

    // "银行": the securities the code table knows.
    tree.setCurrentItem(Find(tree, QStringLiteral("银行")));
    dialog.ConvertSelected();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("行业板块...[银行]已导入到自定义板块"));
    // The count is 1 and not 2, so the refused conversion above did not report a change.
    EXPECT_EQ(changed_, 1);
    EXPECT_EQ(Load(GroupFolder() / "CustomBoard.dat").groups.at(0).keys,
              (std::vector<std::int64_t>{CodeOf("600000"), CodeOf("000002")}));
    dialog.show();
    SavePicture(dialog, "system-boards.png");
    dialog.PickSelected();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The picked name is UTF-8, unlike the names in the board file, which are GB.
    EXPECT_EQ(dialog.Picked().name, "银行");
    EXPECT_EQ(dialog.Picked().codes, (std::vector<std::int64_t>{CodeOf("600000"), CodeOf("000002")}));
}

TEST_F(BoardListTest, TheBoardsOfASecurityWithTheirSizes) {
    TBelongModulFrm dialog(Links(), CodeOf("600001"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("所属板块"));
    QTreeWidget& list = dialog.List();
    // The rows follow the order of the ids in the member entry, 13 before 12.
    ASSERT_EQ(list.topLevelItemCount(), 2);
    EXPECT_EQ(list.topLevelItem(0)->text(0), QStringLiteral("特钢"));
    EXPECT_EQ(list.topLevelItem(0)->text(1), QStringLiteral("1"));
    EXPECT_EQ(list.topLevelItem(1)->text(0), QStringLiteral("钢铁"));
    EXPECT_EQ(list.topLevelItem(1)->text(1), QStringLiteral("1"));  // 600001 once, though in 钢铁 and 特钢
    dialog.show();
    SavePicture(dialog, "belong-boards.png");
    list.setCurrentItem(list.topLevelItem(1));
    dialog.PickSelected();
    EXPECT_EQ(dialog.Picked().name, "钢铁");
    EXPECT_EQ(dialog.Picked().codes, (std::vector<std::int64_t>{CodeOf("600001")}));

    // A security in no board: an empty list.
    TBelongModulFrm none(Links(), CodeOf("510050"));
    EXPECT_EQ(none.List().topLevelItemCount(), 0);
    // With no row to select, picking leaves the result empty.
    none.PickSelected();
    EXPECT_TRUE(none.Picked().name.empty());
}

}  // namespace
