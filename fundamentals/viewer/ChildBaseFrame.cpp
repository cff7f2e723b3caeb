// The base of every fundamentals page.
#include "fundamentals/viewer/ChildBaseFrame.h"

#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QStringList>
#include <QTreeWidget>
#include <algorithm>
#include <typeinfo>

#include "fundamentals/viewer/ControlCenter.h"
#include "fundamentals/viewer/ViewerStyle.h"
#include "fundamentals/viewer/kit/DateCombo.h"
#include "platform/GbText.h"

namespace corvane {
namespace {

// Holds what pages have in common: the current security, one data item, and a picture laid over
// the page when there is nothing to show. Item status travels as a posted message: the handler set
// by HookStatus posts the kind to the frame's handle, HandleMessage receives it and ShowStatus
// shows or hides the picture. Other messages go on to PageMessage. While the picture shows,
// HoldStatus and ReleaseStatus borrow and give back the frame's height limits, with resizeEvent
// keeping them in step.
constexpr int kStatusWidth = 250;
constexpr int kStatusHeight = 80;
constexpr int kStatusTop = 150;

}  // namespace

// The two status pictures (250 x 80): a framed note with a sign and a short text.
QPixmap StatusPicture(bool offline) {
    QPixmap picture(kStatusWidth, kStatusHeight);
    picture.fill(WinColor(kColorBase));
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xB0, 0xB8, 0xC8), 1));
    p.setBrush(QColor(0xF4, 0xF7, 0xFC));
    // The half pixel inset puts the one pixel outline on pixel centres, so its straight edges stay
    // sharp under antialiasing.
    p.drawRoundedRect(QRectF(0.5, 0.5, kStatusWidth - 1, kStatusHeight - 1), 8, 8);
    const QColor sign = offline ? QColor(0xC8, 0x50, 0x3C) : QColor(0x4A, 0x78, 0xB4);
    p.setPen(Qt::NoPen);
    p.setBrush(sign);
    p.drawEllipse(QRectF(18, 20, 40, 40));
    p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
    if (offline) {
        // The strokes cross at (38, 40), the centre of the 40 pixel disc that starts at (18, 20).
        p.drawLine(QPointF(30, 32), QPointF(46, 48));
        p.drawLine(QPointF(46, 32), QPointF(30, 48));
    } else {
        p.drawLine(QPointF(38, 29), QPointF(38, 43));
        // With the round cap, a single point drawn by the 4 wide pen comes out as the dot of the
        // exclamation mark.
        p.drawPoint(QPointF(38, 51));
    }
    p.setPen(QColor(0x33, 0x33, 0x33));
    p.setFont(ViewerFont(14, true));
    p.drawText(QRect(70, 0, kStatusWidth - 78, kStatusHeight), Qt::AlignVCenter | Qt::AlignLeft,
               offline ? QStringLiteral("未连接服务器\n本地没有该数据") : QStringLiteral("暂无数据"));
    return picture;
}

TChildBaseFrame::TChildBaseFrame(QWidget* parent) : QFrame(parent) {
    setFont(ViewerFont());
    SetBackground(this, kColorBase);
    pnlNoData_ = new QWidget(this);
    pnlNoData_->setObjectName("pnlNoData");
    pnlNoData_->resize(kStatusWidth, kStatusHeight);
    imgStatus_ = new QLabel(pnlNoData_);
    imgStatus_->setObjectName("imgStatus");
    imgStatus_->setGeometry(0, 0, kStatusWidth, kStatusHeight);
    pnlNoData_->hide();
    Register();
}

TChildBaseFrame::~TChildBaseFrame() {
    item_.reset();  // detached and freed before the handle goes: no callback reaches a frame being destroyed
    Unregister();
}

void TChildBaseFrame::SetCode(const std::string& codeText) {
    codeText_ = codeText;
    if (OnExportEnabled) OnExportEnabled(false);
    // Hooks the item present at this moment, so the item has to be set before the security for its
    // status to reach the frame.
    HookStatus();
}

void TChildBaseFrame::SetInnerCode(std::int64_t innerCode) {
    innerCode_ = innerCode;
    // The page's date lists belong to this security from now on.
    for (QComboBox* combo : findChildren<QComboBox*>())
        if (auto* dates = dynamic_cast<TDateCombo*>(combo)) dates->SetSecurity(innerCode);
    if (OnExportEnabled) OnExportEnabled(false);
    HookStatus();
}

void TChildBaseFrame::SetCodeTable(std::shared_ptr<common::ITickerbook> table) {
    // The frame keeps the shared pointer because the item below receives only a raw one.
    codeTable_ = std::move(table);
    if (item_) item_->SetCodeTable(codeTable_.get());
}

void TChildBaseFrame::SetConfig(std::shared_ptr<common::ISetwellCenter> config) {
    config_ = std::move(config);
    if (item_) item_->SetConfig(config_.get());
}

void TChildBaseFrame::RefreshData() {
    if (item_) item_->Refresh();
}

void TChildBaseFrame::PutAside() {
    if (item_) item_->PutAside();
}

void TChildBaseFrame::HookStatus() {
    if (!item_) return;
    // The handler copies the handle and leaves out the frame pointer, so it touches no member of
    // the frame when it runs.
    const platform::WindowHandle self = Handle();
    item_->SetOnStatus([self](std::uint8_t kind) { platform::PostMessage(self, WM_F10_FRAMESTATUS, kind); });
}

void TChildBaseFrame::ShowStatus(std::uint8_t kind) {
    if (kind == kStatusOffline || kind == kStatusEmpty || kind == 3) {
        imgStatus_->setPixmap(StatusPicture(kind == kStatusOffline));
        pnlNoData_->move((width() - pnlNoData_->width()) / 2, kStatusTop);
        pnlNoData_->show();
        // Raised because the panel is created first, in the base constructor, and a page's later
        // controls would otherwise cover it.
        pnlNoData_->raise();
        // After show(), since HoldStatus does nothing while the panel is hidden.
        HoldStatus();
    } else {
        // Hidden before the release: restoring the old maximum can shrink the frame, and the
        // resize event then calls HoldStatus, which would grow it again if the picture still
        // showed.
        pnlNoData_->hide();
        ReleaseStatus();
    }
}

void TChildBaseFrame::HoldStatus() {
    const int bottom = kStatusTop + kStatusHeight;
    if (pnlNoData_->isHidden() || height() >= bottom) return;
    // The limits are saved only on the first growth, so a repeated call cannot store the enlarged
    // ones as the page's own. A page fixed at 120 saves {120, 120} and is then held at 150 + 80 =
    // 230.
    if (!grown_) ownHeights_ = {minimumHeight(), maximumHeight()};
    grown_ = true;
    setMinimumHeight(bottom);
    // Raised too when it is lower, so that the minimum never exceeds the maximum.
    setMaximumHeight(std::max(bottom, maximumHeight()));
}

void TChildBaseFrame::ReleaseStatus() {
    if (!grown_) return;
    grown_ = false;
    setMinimumHeight(ownHeights_.first);
    setMaximumHeight(ownHeights_.second);
}

void TChildBaseFrame::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    // A page that sized itself again while the picture shows (its own fixed height) still holds it.
    if (grown_ && minimumHeight() != kStatusTop + kStatusHeight) grown_ = false;
    // If the page has set itself to 100, say, the flag was just dropped, so this saves 100 as its
    // new own height and grows it to 230 again.
    HoldStatus();
}

void TChildBaseFrame::PostStatus(std::uint8_t kind) { platform::PostMessage(Handle(), WM_F10_FRAMESTATUS, kind); }

QWidget* TChildBaseFrame::StatusPanel() const { return pnlNoData_; }

void TChildBaseFrame::GoToSecurityModule(TModule module, std::int64_t innerCode) {
    TControlCenterFactory::ControlCenter().GoToModule(module, innerCode);
}

QString TChildBaseFrame::ConvertText(std::string_view gb) {
    // Without a zero byte find gives npos, and substr then takes the whole view.
    return QString::fromStdString(platform::GbToUtf8(gb.substr(0, gb.find('\0'))));
}

void TChildBaseFrame::FillTreeListFromMemo(const QString& memo, QTreeWidget* list) {
    list->clear();
    // Empty parts are kept: an empty memo gives one blank row, and a closing line break adds a
    // blank row at the end.
    const QStringList lines = memo.split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        list->addTopLevelItem(new QTreeWidgetItem(QStringList{line}));
    }
    // The list's own background, the system's button-text colour, no focus frame and no grid.
    QPalette palette = list->palette();
    palette.setColor(QPalette::Text, palette.color(QPalette::ButtonText));
    list->setPalette(palette);
    list->setFocusPolicy(Qt::NoFocus);
    list->setSelectionMode(QAbstractItemView::NoSelection);
}

// Compares the exact dynamic types. A page class that serves several variants has to override this
// to tell them apart.
bool TChildBaseFrame::SameClassAs(const TChildBaseFrame& other) const { return typeid(*this) == typeid(other); }

platform::LResult TChildBaseFrame::HandleMessage(std::uint32_t msg, platform::WParam wParam, platform::LParam lParam) {
    if (msg == WM_F10_FRAMESTATUS) {
        ShowStatus(static_cast<std::uint8_t>(wParam & 0xFF));
    } else {
        PageMessage(msg, wParam, lParam);
    }
    return 0;
}

void TChildBaseFrame::SetDataItem(f10::TF10ItemPtr<f10::TF10DataItem> item) {
    item_ = std::move(item);
    // Hands over what the frame already has, so table and config may arrive before or after the
    // item. The status handler is not set here; that happens when a security is given.
    if (item_) {
        item_->SetCodeTable(codeTable_.get());
        item_->SetConfig(config_.get());
    }
}

std::function<void()> TChildBaseFrame::PostHook(std::uint32_t msg) {
    const platform::WindowHandle self = Handle();
    return [self, msg] { platform::PostMessage(self, msg); };
}

void TChildBaseFrame::mousePressEvent(QMouseEvent* event) {
    DoClick();
    // The base handler leaves the press unaccepted, so it still travels on to the parent widget
    // after the page has reacted.
    QFrame::mousePressEvent(event);
}

}  // namespace corvane
