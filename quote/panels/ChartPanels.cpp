// The side panels holding a past day's intraday chart or a K-line chart.
#include "quote/panels/ChartPanels.h"

#include <mutex>

#include "platform/WindowMessages.h"
#include "common/ClientMessages.h"
#include "quote/panels/MinuteCache.h"

namespace velmora {

// Deliveries queued on the channel thread and handed to the panel by a posted window message.
class TMinuteDayPanel::TMailbox final : public platform::MessageReceiver {
public:
    // Registration spans the mailbox's whole life: it begins before a delivery can be posted and
    // ends before the queue is destroyed.
    explicit TMailbox(TMinuteDayPanel& panel) : panel_(panel) { Register(); }
    ~TMailbox() override { Unregister(); }

    // Any thread.
    void Post(std::int64_t code, std::int32_t date, std::vector<TL2LocadMinuteData> minutes) {
        {
            // The lock covers only the queue. The delivery goes in before the message is posted,
            // so the handler finds it there.
            std::lock_guard lock(mutex_);
            deliveries_.push_back({code, date, std::move(minutes)});
        }
        platform::PostMessage(Handle(), WM_MINUTE_DAY_DELIVERY);
    }

    // One message drains the whole queue. If two deliveries are queued before the first message is
    // handled, that message hands over both and the second finds an empty list.
    platform::LResult HandleMessage(std::uint32_t msg, platform::WParam, platform::LParam) override {
        if (msg != WM_MINUTE_DAY_DELIVERY) return 0;
        std::vector<TDelivery> deliveries;
        {
            // Swapping the list out keeps the lock short: MinutesArrived saves a file and
            // refreshes the view, and the channel thread can go on posting meanwhile.
            std::lock_guard lock(mutex_);
            deliveries.swap(deliveries_);
        }
        for (const TDelivery& d : deliveries) panel_.MinutesArrived(d.code, d.date, d.minutes);
        return 0;
    }

private:
    // Code and date are those of the request, since the panel may show another day by the time
    // this is handed over.
    struct TDelivery {
        std::int64_t code;
        std::int32_t date;
        std::vector<TL2LocadMinuteData> minutes;
    };
    TMinuteDayPanel& panel_;
    std::mutex mutex_;
    std::vector<TDelivery> deliveries_;
};

TChartMakers& ChartMakers() {
    // Built on the first call and shared by every caller, so makers installed through the returned
    // reference are seen by later calls.
    static TChartMakers makers;
    return makers;
}

TMinuteDayPanel::TMinuteDayPanel(TCanvas& canvas, IPanelHub& hub, const TChartMakers& makers)
    : TCustomDrawDataPanel(canvas, hub),
      chart_(makers.minuteChart ? makers.minuteChart(canvas, kPlaceholderChartSecurity) : nullptr),
      token_(common::TCallbackToken::Create()),
      mailbox_(std::make_unique<TMailbox>(*this)) {
    if (chart_) {
        chart_->SetTitleAndTimeAxis(false);
        chart_->SetVisible(true);
    }
}

TMinuteDayPanel::~TMinuteDayPanel() {
    // No delivery runs after this (Cancel waits for one running now); a posted one dies with the mailbox.
    token_->Cancel();
    // The request callback holds a raw pointer to the mailbox, so this has to come after Cancel.
    mailbox_.reset();
}

void TMinuteDayPanel::SetColors(const ColorBlock& block) {
    TCustomDrawDataPanel::SetColors(block);
    if (chart_) chart_->SetColors(block);
}

void TMinuteDayPanel::TakeReference(const TPanelQuote& snapshot) {
    if (chart_) chart_->SetReferencePrice(snapshot.item.prevClose);
}

// Gives an empty path when the hub has no root path or does not know the security.
std::filesystem::path TMinuteDayPanel::MinuteFilePath(std::int32_t date, std::int64_t code) const {
    common::TTickerbookItem item;
    const std::string root = hub_.RootPath();
    if (root.empty() || !hub_.Item(code, item)) return {};
    return minutecache::FilePath(root, item.market, date, item.code);
}

void TMinuteDayPanel::ShowDay(std::int32_t date) {
    // MinutesArrived compares replies with date_, and LoadDay does not set it, so it is set before
    // any request goes out.
    date_ = date;
    // The security set last; a panel only handed a quote shows that quote's security.
    LoadDay(date, key_ != 0 ? key_ : snapshot_.code);
}

void TMinuteDayPanel::LoadDay(std::int32_t date, std::int64_t code) {
    SetSecurity(code);
    // Cleared first, so that a failed load does not leave the previous day's points under the new
    // security and date.
    minutes_.clear();
    if (chart_) {
        chart_->SetSecurity(code);
        chart_->ClearData();
    }
    // A complete file is shown without a request. A file one minute short of kCompleteDay is shown
    // at once and also requested, and the reply then replaces it. Without a file the chart stays
    // empty until the reply.
    if (LoadMinuteFile(MinuteFilePath(date, code))) {
        if (chart_ && !minutes_.empty()) chart_->SetData(minutes_);
        if (minutes_.size() < minutecache::kCompleteDay) RequestDay(date, code);
    } else {
        RequestDay(date, code);
    }
}

void TMinuteDayPanel::Paint() {
    TCustomDrawDataPanel::Paint();
    if (!chart_) return;
    chart_->SetBoundsRect(BoundsRect());
    chart_->Paint();
}

void TMinuteDayPanel::RequestDay(std::int32_t date, std::int64_t code) {
    // Runs on the channel thread under the hub's lock: it only copies the points and posts them.
    // The token keeps it from running once the panel is gone.
    TMailbox* mailbox = mailbox_.get();
    hub_.RequestHistoryMinutes(
        date, code,
        [mailbox, code, date](const std::vector<TL2LocadMinuteData>& points) {
            // Post takes the points by value, so the delivery owns its copy after the callback
            // returns. An empty reply is dropped here and leaves panel and file as they were.
            if (!points.empty()) mailbox->Post(code, date, points);
        },
        token_);
}

void TMinuteDayPanel::MinutesArrived(std::int64_t code, std::int32_t date,
                                     const std::vector<TL2LocadMinuteData>& minutes) {
    if (minutes.empty()) return;
    // The day as asked for is stored under that security and date, whatever the panel shows now.
    minutecache::Save(MinuteFilePath(date, code), minutes);
    // If day A was requested and the panel has moved to day B, A's reply ends here: it is on file,
    // but B's points stay on screen.
    if (code != key_ || date != date_) return;
    minutes_ = minutes;
    if (chart_) chart_->SetData(minutes_);
    hub_.RefreshActiveView();
}

// Loads into a local list, so minutes_ changes only when the load succeeds.
bool TMinuteDayPanel::LoadMinuteFile(const std::filesystem::path& file) {
    std::vector<TL2LocadMinuteData> minutes;
    if (!minutecache::Load(file, minutes)) return false;
    minutes_ = std::move(minutes);
    return true;
}

bool TMinuteDayPanel::SaveMinuteFile(const std::filesystem::path& file) const {
    return minutecache::Save(file, minutes_);
}

// The quote is fetched on each paint and its previous close given to the chart before the base
// class paints it.
void indexprice::TIndexMinute::Paint() {
    snapshot_ = hub_.Quote(key_);
    TakeReference(snapshot_);
    TMinuteDayPanel::Paint();
}

void stockprice::TStockMinute::Paint() {
    snapshot_ = hub_.Quote(key_);
    TakeReference(snapshot_);
    TMinuteDayPanel::Paint();
}

TKLinePanel::TKLinePanel(TCanvas& canvas, IPanelHub& hub, const TChartMakers& makers)
    : TCustomDrawDataPanel(canvas, hub),
      chart_(makers.historyChart ? makers.historyChart(canvas, kPlaceholderChartSecurity) : nullptr) {
    if (!chart_) return;
    chart_->SetDateRangeCaption(false);
    chart_->SetTechName("MACD");
    chart_->SetWindowLayout(1);
    // PrepareChart reads the period back from the chart for its history request.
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
    // NeedsBars is set by a paint, and Paint itself requests nothing, so bars found missing while
    // painting are asked for by a later PrepareChart.
    if (chart_->NeedsBars()) hub_.RequestHistory(chart_->Period(), code);
}

void TKLinePanel::Paint() {
    TCustomDrawDataPanel::Paint();
    if (!chart_) return;
    chart_->SetBoundsRect(BoundsRect());
    chart_->Paint();
}

}  // namespace velmora
