// The export dialog offscreen against the HTTP test server: the year lists, the report types, the
// layout check, the refusals in order, the jobs, and a run from the server to a workbook.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <cstring>

#include "excel/XlsxReader.h"
#include "fundamentals/ViewerTestSupport.h"
#include "fundamentals/analysis/ExportDialog.h"
#include "fundamentals/viewer/ViewerServices.h"
#include "fundamentals_core/F10Fixtures.h"
#include "fundamentals_core/F10ItemsHarness.h"

using namespace corvane;
using viewertest::ProcessUntil;

namespace {

using viewertest::U;

QStringList Items(const QComboBox* combo) {
    QStringList out;
    for (int i = 0; i < combo->count(); ++i) out << combo->itemText(i);
    return out;
}

// A balance sheet of the 2007 layout (class 20, kind 28): the record whole behind the header.
platform::Bytes BalanceFile(std::int32_t number, std::uint32_t date) {
    using namespace f10test;
    Bytes record = Cat({U32(static_cast<std::uint32_t>(number)), U32(date), B({1})});
    record.resize(2376, 0);
    return Pack(Cat({Header(20, 28), record}));
}

class ExportDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::InstallQtMessageLoop();
        saved_ = ViewerServices();
        ViewerServices().message = [this](QWidget*, const QString& caption, const QString& text, bool warning) {
            messages_.push_back(caption + "|" + text + (warning ? "|!" : ""));
        };
        ViewerServices().openFile = [this](const std::string& file) {
            opened_.push_back(file);
            return true;
        };
    }
    void TearDown() override {
        if (dialog_) delete dialog_.data();
        ViewerServices() = saved_;
        f10::THttpBlockDownCenterFactory::FreeHttpBlockDownCenter();
    }

    TExportFrm& Open(const std::vector<std::uint32_t>& dates, const std::string& code = "600000",
                     std::uint8_t market = common::kMarketShanghai) {
        dialog_ = new TExportFrm(StatementDescriptor(f10::TStatement::BalanceSheet), "TStockZCFZExportFrm",
                                 U("个股资产负债数据导出"));
        dialog_->SetTickerbook(env_.codeTable);
        dialog_->SetConfig(env_.config);
        dialog_->SetInnerCode(env_.InnerCode(code, market));
        dialog_->SetDateList(dates);
        dialog_->show();
        return *dialog_;
    }
    static void Choose(QComboBox* combo, const char* text) {
        const int at = combo->findText(U(text));
        ASSERT_GE(at, 0) << text;
        combo->setCurrentIndex(at);
        emit combo->activated(at);
    }
    static void Check(TExportFrm& d, std::initializer_list<TReportType> types) {
        for (TReportType t : types) d.ReportType(t)->setChecked(true);
    }
    void Serve(const std::string& code, std::uint32_t date, std::int32_t number) {
        const platform::Bytes file = BalanceFile(number, date);
        const auto path = env_.ServerFile(Relative(code, date));
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    }
    static std::string Relative(const std::string& code, std::uint32_t date) {
        return "Stock/ZCFZ2/" + code + "/" + code + "_" + std::to_string(date) + ".F10";
    }

    f10test::F10Environment env_;
    QPointer<TExportFrm> dialog_;
    TViewerServices saved_;
    std::vector<QString> messages_;
    std::vector<std::string> opened_;
};

TEST_F(ExportDialogTest, YearListsFollowTheDatesAndTheBeginYear) {
    const struct {
        std::vector<std::uint32_t> dates;
        const char* begin;  // chosen, nullptr: as filled
        QStringList begins, ends;
        QString end;
    } cases[] = {
        {{20081231, 20080930, 20071231, 20061231}, nullptr, {U("2008年"), U("2007年"), U("2006年")}, {U("2008年")}, U("2008年")},
        {{20081231, 20071231, 20061231}, "2007年", {U("2008年"), U("2007年"), U("2006年")}, {U("2008年"), U("2007年")}, U("2008年")},
        {{2005, 2006}, nullptr, {U("2005年"), U("2006年")}, {U("2005年"), U("2006年")}, U("2005年")},
        {{}, nullptr, {U("日期列表为空")}, {U("日期列表为空")}, U("日期列表为空")},
    };
    for (const auto& c : cases) {
        TExportFrm& d = Open(c.dates);
        if (c.begin) Choose(d.BeginYears(), c.begin);
        EXPECT_EQ(Items(d.BeginYears()), c.begins);
        EXPECT_EQ(Items(d.EndYears()), c.ends);
        EXPECT_EQ(d.EndYears()->currentText(), c.end);
        if (c.dates.empty()) {
            EXPECT_EQ(d.BeginYears()->currentData().toInt(), 0);
        }
        delete dialog_.data();
    }
}

TEST_F(ExportDialogTest, CheckingTheFourTypesLeavesOnlyAllTypes) {
    TExportFrm& d = Open({20071231});
    Check(d, {rtFirstQuarter, rtHalfYear, rtThirdQuarter, rtYear});
    for (TReportType t : {rtFirstQuarter, rtHalfYear, rtThirdQuarter, rtYear}) {
        EXPECT_FALSE(d.ReportType(t)->isChecked()) << t;
        EXPECT_FALSE(d.ReportType(t)->isEnabled()) << t;
    }
    EXPECT_TRUE(d.ReportType(rtAll)->isChecked());
    d.ReportType(rtAll)->setChecked(false);
    EXPECT_TRUE(d.ReportType(rtYear)->isEnabled());
}

TEST_F(ExportDialogTest, MixedLayoutsAreRefusedAndTheRangeChoosesTheLayout) {
    TExportFrm& d = Open({20081231, 20071231, 20061231, 20051231});
    const struct {
        const char* begin;
        const char* end;
        bool enabled, newLayout, mixing;
    } cases[] = {{"2006年", "2007年", false, false, true}, {"2007年", "2008年", true, true, false},
                 {"2005年", "2006年", true, false, false}};
    for (const auto& c : cases) {
        messages_.clear();
        Choose(d.BeginYears(), c.begin);
        messages_.clear();
        Choose(d.EndYears(), c.end);
        EXPECT_EQ(d.ExportButton()->isEnabled(), c.enabled) << c.begin;
        if (c.enabled) {
            EXPECT_EQ(d.NewLayout(), c.newLayout) << c.begin;
        }
        ASSERT_EQ(messages_.size(), c.mixing ? 1u : 0u) << c.begin;
        if (c.mixing) {
            EXPECT_EQ(messages_[0], U("系统提示|对不起，由于2007年01月01日之后的数据与之前的数据格式不一致，\r"
                                      "所以不能同时导出，如果您要导出数据请分两次导出"));
        }
    }
}

TEST_F(ExportDialogTest, RefusalsComeInOrder) {
    const QString caption = U("系统提示|");
    const struct {
        std::vector<std::uint32_t> dates;
        std::vector<TReportType> types;
        const char* begin;
        const char* end;
        QString message;
    } cases[] = {
        {{}, {rtYear}, nullptr, nullptr, caption + U("日期列表为空")},
        {{20071231}, {}, nullptr, nullptr, caption + U("您尚未选择报告期")},
        {{20081231, 20071231}, {rtYear}, "2008年", nullptr, QString()},  // 2008-2008 is fine
        {{20080331, 20071231}, {rtYear}, "2008年", nullptr, caption + U("没有相关数据披露！")},
        {{20080331, 20071231}, {rtFirstQuarter}, "2007年", "2007年", caption + U("没有相关数据披露！")},
    };
    for (const auto& c : cases) {
        TExportFrm& d = Open(c.dates);
        for (TReportType t : c.types) d.ReportType(t)->setChecked(true);
        if (c.begin) Choose(d.BeginYears(), c.begin);
        if (c.end) Choose(d.EndYears(), c.end);
        messages_.clear();
        d.Export();
        if (c.message.isEmpty()) {
            EXPECT_TRUE(messages_.empty());
            ASSERT_TRUE(ProcessUntil([&] { return !d.Running(); }, 60000));
        } else {
            EXPECT_EQ(messages_, std::vector<QString>{c.message});
            EXPECT_FALSE(d.Running());
        }
        EXPECT_TRUE(d.ExportButton()->isEnabled());
        delete dialog_.data();
    }
}

TEST_F(ExportDialogTest, JobsFollowTheTypesAndYearsInDateListOrder) {
    const std::vector<std::uint32_t> dates{20070331, 20061231, 20060930, 20060630, 20051231, 20050331, 20041231};
    TExportFrm& d = Open(dates);
    const std::int64_t innerCode = env_.InnerCode("600000");
    auto jobDates = [&](int begin, int end) {
        std::vector<std::uint32_t> out;
        for (const auto& job : d.BuildJobList(begin, end)) {
            EXPECT_EQ((static_cast<std::int64_t>(job.InnerCodeHigh) << 32) | static_cast<std::uint32_t>(job.InnerCodeLow),
                      innerCode);
            out.push_back(job.ReportDate);
        }
        return out;
    };
    d.ReportType(rtYear)->setChecked(true);
    EXPECT_EQ(jobDates(2005, 2006), (std::vector<std::uint32_t>{20061231, 20051231}));
    d.ReportType(rtHalfYear)->setChecked(true);
    EXPECT_EQ(jobDates(2005, 2006), (std::vector<std::uint32_t>{20061231, 20060630, 20051231}));
    d.ReportType(rtAll)->setChecked(true);
    EXPECT_EQ(jobDates(2005, 2006), (std::vector<std::uint32_t>{20061231, 20060930, 20060630, 20051231, 20050331}));

    const struct {
        const char* code;
        std::uint8_t market;
        std::int32_t number;
    } numbers[] = {{"600000", common::kMarketShanghai, 600000}, {"000001", common::kMarketShenzhen, 1000001}};
    for (const auto& n : numbers) EXPECT_EQ(d.SecurityNumber(env_.InnerCode(n.code, n.market)), n.number) << n.code;
}

TEST_F(ExportDialogTest, ARunLoadsFromTheServerWritesTheWorkbookAndRefusesToCloseMeanwhile) {
    // Shenzhen 000001: its files are asked for under its own code; one date has no report.
    Serve("000001", 20081231, 77);
    Serve("000001", 20071231, 77);
    TExportFrm& d = Open({20081231, 20080630, 20071231}, "000001", common::kMarketShenzhen);
    Check(d, {rtAll});
    Choose(d.BeginYears(), "2007年");
    const std::string held = "/" + Relative("000001", 20071231);
    env_.server->HoldReplies(held);
    d.Export();
    ASSERT_TRUE(d.Running());
    EXPECT_FALSE(d.ExportButton()->isEnabled());
    EXPECT_FALSE(d.CloseButton()->isEnabled());
    ASSERT_TRUE(env_.server->WaitForArrivals(held, 1, std::chrono::seconds(30)));
    // The user-interface thread stays free while the worker waits for the server.
    viewertest::Settle();
    d.close();
    viewertest::Settle();
    ASSERT_TRUE(dialog_);
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(d.Running());
    env_.server->ReleaseReplies(held);
    ASSERT_TRUE(ProcessUntil([&] { return !d.Running(); }, 60000));
    EXPECT_TRUE(d.ExportButton()->isEnabled());
    EXPECT_TRUE(d.CloseButton()->isEnabled());
    EXPECT_TRUE(messages_.empty());
    for (std::uint32_t date : {20081231u, 20080630u, 20071231u})
        EXPECT_EQ(env_.Gets(Relative("000001", date)), 1u) << date;

    ASSERT_EQ(opened_.size(), 1u);
    excel_test::TXlsxReader book(opened_[0]);
    ASSERT_TRUE(book.Ok());
    // One column per report that came: 2008-12-31 and 2007-12-31.
    EXPECT_TRUE(book.HasValue("B2"));
    EXPECT_TRUE(book.HasValue("C2"));
    EXPECT_FALSE(book.HasValue("D2"));
}

}  // namespace
