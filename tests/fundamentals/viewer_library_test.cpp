// The fundamentals viewer library as its host loads it: by absolute path, through its sixteen
// exports, in the host's order, unloaded at the end.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include "common/F10Viewer.h"
#include "fundamentals/ViewerTestSupport.h"

using viewertest::Settle;

namespace {

// Drives the viewer library purely through symbols looked up at run time, without linking to it. A
// fixture opens the library before each test, casts looked-up names to their function types, and
// destroys and closes it afterwards. Tests act on a host panel and judge the result by the panel's
// direct children, by the inner code the library reports as active and by pixels in a grabbed
// picture. Order matters: initialisation creates the seven forms, showing a code brings one of
// them to the front, and destruction has to precede unloading. The last test runs the host program
// as a separate process instead.
const char* const kExportNames[] = {
    common::kGetF10ActiveInnerCodeName, common::kF10GoToModuleName,     common::kF10ShowHelpName,
    common::kF10GotoNavigateName,       common::kF10ResetProxyServerName, common::kF10ShowAboutName,
    common::kF10PrintDataName,          common::kF10RefreshDataName,    common::kF10SendEmailAsAttachmentName,
    common::kF10SendEmailAsTextName,    common::kF10SaveDataToFileName, common::kF10CopyDataToClipBoardName,
    common::kF10ChangeWindowPosName,    common::kDestroyF10Name,        common::kF10ShowInnerCodeName,
    common::kF10InitializationName,
};

// The library loaded for one test and unloaded at its end.
class LibraryTest : public viewertest::ViewerTest {
protected:
    // RTLD_NOW resolves function symbols while loading, so a missing dependency fails here and not
    // in the middle of a test. RTLD_LOCAL keeps the library's symbols out of the global scope,
    // which leaves handle_ as the way to reach them.
    void SetUp() override {
        ViewerTest::SetUp();
        handle_ = dlopen(CORVANE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle_, nullptr) << dlerror();
        panel_.show();
    }
    void TearDown() override {
        // GoogleTest runs TearDown even after the assertion in SetUp has failed, and then handle_
        // is still null.
        if (handle_) {
            // Destruction needs the library's code still mapped, so it comes before dlclose. Tests
            // that never initialise get here too, so the export must also cope with having nothing
            // to destroy.
            Procedure(common::kDestroyF10Name)();
            EXPECT_EQ(dlclose(handle_), 0);
        }
        ViewerTest::TearDown();
    }

    template <class F>
    F Find(const char* name) const {
        // Nothing checks F against the real signature, and an unknown name gives a null pointer
        // that crashes when called. Each caller has to pair the name with its own function type.
        return reinterpret_cast<F>(dlsym(handle_, name));
    }
    common::TF10Procedure Procedure(const char* name) const { return Find<common::TF10Procedure>(name); }
    void Initialize() {
        Find<common::TF10Initialization>(common::kF10InitializationName)(app_.Handle(), panel_.Handle(), wizard_,
                                                                          codeTable_, config_);
    }
    void Show(std::int64_t code) { Find<common::TF10ShowInnerCode>(common::kF10ShowInnerCodeName)(code); }
    std::int64_t Active() const { return Find<common::TGetF10ActiveInnerCode>(common::kGetF10ActiveInnerCodeName)(); }
    // Only direct children count as forms, because a form's own labels and buttons would swell the
    // number. The checks for an empty list therefore need a panel that has no direct children of
    // its own.
    QList<QWidget*> Forms() const { return panel_.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly); }

    // Runs `action` while a timer answers the first message box that opens; returns its text.
    static QString AnswerMessageBox(const std::function<void()>& action, QString* title = nullptr) {
        QString text;
        QTimer timer;
        timer.setInterval(10);
        // A modal box keeps `action` from returning, but its nested event loop still fires this
        // timer, so the box can be answered from inside the call.
        QObject::connect(&timer, &QTimer::timeout, [&] {
            // The cast gives null while no modal widget is active or when it is not a message box,
            // and that tick does nothing.
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                text = box->text();
                if (title) *title = box->windowTitle();
                box->accept();
            }
        });
        timer.start();
        action();
        // Still empty if no box opened, which callers use as proof that nothing was shown.
        return text;
    }

    void* handle_ = nullptr;
    viewertest::HostPanel panel_;
    viewertest::AppWindow app_;
    std::int64_t pufa_ = Code("600000", 1);
};

TEST_F(LibraryTest, AllSixteenExportsAreFoundByName) {
    for (const char* name : kExportNames) EXPECT_NE(dlsym(handle_, name), nullptr) << name;
    EXPECT_EQ(std::size(kExportNames), 16u);
}

TEST_F(LibraryTest, BeforeInitialisationOnlyProxyAndHelpDoAnything) {
    const struct {
        const char* name;
        std::function<void()> call;
    } calls[] = {
        {"F10ShowInnerCode", [&] { Show(pufa_); }},
        {"F10GoToModule", [&] { Find<common::TF10GoToModule>(common::kF10GoToModuleName)(pufa_, 2); }},
        {"F10ChangeWindowPos", [&] { Procedure(common::kF10ChangeWindowPosName)(); }},
        {"F10RefreshData", [&] { Procedure(common::kF10RefreshDataName)(); }},
        {"F10GotoNavigate", [&] { Procedure(common::kF10GotoNavigateName)(); }},
        {"F10ShowAbout", [&] { Procedure(common::kF10ShowAboutName)(); }},
        {"F10PrintData", [&] { Procedure(common::kF10PrintDataName)(); }},
        {"F10SendEmailAsAttachment", [&] { Procedure(common::kF10SendEmailAsAttachmentName)(); }},
        {"F10SendEmailAsText", [&] { Procedure(common::kF10SendEmailAsTextName)(); }},
        {"F10SaveDataToFile", [&] { Procedure(common::kF10SaveDataToFileName)(); }},
        {"F10CopyDataToClipBoard", [&] { Procedure(common::kF10CopyDataToClipBoardName)(); }},
        {"F10ResetProxyServer", [&] { Procedure(common::kF10ResetProxyServerName)(); }},
        // Creates a hub without forms: the help file is missing, yet nothing is shown.
        {"F10ShowHelp", [&] { Procedure(common::kF10ShowHelpName)(); }},
        {"F10ShowInnerCode after help", [&] { Show(pufa_); }},
    };
    // All rows share one loaded library, so their order is part of the test: the help call stands
    // next to last because every row before it must run without a hub.
    for (const auto& c : calls) {
        const QString box = AnswerMessageBox(c.call);
        Settle();
        EXPECT_TRUE(box.isEmpty()) << c.name;
        EXPECT_TRUE(Forms().isEmpty()) << c.name;
        EXPECT_EQ(Active(), 0) << c.name;
    }
    // The early hub is the one initialisation then gives its forms.
    Initialize();
    EXPECT_EQ(Forms().size(), 7);
}

TEST_F(LibraryTest, TheHostsCallOrderShowsTheStockStartPage) {
    Initialize();
    EXPECT_EQ(Active(), 0);  // the stock form, without a security yet
    Procedure(common::kF10ResetProxyServerName)();
    Show(pufa_);
    Procedure(common::kF10ChangeWindowPosName)();
    Settle();
    EXPECT_EQ(Active(), pufa_);
    ASSERT_EQ(Forms().size(), 7);
    // Every form has to take the rectangle, including those behind the one in front.
    for (QWidget* form : Forms()) EXPECT_EQ(form->geometry(), QRect(0, 0, 997, 697));

    // Widget areas are mapped to panel coordinates and used directly as pixel positions in this
    // picture, which holds at a device pixel ratio of 1.
    const QImage picture = panel_.grab().toImage();
    // The code in the title, red; the nine picture buttons of the start page.
    QWidget* stock = panel_.findChild<QWidget*>("TStockFrm");
    ASSERT_NE(stock, nullptr);
    auto* code = stock->findChild<QLabel*>("RzLabelCodeNum");
    EXPECT_EQ(code->text(), QStringLiteral("600000"));
    const QRect codeArea(code->mapTo(&panel_, QPoint(0, 0)), code->size());
    // A lower bound instead of an exact count, since the glyph shapes depend on the font in use.
    EXPECT_GT(viewertest::CountColor(picture, codeArea, Qt::red), 20);
    int buttons = 0;
    for (QToolButton* button : stock->findChildren<QToolButton*>()) {
        // The prefix alone would let btnPrev through as well, so the exact size has to pick out
        // the tiles.
        if (!button->objectName().startsWith("btn") || button->size() != QSize(165, 125)) continue;
        ++buttons;
        const QRect area(button->mapTo(&panel_, QPoint(0, 0)), button->size());
        ASSERT_TRUE(picture.rect().contains(area)) << button->objectName().toStdString();
        // A tile, not the page's background.
        EXPECT_LT(viewertest::CountColor(picture, area.adjusted(20, 20, -20, -20), QColor(0xFA, 0xFA, 0xFA)), 100)
            << button->objectName().toStdString();
    }
    EXPECT_EQ(buttons, 9);

    // A click on a start-page button opens its page and records it.
    stock->findChild<QToolButton*>("btnSDGD")->click();
    // Back is available only with an earlier entry in the history, so this shows that both the
    // start page and the clicked page were recorded.
    EXPECT_TRUE(stock->findChild<QToolButton*>("btnPrev")->isEnabled());
    Find<common::TF10GoToModule>(common::kF10GoToModuleName)(pufa_, 0x100 | 13);  // only the low byte counts
    Settle();
    // 0x100 | 13 is 269, and its low byte is 13, the module with this caption.
    EXPECT_EQ(stock->findChild<QLabel*>("lblItemName")->text(), QStringLiteral("公司概况："));
}

TEST_F(LibraryTest, DestroyFreesTheFormsAndALaterHelpStartsAFreshHub) {
    Initialize();
    Show(pufa_);
    Procedure(common::kDestroyF10Name)();
    Settle();
    EXPECT_TRUE(Forms().isEmpty());
    EXPECT_EQ(Active(), 0);
    // The new hub has no forms yet, so help stays silent although its file is missing. The next
    // Initialize has to fill this same hub.
    EXPECT_TRUE(AnswerMessageBox([&] { Procedure(common::kF10ShowHelpName)(); }).isEmpty());
    Initialize();
    Show(pufa_);
    EXPECT_EQ(Forms().size(), 7);
    EXPECT_EQ(Active(), pufa_);
}

TEST_F(LibraryTest, HelpWithoutItsFileAndTheAboutBox) {
    Initialize();
    Show(pufa_);
    // With forms in place the missing file is reported, unlike the silent call before
    // initialisation.
    EXPECT_EQ(AnswerMessageBox([&] { Procedure(common::kF10ShowHelpName)(); }), QStringLiteral("帮助文件丢失，无法打开！"));
    QString title;
    AnswerMessageBox([&] { Procedure(common::kF10ShowAboutName)(); }, &title);
    EXPECT_EQ(title, QStringLiteral("F10 资料"));
}

TEST_F(LibraryTest, AStockAFundAndAnIndexShowTheirContainersAndShareTheHistory) {
    Initialize();
    const struct {
        std::int64_t code;
        const char* form;
        int tiles;
        const char* firstGroup;
    } shown[] = {
        {pufa_, "TStockFrm", 9, "开始界面"},
        {FirstOfKind(common::kKindFund), "TFundFrm", 4, "开始界面"},
        {Code("000001", 1), "TIndexForm", 6, "股权分置资讯"},
    };
    // The order stock, fund, index is what the Back steps after the loop retrace in reverse.
    for (const auto& s : shown) {
        SCOPED_TRACE(s.form);
        Show(s.code);
        Procedure(common::kF10ChangeWindowPosName)();
        Settle();
        EXPECT_EQ(Active(), s.code);
        const QImage picture = panel_.grab().toImage();
        // The container in front is the security's.
        QWidget* front = panel_.childAt(panel_.width() / 2, panel_.height() / 2);
        while (front && front->parentWidget() != &panel_) front = front->parentWidget();
        ASSERT_NE(front, nullptr);
        EXPECT_EQ(front->objectName(), s.form);
        // Its tree with the groups drawn, and its start page's tiles.
        auto* tree = front->findChild<QTreeWidget*>("TVModules");
        ASSERT_NE(tree, nullptr);
        QTreeWidgetItem* group = nullptr;
        for (int i = 0; i < tree->topLevelItemCount() && !group; ++i) {
            if (tree->topLevelItem(i)->text(0) == QString::fromUtf8(s.firstGroup)) group = tree->topLevelItem(i);
        }
        ASSERT_NE(group, nullptr);
        const QRect row(tree->viewport()->mapTo(&panel_, tree->visualItemRect(group).topLeft()),
                        tree->visualItemRect(group).size());
        EXPECT_GT(row.height(), 0);
        // The group's caption and picture: pixels other than the row's background.
        const QColor background = picture.pixelColor(row.right() - 2, row.center().y());
        // More than 60 pixels of the row must differ from the background.
        EXPECT_LT(viewertest::CountColor(picture, row, background), row.width() * row.height() - 60);
        int tiles = 0;
        for (QToolButton* button : front->findChildren<QToolButton*>()) {
            if (!button->isVisible() || button->size() != QSize(165, 125)) continue;
            const QRect area(button->mapTo(&panel_, QPoint(0, 0)), button->size());
            // The condition adds 0 or 1. The containment test comes first, so no pixels are
            // counted for an area outside the picture.
            tiles += picture.rect().contains(area) &&
                     viewertest::CountColor(picture, area.adjusted(20, 20, -20, -20), QColor(0xFA, 0xFA, 0xFA)) < 100;
        }
        EXPECT_EQ(tiles, s.tiles);
    }
    // Back goes across the containers: the fund's start page, then the stock's.
    QWidget* index = panel_.findChild<QWidget*>("TIndexForm");
    index->findChild<QToolButton*>("btnPrev")->click();
    EXPECT_EQ(Active(), shown[1].code);
    // Each container has its own Back button, and the fund's is used because the previous click
    // brought the fund to the front.
    panel_.findChild<QWidget*>("TFundFrm")->findChild<QToolButton*>("btnPrev")->click();
    EXPECT_EQ(Active(), pufa_);
}

TEST_F(LibraryTest, TheTestHostRendersTheStartPages) {
    const sim::SampleMarket sample;  // the host's market
    const sim::SampleSecurity* fund = nullptr;
    for (const sim::SampleSecurity& s : sample.Securities()) {
        // Only the first fund is kept; later ones find the pointer already set.
        if (!fund && s.kind == common::kKindFund) fund = &s;
    }
    ASSERT_NE(fund, nullptr);
    QStringList arguments = {CORVANE_LIBRARY};
    const std::pair<std::string, int> steps[] = {{"600000", 1}, {fund->code, fund->market}, {"000001", 1}};
    QStringList pictures;
    for (const auto& [code, market] : steps) {
        // The file name is the code alone, so the steps need different codes or one picture would
        // overwrite another.
        pictures << QString::fromStdString((root_ / (code + ".png")).string());
        arguments << "--code" << QString::fromStdString(code) << "--market" << QString::number(market) << "--grab"
                  << pictures.back();
    }
    QProcess host;
    host.start(CORVANE_HOST, arguments);
    // Waits up to 60 seconds, and also fails when the host could not be started.
    ASSERT_TRUE(host.waitForFinished(60000));
    EXPECT_EQ(host.exitCode(), 0) << host.readAllStandardError().toStdString();
    std::vector<QImage> images;
    for (const QString& picture : pictures) {
        images.emplace_back(picture);
        // A picture that is missing or unreadable loads as a null image of size 0 x 0 and fails
        // here.
        EXPECT_EQ(images.back().size(), QSize(1000, 700)) << picture.toStdString();
    }
    // Differing neighbours show that each step drew its own page and did not repeat the one
    // before.
    EXPECT_NE(images[0], images[1]);
    EXPECT_NE(images[1], images[2]);
}

}  // namespace
