// The trend view.
#include "fundamentals/analysis/TrendView.h"

#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include "fundamentals/core/F10Texts.h"
#include "fundamentals/viewer/ViewerStyle.h"
#include "fundamentals/viewer/kit/PageChart.h"
#include "fundamentals/viewer/kit/UnitButton.h"

namespace corvane {
namespace {

// Turns a list of reports into a matrix of securities by dates and shows it twice, as a grid and
// as a line chart. SetReports stores its input and works out the dates and the matrix; FillGrid,
// DrawChart and Export then read those members, so they must be set first. The 123 and % buttons
// redraw the chart alone, while a new unit also changes the grid's divisor and leaves the matrix
// as it is. SetMissing names absent reports by the securities that SetReports stored, so it comes
// after it.
const char* TrendViewCaptionPattern(f10::TStatement statement) {
    switch (statement) {
    case f10::TStatement::Income: return "【%1】与其他个股的利润及利润分配趋势比较 -- %2";
    case f10::TStatement::BalanceSheet: return "【%1】与其他个股的资产负债趋势比较 -- %2";
    case f10::TStatement::CashFlow: return "【%1】与其他个股的现金流量趋势比较 -- %2";
    }
    // Both placeholders stay even without a known statement, because SetReports fills two of them.
    return "%1 -- %2";
}

QToolButton* ModeButton(const QString& text, const char* name, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setCheckable(true);
    button->setAutoRaise(true);
    return button;
}

QString DateText(std::uint32_t date) {
    return QString::fromStdString(f10::TTimeUtil::DateToSepText('-', f10::TTimeUtil::IntToDate(date)));
}

}  // namespace

// The outer loop runs over the securities, so a job whose security is not among them is neither
// listed nor counted. The limit holds for the whole line: with 10 missing reports for the first
// security and 5 for the second, the line shows 10 and 2 dates and ends with a total of 15.
QString MissingReportsText(const f10::TExportJobList& missing, const std::vector<excel::TSecurity>& securities) {
    QStringList parts;
    int listed = 0, count = 0;
    for (const excel::TSecurity& security : securities) {
        QStringList dates;
        for (const f10::TExportJobRow& job : missing) {
            if (job.Security != security.Number) continue;
            // Counting goes on past the limit, since the total at the end needs the jobs that are
            // not listed.
            ++count;
            if (listed < kMissingListed) {
                dates << DateText(job.ReportDate);
                ++listed;
            }
        }
        if (!dates.isEmpty()) parts << SecurityText(security) + QStringLiteral(" ") + dates.join(QStringLiteral("、"));
    }
    if (count == 0) return {};
    QString text = QStringLiteral("未能取得的报告：") + parts.join(QStringLiteral("；"));
    if (count > listed) text += QStringLiteral(" 等，共%1份").arg(count);
    return text;
}

TTrendView::TTrendView(f10::TStatement statement, QWidget* parent) : QDialog(parent), statement_(statement) {
    setObjectName("TTrendViewStockFrm");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    setFont(ViewerFont());
    resize(657, 548);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->setHandleWidth(2);
    layout->addWidget(splitter);

    chart_ = new TPageChart({}, splitter);
    chart_->setObjectName("LineChart");
    chart_->chart()->setBackgroundBrush(QColor(247, 247, 255));
    chart_->setMinimumHeight(120);
    // "123" and "%" in the chart's top-right corner, one of them down.
    auto* tools = tools_ = new QWidget(chart_);
    tools->setObjectName("ToolBar1");
    auto* toolsLayout = new QHBoxLayout(tools);
    toolsLayout->setContentsMargins(0, 0, 0, 0);
    toolsLayout->setSpacing(0);
    number_ = ModeButton(QStringLiteral("123"), "NumberBtn", tools);
    percent_ = ModeButton(QStringLiteral("%"), "PercentBtn", tools);
    toolsLayout->addWidget(number_);
    toolsLayout->addWidget(percent_);
    // The group keeps one of the two buttons down, so DrawChart can take the mode from percent_
    // alone.
    auto* modes = new QButtonGroup(this);
    modes->addButton(number_);
    modes->addButton(percent_);
    modes->setExclusive(true);
    number_->setChecked(true);
    // buttonClicked comes from a click and not from setChecked, so setting the mode in code draws
    // nothing by itself.
    connect(modes, &QButtonGroup::buttonClicked, this, [this] { DrawChart(); });
    // No layout of the chart sizes this widget; eventFilter needs its final width to place it.
    tools->adjustSize();
    chart_->installEventFilter(this);

    auto* lower = new QWidget(splitter);
    auto* lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    lowerLayout->setSpacing(0);
    auto* strip = new TResultStrip("lblContent", this, lower);
    label_ = strip->Label();
    QPalette blue = label_->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    label_->setPalette(blue);
    unit_ = strip->Unit();  // starts at 元
    export_ = strip->ExportButton();
    lowerLayout->addWidget(strip);
    missing_ = new QLabel(lower);
    missing_->setObjectName("lblMissing");
    missing_->setWordWrap(true);
    missing_->setContentsMargins(6, 2, 6, 4);
    QPalette maroon = missing_->palette();
    maroon.setColor(QPalette::WindowText, QColor(128, 0, 0));
    missing_->setPalette(maroon);
    missing_->hide();
    lowerLayout->addWidget(missing_);
    grid_ = new TResultGrid(3, lower);
    grid_->setObjectName("dtrlTrendView");
    grid_->Model()->SetNameCaption(QStringLiteral("股票简称"));
    lowerLayout->addWidget(grid_, 1);
    splitter->addWidget(chart_);
    splitter->addWidget(lower);
    // QSplitter treats these as relative weights, so the chart gets about 65% of the height.
    splitter->setSizes({335, 181});

    // The matrix keeps its undivided values; the grid and the chart apply the divisor themselves.
    unit_->OnChanged = [this] {
        grid_->SetUnit(unit_->Divisor());
        DrawChart();
    };
    connect(export_, &QPushButton::clicked, this, [this] { Export(); });
}

bool TTrendView::eventFilter(QObject* watched, QEvent* event) {
    // Keeps the buttons 4 pixels from the top and right edges: a chart 600 wide with tools 60 wide
    // puts them at x = 536.
    if (watched == chart_ && event->type() == QEvent::Resize) tools_->move(chart_->width() - tools_->width() - 4, 4);
    return QDialog::eventFilter(watched, event);
}

void TTrendView::SetReports(const excel::TReportList& reports, std::string content,
                            std::vector<excel::TSecurity> securities) {
    reports_ = reports;
    content_ = std::move(content);
    securities_ = std::move(securities);
    const QString reference = securities_.empty() ? QString() : SecurityText(securities_.front());
    // One arg call with two values replaces both placeholders in a single pass, so a "%2" inside
    // the security's text would stay as it is.
    const QString caption = QString::fromUtf8(TrendViewCaptionPattern(statement_)).arg(reference, QString::fromStdString(content_));
    setWindowTitle(caption);
    chart_->SetTitle(caption);
    // The dates come before the matrix, which has one column per date; without records TrendDates
    // is not called.
    dates_ = reports_.Records.empty() ? std::vector<std::uint32_t>{} : excel::TrendDates(reports_);
    matrix_ = excel::BuildTrend(excel::Descriptor(statement_), reports_, securities_, dates_, content_);
    label_->setText(QStringLiteral("  ") + QString::fromStdString(content_));
    // A new set starts in values. This must precede DrawChart, which reads the buttons.
    number_->setChecked(true);
    FillGrid();
    DrawChart();
}

void TTrendView::SetMissing(const f10::TExportJobList& missing) {
    const QString text = MissingReportsText(missing, securities_);
    missing_->setText(text);
    missing_->setVisible(!text.isEmpty());
}

void TTrendView::FillGrid() {
    // The oldest date at the left: column c shows the date sequence's entry n - c.
    QStringList captions;
    const std::size_t count = dates_.size();
    // The test comes before the decrement, so an unsigned k runs 2, 1, 0 for three dates and the
    // loop is skipped for none.
    for (std::size_t k = count; k-- > 0;)
        captions << QString::fromStdString(f10::TTimeUtil::DateToSepText('-', f10::TTimeUtil::IntToDate(dates_[k])));
    std::vector<TResultRow> rows;
    for (std::size_t i = 0; i < securities_.size(); ++i) {
        TResultRow row{SecurityText(securities_[i]), {}, i == 0 ? TResultRowKind::Reference : TResultRowKind::Security};
        // A row or date that the matrix does not have becomes 0, which keeps the values in step
        // with the captions.
        for (std::size_t k = count; k-- > 0;) row.Values.push_back(i < matrix_.size() && k < matrix_[i].size() ? matrix_[i][k] : 0);
        rows.push_back(std::move(row));
    }
    // SetReports leaves the unit menu alone, so new data appears in the unit chosen before.
    grid_->Model()->SetUnit(unit_->Divisor());
    grid_->SetData(captions, std::move(rows));
}

void TTrendView::DrawChart() {
    std::vector<QString> names;
    for (const excel::TSecurity& security : securities_) names.push_back(SecurityText(security));
    chartData_ = TrendChart(names, matrix_, dates_, unit_->Divisor(), percent_->isChecked());
    TChartModel model;
    model.legend = true;
    model.legendFont = 12;
    model.categories = chartData_.XLabels;
    for (const TTrendLine& line : chartData_.Lines) {
        TChartSeries shown{TSeriesKind::Line, line.Name, line.Colour, {}};
        shown.style = line.Style;
        shown.marks = true;  // a line of one point still shows
        // The value goes first in a chart point and its x position last.
        for (const auto& [x, y] : line.Points) shown.points.push_back({y, {}, {}, x});
        model.series.push_back(std::move(shown));
    }
    model.valueRange = std::pair{chartData_.Low, chartData_.High};
    const bool percent = chartData_.Percent;
    // The flag is captured by value, so the axis text does not depend on chartData_, which the
    // next draw replaces.
    model.valueText = [percent](double v) { return TrendAxisText(v, percent); };
    chart_->SetModel(model);
}

// Neither the unit nor the chart's mode is passed on, so the workbook does not follow them.
void TTrendView::Export() {
    if (reports_.Records.empty()) return RefuseEmptyWorkbook(this);  // as the compare view
    ExportWorkbook(this, [this] {
        return excel::ExportTrend(excel::Descriptor(statement_), reports_, securities_, dates_, content_);
    });
}

}  // namespace corvane
