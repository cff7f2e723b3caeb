// The institution stock pool "机构股票池".
#include "quote/shell/InstitutionStocks.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <QXmlStreamReader>
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "common/download/HttpDownCenter.h"
#include "platform/GbText.h"
#include "platform/Paths.h"
#include "platform/WindowMessages.h"
#include "platform/qt/ProgramPart.h"
#include "quote/shell/SharedDownload.h"
#include "quote/shell/research/InstitutionChart.h"
#include "platform/qt/Utf8Text.h"

namespace velmora {
namespace {

using platform::U;

// Downloads one XML document, splits it into six rankings and draws the chosen one as a bar chart
// with three series. The row index in kInstitutionChoices ties the parts together: it is the entry
// of the type box, the slot in lists_ and the source of the chart's title and figures. Load
// replaces lists_ only when the document was parsed without error, then calls Draw; a change of
// type calls Draw alone. The chart comes from a separately loaded part, and Draw does nothing
// without it.
constexpr double kBarWidth = 0.8;
constexpr const char* kTotal = "机构持有总市值(单位：亿元)";
constexpr const char* kCount = "机构家数(单位：家)";
constexpr const char* kProp = "机构控盘度(单位：%)";
using F = TInstitutionFigure;

// An XML text declared in a GB code page is turned into UTF-8 first: the XML reader knows only
// the Unicode encodings for certain.
QByteArray AsUtf8Document(const QByteArray& xml) {
    static const QRegularExpression declaration(QStringLiteral("^\\s*<\\?xml[^>]*encoding\\s*=\\s*[\"']([^\"']+)[\"']"));
    // Latin-1 maps each byte to one character, so positions in the match are also byte positions
    // in the document.
    const QRegularExpressionMatch match = declaration.match(QString::fromLatin1(xml.left(200)));
    if (!match.hasMatch()) return xml;
    const QString encoding = match.captured(1).toLower();
    if (!encoding.startsWith(QStringLiteral("gb"))) return xml;
    std::string text = platform::GbToUtf8(std::string_view(xml.constData(), static_cast<std::size_t>(xml.size())));
    // An ASCII declaration keeps its length in the conversion, so the position still fits the
    // UTF-8 text. With version 1.0 and GB2312 declared in the usual form, the value starts at byte
    // 30 and its 6 bytes give way to the 5 of UTF-8. With the old name left in, the reader would
    // decode the converted text as GB.
    const auto start = static_cast<std::size_t>(match.capturedStart(1));
    text.replace(start, static_cast<std::size_t>(match.capturedLength(1)), "UTF-8");
    return QByteArray::fromStdString(text);
}

// The chart part, loaded with the first window and kept until the process ends.
platform::TProgramPart& ChartPart() {
    // One static object serves all windows, so the chart's code stays loaded for as long as a
    // chart widget may need it.
    static platform::TProgramPart part(kChartPartFile, {kCreateInstitutionChartName});
    return part;
}

}  // namespace

// The row order is shared with the type box and TInstitutionLists, so a moved row moves its box
// entry and its list together. The second text must equal the XML element's name exactly,
// including case. Box entry and chart title are separate texts and can differ, as in the third
// row.
const std::array<TInstitutionChoice, kInstitutionListCount> kInstitutionChoices = {{
    {"机构重仓前15名", "TopMarketValue", "机构重仓前15名",
     {{kTotal, F::TotalValue}, {kCount, F::InstCount}, {kProp, F::ShareProp}}},
    {"机构增仓前15名", "TopIncValue", "机构增仓前15名",
     {{"较上期增仓市值(单位：亿元)", F::IncValue}, {kTotal, F::TotalValue}, {kProp, F::ShareProp}}},
    {"机构新建仓前15名", "TopNewValue", "机构建仓前15名",
     {{"机构建仓市值(单位：亿元)", F::NewValue}, {kCount, F::InstCount}, {kProp, F::ShareProp}}},
    {"机构减仓前15名", "TopDecValue", "机构减仓前15名",
     {{"较上期减仓市值(单位：亿元)", F::DecValue}, {kTotal, F::TotalValue}, {kProp, F::ShareProp}}},
    {"机构控盘度前15名", "TopShareProp", "机构控盘度前15名",
     {{kProp, F::ShareProp}, {kTotal, F::TotalValue}, {kCount, F::InstCount}}},
    {"综合看好前15名", "TopWell", "机构综合看好前15名",
     {{kCount, F::InstCount}, {kTotal, F::TotalValue}, {kProp, F::ShareProp}}},
}};

// Amounts arrive in units of 10 000 yuan, so dividing by 10 000 gives units of 100 million: 123456
// becomes 12.3456. Count and percentage pass through unscaled.
double InstitutionFigure(const TInstitutionRank& rank, TInstitutionFigure figure) {
    switch (figure) {
        case F::TotalValue: return rank.totalValue / 10000;
        case F::IncValue: return rank.incValue / 10000;
        case F::NewValue: return rank.newValue / 10000;
        case F::DecValue: return rank.decValue / 10000;
        case F::InstCount: return rank.instCount;
        case F::ShareProp: return rank.shareProp;
    }
    return 0;
}

// Codes from the parser have at most 15 characters and are never shortened here; a name of 19
// loses its last 3.
QString InstitutionLabel(const TInstitutionRank& rank) {
    return rank.code.left(16) + QLatin1Char('\n') + rank.name.left(16);
}

std::optional<TInstitutionLists> ParseInstitutionStocks(const QByteArray& xml) {
    QXmlStreamReader reader(AsUtf8Document(xml));
    if (!reader.readNextStartElement() || reader.name() != QLatin1String("InfoData")) return std::nullopt;
    TInstitutionLists lists;
    while (reader.readNextStartElement()) {
        const auto list = std::find_if(kInstitutionChoices.begin(), kInstitutionChoices.end(),
                                       [&](const TInstitutionChoice& c) { return reader.name() == QLatin1String(c.list); });
        if (list == kInstitutionChoices.end()) {
            // Steps over the whole unknown element; otherwise its children would be taken for
            // lists.
            reader.skipCurrentElement();
            continue;
        }
        // A list given twice: the last one counts, as a fresh array.
        std::vector<TInstitutionRank>& ranks = lists[static_cast<std::size_t>(list - kInstitutionChoices.begin())];
        ranks.clear();
        while (reader.readNextStartElement()) {
            const QXmlStreamAttributes a = reader.attributes();
            // A missing or unreadable number becomes 0 and does not reject the row.
            auto number = [&](const char* name) { return a.value(QLatin1String(name)).toString().trimmed().toDouble(); };
            TInstitutionRank r;
            // The rank is the row's position in the document, not an attribute: with two rows
            // already stored, the next gets 3.
            r.rank = static_cast<std::int32_t>(ranks.size()) + 1;
            r.code = a.value(QLatin1String("Code")).toString().left(TInstitutionRank::kCodeLength);
            r.name = a.value(QLatin1String("Name")).toString().left(TInstitutionRank::kNameLength);
            r.totalValue = number("TotalValue");
            r.incValue = number("IncValue");
            r.newValue = number("NewValue");
            r.decValue = number("DecValue");
            r.instCount = a.value(QLatin1String("InstCount")).toString().trimmed().toInt();
            r.shareProp = static_cast<float>(number("ShareProp"));
            ranks.push_back(std::move(r));
            // Moves past the row's end tag. Without this the next readNextStartElement would meet
            // that end tag, return false and end the list after one row.
            reader.skipCurrentElement();
        }
    }
    // A damaged or cut document is no list at all: the window keeps what it shows.
    if (reader.hasError()) return std::nullopt;
    return lists;
}

// --- The window --------------------------------------------------------------------------------

TfrmInstitutionStocks::TfrmInstitutionStocks(QWidget* owner, Download download,
                                             std::shared_ptr<common::IL2SetwellCenter> config)
    : TfrmBase<QWidget>(owner, Qt::Window), download_(std::move(download)), config_(std::move(config)) {
    if (!config_) config_ = common::CreateSetwellCenterObject();
    config_->LoadVersionList(".\\System\\FileV2.dat");
    std::string programFolder = platform::RootFolder().string();
    // The folder gets its closing slash before the comparison, so that the setting is written only
    // when it really differs.
    if (programFolder.empty() || programFolder.back() != '/') programFolder += '/';
    if (config_->GetAppFolder() != programFolder) config_->SetAppFolder(programFolder);
    if (!download_) {
        // The lambda holds its own shared pointer to the settings, so they live as long as the
        // download function does.
        download_ = [config = config_](const std::string& address) {
            return BlockDownload(SharedBlockDownCenter(), address, common::HttpConfigFrom(config));
        };
    }

    setWindowTitle(U("机构股票池"));
    resize(799, 497);
    types_ = new QComboBox(this);
    types_->setObjectName(QStringLiteral("ComboBoxTypes"));
    for (const TInstitutionChoice& c : kInstitutionChoices) types_->addItem(U(c.item));
    // Connected after the box is filled: the first addItem moves the index from -1 to 0 and would
    // otherwise call Draw in mid-construction.
    connect(types_, &QComboBox::currentIndexChanged, this, [this] { Draw(); });
    refresh_ = new QLabel(QStringLiteral("<a href=\"refresh\">%1</a>").arg(U("刷新")), this);
    refresh_->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    connect(refresh_, &QLabel::linkActivated, this, [this] { Load(); });

    if (ChartPart().Load()) {
        // The cast is unchecked: the exported function must have exactly the signature of
        // TCreateInstitutionChart.
        chart_ = reinterpret_cast<TCreateInstitutionChart>(ChartPart().Export(kCreateInstitutionChartName))(this);
        chartWidget_ = chart_->Widget();
        chartWidget_->setObjectName(QStringLiteral("chartStocks"));
    } else {
        auto* missing = new QLabel(U("图表组件无法载入，不能显示图表：%1").arg(ChartPart().Error()), this);
        missing->setAlignment(Qt::AlignCenter);
        missing->setWordWrap(true);
        chartWidget_ = missing;
    }

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(U("类型"), this));
    top->addWidget(types_);
    top->addStretch(1);
    top->addWidget(refresh_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(chartWidget_, 1);
    if (owner) move(owner->geometry().center() - rect().center());
    Draw();
}

TfrmInstitutionStocks::~TfrmInstitutionStocks() = default;

QWidget* TfrmInstitutionStocks::ChartWidget() const { return chartWidget_; }

void TfrmInstitutionStocks::showEvent(QShowEvent* event) {
    TfrmBase<QWidget>::showEvent(event);
    // Spontaneous show events come from the window system, such as a restore after minimising, and
    // start no download; a show from the program does.
    if (!event->spontaneous()) Load();
}

// Draws through the box's change signal, so choosing the index that is already current draws
// nothing.
void TfrmInstitutionStocks::SelectType(int index) { types_->setCurrentIndex(index); }

void TfrmInstitutionStocks::Load() {
    // A second call that arrives while a download is still running, from the link or a show event,
    // is dropped.
    if (loading_) return;
    loading_ = true;
    refresh_->setEnabled(true);
    types_->setEnabled(true);
    const QByteArray xml = download_(config_->GetWebURL() + "InstStocks/InstStocks.xml");
    if (!xml.isEmpty()) {
        const std::filesystem::path file = platform::ResolvePath(config_->GetAppFolder(), "Data\\Temp\\InstStocks.xml");
        std::error_code error;
        std::filesystem::create_directories(file.parent_path(), error);
        // The raw bytes are stored before parsing, so the file can hold a document that the parser
        // then rejects. Drawing works from memory and does not depend on this write.
        std::ofstream(file, std::ios::binary | std::ios::trunc).write(xml.constData(), xml.size());
        if (std::optional<TInstitutionLists> lists = ParseInstitutionStocks(xml)) {
            lists_ = std::move(*lists);
            Draw();
        }
    }
    loading_ = false;
}

void TfrmInstitutionStocks::Draw() {
    if (!chart_) return;
    // A box without a selection reports -1, which becomes the first list.
    const int index = std::clamp(types_->currentIndex(), 0, kInstitutionListCount - 1);
    const TInstitutionChoice& choice = kInstitutionChoices[static_cast<std::size_t>(index)];
    const std::vector<TInstitutionRank>& ranks = lists_[static_cast<std::size_t>(index)];
    // Series 1 yellow, series 3 orange (RGB ff8000).
    static const QColor kColors[3] = {QColor(Qt::yellow), QColor(0x33, 0x99, 0xff), QColor(0xff, 0x80, 0x00)};
    TInstitutionBars bars;
    bars.title = U(choice.title);
    bars.barWidth = kBarWidth;
    for (const TInstitutionRank& r : ranks) bars.labels << InstitutionLabel(r);
    // The chart's sets, kColors and the choice's series are walked by one index, so the chart may
    // not have more than three sets. Labels and values follow the same order of ranks, which keeps
    // each bar under its own label.
    for (std::size_t s = 0; s < bars.sets.size(); ++s) {
        TInstitutionBars::Set& set = bars.sets[s];
        set.title = U(choice.series[s].title);
        set.color = kColors[s];
        for (const TInstitutionRank& r : ranks) set.values << InstitutionFigure(r, choice.series[s].figure);
    }
    chart_->Draw(bars);
}

QStringList TfrmInstitutionStocks::ValueMarks() const { return chart_ ? chart_->ValueMarks() : QStringList(); }

}  // namespace velmora
