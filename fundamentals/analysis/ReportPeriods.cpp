// The report periods of the statement dialogs.
#include "fundamentals/analysis/ReportPeriods.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

#include "fundamentals/viewer/ViewerServices.h"

namespace corvane {
namespace {

// Lets the user choose report types and a span of years, and turns that choice into a list of
// report dates. SetDates stores the dates and fills the begin list before the end list, because
// the end list starts from the chosen begin year. When the user picks a year, the range is checked
// against the layout boundary and the result goes to OnRangeChecked. ChosenDates then filters the
// stored dates by the years it is given and the checked types.
const QString kReportPeriodsEmptyDates = QStringLiteral("日期列表为空");
constexpr int kLastOldYear = 2006;

// Takes either a full date or a bare year: 20230630 gives 2023, and 2023 is returned as it is.
int YearOf(std::uint32_t date) { return static_cast<int>(date > 10000 ? date / 10000 : date); }

// 0 stands for no year, both without a selection and for the placeholder item, whose data is 0.
int SelectedYear(const QComboBox* combo) { return combo->currentIndex() < 0 ? 0 : combo->currentData().toInt(); }

}  // namespace

TReportPeriods::TReportPeriods(QWidget* parent) : QWidget(parent) {
    auto* types = new QGroupBox(QStringLiteral("选择报告期"), this);
    types->setObjectName("GroupReportDate");
    auto* typeLayout = new QVBoxLayout(types);
    // The order must follow TReportType, since the loop index is also the index into types_ and
    // the argument of TypeChanged.
    const char* typeNames[kReportTypes] = {"一季报", "中报", "三季报", "年报", "全部类型"};
    for (int i = 0; i < kReportTypes; ++i) {
        types_[i] = new QCheckBox(QString::fromUtf8(typeNames[i]), types);
        typeLayout->addWidget(types_[i]);
        connect(types_[i], &QCheckBox::toggled, this, [this, i] { TypeChanged(i); });
    }

    auto* range = new QGroupBox(QStringLiteral("选择时间范围"), this);
    range->setObjectName("GroupDateRange");
    auto* rangeLayout = new QVBoxLayout(range);
    auto* lblBegin = new QLabel(QStringLiteral("起始年份"), range);
    lblBegin->setObjectName("lblBegin");
    comboBeginDate_ = new QComboBox(range);
    comboBeginDate_->setObjectName("comboBeginDate");
    auto* lblEnd = new QLabel(QStringLiteral("截止年份"), range);
    lblEnd->setObjectName("lblEnd");
    comboEndDate_ = new QComboBox(range);
    comboEndDate_->setObjectName("comboEndDate");
    for (QWidget* w : {static_cast<QWidget*>(lblBegin), static_cast<QWidget*>(comboBeginDate_),
                       static_cast<QWidget*>(lblEnd), static_cast<QWidget*>(comboEndDate_)})
        rangeLayout->addWidget(w);
    rangeLayout->addStretch(1);
    // The signal comes for a choice by the user, not for setCurrentIndex, so filling the lists in
    // code shows no message. The end list is rebuilt first, so that the check sees the end year
    // that now stands.
    connect(comboBeginDate_, &QComboBox::activated, this, [this] {
        FillEndYears();
        const bool ok = CheckDateRange();
        if (OnRangeChecked) OnRangeChecked(ok);
    });
    connect(comboEndDate_, &QComboBox::activated, this, [this] {
        const bool ok = CheckDateRange();
        if (OnRangeChecked) OnRangeChecked(ok);
    });

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(types);
    layout->addWidget(range);
}

void TReportPeriods::SetDates(const std::vector<std::uint32_t>& dates) {
    dates_ = dates;
    FillBeginYears();
    FillEndYears();
}

int TReportPeriods::BeginYear() const { return SelectedYear(comboBeginDate_); }
int TReportPeriods::EndYear() const { return SelectedYear(comboEndDate_); }

bool TReportPeriods::HasReportType() const {
    return std::any_of(types_.begin(), types_.end(), [](QCheckBox* box) { return box->isChecked(); });
}

// Years keep the order of their first date, without repeats: 20231231, 20230930, 20221231 gives
// 2023, 2022.
void TReportPeriods::FillBeginYears() {
    comboBeginDate_->clear();
    std::vector<int> years;
    for (std::uint32_t date : dates_) {
        const int year = YearOf(date);
        if (std::find(years.begin(), years.end(), year) != years.end()) continue;
        years.push_back(year);
        comboBeginDate_->addItem(QString::number(year) + QStringLiteral("年"), year);
    }
    if (comboBeginDate_->count() == 0) comboBeginDate_->addItem(kReportPeriodsEmptyDates, 0);
    comboBeginDate_->setCurrentIndex(0);
}

// Offers the years from the begin year on and keeps the earlier end year if it is still listed,
// otherwise takes the first entry. With 2023 to 2019 listed newest first, an end year of 2019 and
// a new begin year of 2021, the list is 2023, 2022, 2021 and the selection moves to 2023.
void TReportPeriods::FillEndYears() {
    const int remembered = SelectedYear(comboEndDate_);
    comboEndDate_->clear();
    const int begin = SelectedYear(comboBeginDate_);
    std::vector<int> years;
    if (begin != 0) {
        for (std::uint32_t date : dates_) {
            const int year = YearOf(date);
            if (year < begin || std::find(years.begin(), years.end(), year) != years.end()) continue;
            years.push_back(year);
            comboEndDate_->addItem(QString::number(year) + QStringLiteral("年"), year);
        }
    }
    if (comboEndDate_->count() == 0) comboEndDate_->addItem(kReportPeriodsEmptyDates, 0);
    const int again = comboEndDate_->findData(remembered);
    comboEndDate_->setCurrentIndex(remembered != 0 && again >= 0 ? again : 0);
}

// The order of the two years does not matter. 2005 to 2008 is refused, 2007 to 2010 sets
// newLayout_, and 2003 to 2006 clears it. After a refusal newLayout_ still holds the result of the
// last range that passed.
bool TReportPeriods::CheckDateRange() {
    if (comboBeginDate_->currentIndex() < 0 || comboEndDate_->currentIndex() < 0) return true;
    const int a = SelectedYear(comboBeginDate_), b = SelectedYear(comboEndDate_);
    const int low = std::min(a, b), high = std::max(a, b);
    const bool anyNew = high > kLastOldYear;
    const bool anyOld = low <= kLastOldYear;
    if (anyNew && anyOld) {
        ViewerServices().message(window(), QStringLiteral("系统提示"),
                                 QStringLiteral("对不起，由于2007年01月01日之后的数据与之前的数据格式不一致，") +
                                     QChar(13) + QStringLiteral("所以不能同时导出，如果您要导出数据请分两次导出"),
                                 false);
        return false;
    }
    newLayout_ = anyNew;
    return true;
}

void TReportPeriods::TypeChanged(int index) {
    if (index == rtAll) {
        const bool all = types_[rtAll]->isChecked();
        for (int i = 0; i < rtAll; ++i) {
            // Unchecking re-enters TypeChanged through toggled; that inner call finds this box
            // unchecked and returns without a change.
            if (all) types_[i]->setChecked(false);
            types_[i]->setEnabled(!all);
        }
        return;
    }
    for (int i = 0; i < rtAll; ++i)
        if (!types_[i]->isChecked()) return;
    // Four single checks are replaced by the one for all types. The four go first, and checking
    // the last box then re-enters the branch above, which disables them.
    for (int i = 0; i < rtAll; ++i) types_[i]->setChecked(false);
    types_[rtAll]->setChecked(true);
}

std::vector<std::uint32_t> TReportPeriods::ChosenDates(int beginYear, int endYear) const {
    // Month and day as one number, in the order of TReportType: 20230630 % 10000 is 630, which
    // matches rtHalfYear. A date with another month and day is taken only under rtAll.
    static constexpr std::array<std::uint32_t, rtAll> kDays{331, 630, 930, 1231};
    std::vector<std::uint32_t> chosen;
    for (std::uint32_t date : dates_) {
        const int year = static_cast<int>(date / 10000);
        if (year < beginYear || year > endYear) continue;
        bool wanted = types_[rtAll]->isChecked();
        for (int t = 0; t < rtAll && !wanted; ++t) wanted = types_[t]->isChecked() && date % 10000 == kDays[t];
        if (wanted) chosen.push_back(date);
    }
    return chosen;
}

}  // namespace corvane
