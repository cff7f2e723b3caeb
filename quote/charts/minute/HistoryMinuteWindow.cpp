// The floating window of one past trading day's intraday chart.
#include "quote/charts/minute/HistoryMinuteWindow.h"

#include <QKeyEvent>
#include <QPainter>

#include "common/DataReq.h"
#include "common/InnerCode.h"
#include "platform/GbText.h"
#include "quote/hub/TimeUtil.h"
#include "quote/panels/MinuteCache.h"

namespace velmora {

// Shows one past day of a security in a THistoryMinuteGraph, filled from the cache file or by a
// request to the hub. ShowDay sets day_ and security_, and the cache path, the request and the
// check on its answer all go by these two. An answer passes from the hub's callback through a
// queued call to OnDayMinutes, which updates the records, the graph and the file. Painting goes to
// an off-screen image that paintEvent copies to the window.
THistoryMinuteWindow::THistoryMinuteWindow(IMinuteChartHub& hub, QWidget* parent)
    : QWidget(parent, Qt::Window), hub_(hub) {
    setObjectName(QStringLiteral("frmHistoryMinute"));
    setWindowTitle(QStringLiteral("历史分时走势"));
    resize(533, 394);
    setWindowOpacity(230.0 / 255.0);
    setAttribute(Qt::WA_OpaquePaintEvent);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::black);
    setPalette(palette);
    bitmap_ = QImage(size(), QImage::Format_RGB32);
    // The composite is a placeholder until ShowDay names a security.
    graph_ = std::make_unique<THistoryMinuteGraph>(canvas_, common::kShanghaiCompositeIndex, hub_);
    graph_->SetBoundsRect({0, 0, width() - 1, height() - 1});
}

THistoryMinuteWindow::~THistoryMinuteWindow() {
    if (token_) token_->Cancel();
}

std::filesystem::path THistoryMinuteWindow::CachePath() const {
    common::TTickerbookItem item;
    hub_.Item(security_, item);
    return minutecache::FilePath(hub_.RootPath(), item.market, day_, item.code);
}

void THistoryMinuteWindow::ShowDay(std::int32_t day, std::int64_t code) {
    // An answer still on its way belongs to the day shown before: it must not land here.
    if (token_) token_->Cancel();
    token_.reset();
    security_ = code;
    day_ = day;
    graph_->SetSecurity(code);
    graph_->ClearData();
    common::TTickerbookItem item;
    hub_.Item(code, item);
    // The dash stays in the title when the conversion throws, so a bad date costs the caption but
    // not the chart.
    QString date = QStringLiteral("-");
    try {
        date = QString::fromStdString(TTimeUtil::DateToChineseText(TTimeUtil::YmdToDate(day)));
    } catch (const std::exception&) {
    }
    setWindowTitle(QStringLiteral("历史分时走势::%1(%2)")
                       .arg(QString::fromStdString(platform::GbToUtf8(item.name)), date));
    minutes_.clear();
    if (ReadMinuteFile(CachePath())) {
        graph_->SetData(minutes_);
        if (minutes_.size() < minutecache::kCompleteDay) RequestDayMinutes();
    } else {
        RequestDayMinutes();
    }
    update();
}

// ShowDay does not reset this value, so a caller that moves to another day has to supply that
// day's previous close as well.
void THistoryMinuteWindow::SetPrevClose(float value) {
    prevClose_ = value;
    graph_->PrevClose = value;
    update();
}

void THistoryMinuteWindow::ShowOnTop() {
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    show();
    raise();
}

bool THistoryMinuteWindow::ReadMinuteFile(const std::filesystem::path& path) {
    return minutecache::Load(path, minutes_);
}

void THistoryMinuteWindow::RequestDayMinutes() {
    // Each request needs a fresh token: ShowDay cancels the former one, and a cancelled token
    // would hold back this answer too.
    token_ = common::TCallbackToken::Create();
    ++requests_;
    const std::int32_t day = day_;
    const std::int64_t code = security_;
    // Runs on the channel thread under the hub's table lock: it only copies the records and hands
    // them to the window's thread; the token keeps it from running once the window moved on or died.
    hub_.RequestHistoryMinutes(
        day,
        [this, day, code](const std::vector<TL2LocadMinuteData>& points) {
            if (points.empty()) return;
            // `this` is the context object, so Qt drops the queued call if the window is destroyed
            // first.
            QMetaObject::invokeMethod(
                this, [this, day, code, points] { OnDayMinutes(day, code, points); }, Qt::QueuedConnection);
        },
        code, token_);
}

void THistoryMinuteWindow::OnDayMinutes(std::int32_t day, std::int64_t code,
                                        const std::vector<TL2LocadMinuteData>& records) {
    // Cancelling the token cannot recall a call already waiting in the event queue, so an answer
    // for a day left in the meantime is dropped here.
    if (records.empty() || day != day_ || code != security_) return;
    minutes_ = records;
    graph_->SetData(minutes_);
    minutecache::Save(CachePath(), minutes_);  // a failed write is tried again with the next answer
    update();
}

void THistoryMinuteWindow::paintEvent(QPaintEvent*) {
    if (bitmap_.size() != size()) bitmap_ = QImage(size(), QImage::Format_RGB32);
    {
        // The scope closes before the painter copies the image, so drawing on the bitmap has ended
        // by then.
        TCanvasScope scope(canvas_, static_cast<QPaintDevice&>(bitmap_));
        graph_->Paint();
    }
    QPainter painter(this);
    painter.drawImage(0, 0, bitmap_);
}

void THistoryMinuteWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    bitmap_ = QImage(size(), QImage::Format_RGB32);
    // The right and bottom bounds are inclusive: a window 533 wide gets 0 to 532.
    graph_->SetBoundsRect({0, 0, width() - 1, height() - 1});
    update();
}

void THistoryMinuteWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace velmora
