// The side panels holding a past day's intraday chart or a K-line chart.
#include "quote/panels/ChartPanels.h"

#include <QMetaObject>

#include "quote/panels/MinuteCache.h"

namespace velmora {

TChartMakers& ChartMakers() {
    static TChartMakers makers;
    return makers;
}

TMinuteDayPanel::TMinuteDayPanel(TCanvas& canvas, IPanelHub& hub, const TChartMakers& makers)
    : TCustomDrawDataPanel(canvas, hub),
      chart_(makers.minuteChart ? makers.minuteChart(canvas, kPlaceholderChartSecurity) : nullptr),
      token_(common::TCallbackToken::Create()),
      mailbox_(std::make_unique<QObject>()) {
    if (chart_) {
        chart_->SetTitleAndTimeAxis(false);
        chart_->SetVisible(true);
    }
}

TMinuteDayPanel::~TMinuteDayPanel() {
    // No delivery runs after this (Cancel waits for one running now); a posted one dies with the mailbox.
    token_->Cancel();
    mailbox_.reset();
}

void TMinuteDayPanel::SetColors(const ColorBlock& block) {
    TCustomDrawDataPanel::SetColors(block);
    if (chart_) chart_->SetColors(block);
}

void TMinuteDayPanel::TakeReference(const TPanelQuote& snapshot) {
    if (chart_) chart_->SetReferencePrice(snapshot.item.prevClose);
}

std::filesystem::path TMinuteDayPanel::MinuteFilePath(std::int32_t date, std::int64_t code) const {
    common::TTickerbookItem item;
    const std::string root = hub_.RootPath();
    if (root.empty() || !hub_.Item(code, item)) return {};
    return minutecache::FilePath(root, item.market, date, item.code);
}

void TMinuteDayPanel::ShowDay(std::int32_t date) {
    date_ = date;
    LoadDay(date, snapshot_.code != 0 ? snapshot_.code : key_);
}

void TMinuteDayPanel::LoadDay(std::int32_t date, std::int64_t code) {
    SetSecurity(code);
    minutes_.clear();
    if (chart_) {
        chart_->SetSecurity(code);
        chart_->ClearData();
    }
    if (LoadMinuteFile(MinuteFilePath(date, code))) {
        if (chart_ && !minutes_.empty()) chart_->SetData(minutes_);
        if (minutes_.size() < minutecache::kCompleteDay) RequestDay(date, code);
    } else {
        RequestDay(date, code);
    }
    if (chart_) {
        chart_->SetBoundsRect(BoundsRect());
        chart_->Paint();
    }
}

void TMinuteDayPanel::RequestDay(std::int32_t date, std::int64_t code) {
    // Runs on the channel thread under the hub's lock: it only copies the points and posts them.
    QObject* mailbox = mailbox_.get();
    hub_.RequestHistoryMinutes(
        date, code,
        [this, mailbox, code, date](const std::vector<TL2LocadMinuteData>& points) {
            QMetaObject::invokeMethod(
                mailbox, [this, code, date, points] { MinutesArrived(code, date, points); }, Qt::QueuedConnection);
        },
        token_);
}

void TMinuteDayPanel::MinutesArrived(std::int64_t code, std::int32_t date,
                                     const std::vector<TL2LocadMinuteData>& minutes) {
    if (minutes.empty()) return;
    // The day as asked for is stored under that security and date, whatever the panel shows now.
    minutecache::Save(MinuteFilePath(date, code), minutes);
    if (code != key_ || date != date_) return;
    minutes_ = minutes;
    if (chart_) chart_->SetData(minutes_);
    hub_.RefreshActiveView();
}

bool TMinuteDayPanel::LoadMinuteFile(const std::filesystem::path& file) {
    std::vector<TL2LocadMinuteData> minutes;
    if (!minutecache::Load(file, minutes)) return false;
    minutes_ = std::move(minutes);
    return true;
}

bool TMinuteDayPanel::SaveMinuteFile(const std::filesystem::path& file) const {
    return minutecache::Save(file, minutes_);
}

void indexprice::TIndexMinute::Paint() {
    TCustomDrawDataPanel::Paint();
    snapshot_ = hub_.Quote(key_);
    TakeReference(snapshot_);
}

void stockprice::TStockMinute::Paint() {
    TCustomDrawDataPanel::Paint();
    snapshot_ = hub_.Quote(key_);
    TakeReference(snapshot_);
}

TKLinePanel::TKLinePanel(TCanvas& canvas, IPanelHub& hub, const TChartMakers& makers)
    : TCustomDrawDataPanel(canvas, hub),
      chart_(makers.historyChart ? makers.historyChart(canvas, kPlaceholderChartSecurity) : nullptr) {
    if (!chart_) return;
    chart_->SetDateRangeCaption(false);
    chart_->SetTechName("MACD");
    chart_->SetWindowLayout(1);
    chart_->SetPeriod(1);
    chart_->SetVisible(true);
    chart_->SetPixelsPerDivision(kPixelsPerDivision);
    chart_->SetZoomLevel(kZoomLevel);
}

TKLinePanel::~TKLinePanel() = default;

void TKLinePanel::SetColors(const ColorBlock& block) {
    TCustomDrawDataPanel::SetColors(block);
    if (chart_) chart_->SetColors(block);
}

void TKLinePanel::PrepareChart(std::int64_t code) {
    SetSecurity(code);
    if (!chart_) return;
    chart_->SetSecurity(code);
    if (chart_->NeedsBars()) hub_.RequestHistory(chart_->Period(), code);
}

void TKLinePanel::Paint() {
    TCustomDrawDataPanel::Paint();
    if (!chart_) return;
    chart_->SetBoundsRect(BoundsRect());
    chart_->Paint();
}

}  // namespace velmora
