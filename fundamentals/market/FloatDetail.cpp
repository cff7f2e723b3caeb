// The floating detail window.
#include "fundamentals/market/FloatDetail.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QStyle>
#include <QTextLayout>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "fundamentals/viewer/ChildBaseFrame.h"
#include "fundamentals/viewer/ViewerStyle.h"

namespace corvane {
namespace {

// Keeps one floating window that shows a text as one row per wrapped line. ShowFloatDetail makes
// and places the window if none is open, then sets caption and text. SetText keeps the whole text,
// wraps it with WrappedLines to WrapWidth and fills the list; a resize repeats this from the kept
// text. g_detail turns null by itself when the window is deleted, by its own closing or by
// CloseFloatDetail, so the next ShowFloatDetail makes a new one.
QPointer<TFloatDetail> g_detail;
constexpr int kCellMargin = 4;

// Rows of the window's fixed height.
class TRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // The width stays the style's own; only the height is replaced, so the font has no say in
        // it.
        return {QStyledItemDelegate::sizeHint(option, index).width(), TFloatDetail::kRowHeight};
    }
};

}  // namespace

QPoint FloatDetailPlace(const QRect& workArea, const QSize& frame) {
    // For a work area at (0, 40) of 1920 by 1040 and a frame of 500 by 280 this gives (1420, 800).
    return {workArea.x() + workArea.width() - frame.width(), workArea.y() + workArea.height() - frame.height()};
}

QStringList WrappedLines(const QString& text, const QFont& font, int width) {
    QStringList lines;
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    for (QString paragraph : text.split(QLatin1Char('\n'))) {
        // Splitting at the line feed leaves the carriage return of a CR LF line end behind; it
        // must not be laid out as text.
        if (paragraph.endsWith(QLatin1Char('\r'))) paragraph.chop(1);
        if (paragraph.isEmpty()) {
            // A blank line keeps a row of its own, so the spacing between paragraphs survives.
            lines << QString();
            continue;
        }
        QTextLayout layout(paragraph, font);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The width decides where the line ends, so it must be set before textStart and
            // textLength are read. The floor of 1 covers a window narrower than its scroll bar and
            // margins.
            line.setLineWidth(std::max(1, width));
            lines << paragraph.mid(line.textStart(), line.textLength());
        }
        layout.endLayout();
    }
    return lines;
}

TFloatDetail::TFloatDetail() : QWidget(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint) {
    setObjectName("frmFloatDetail");
    setAttribute(Qt::WA_DeleteOnClose);
    // Shown, it leaves the focus where it was: the keys move the list, and the window follows.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(QStringLiteral("查看明细"));
    setFont(ViewerFont());
    resize(kClientWidth, kClientHeight);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    TLContent_ = new QTreeWidget(this);
    TLContent_->setObjectName("TLContent");
    TLContent_->setHeaderHidden(true);
    TLContent_->setColumnCount(1);
    TLContent_->setRootIsDecorated(false);
    TLContent_->setUniformRowHeights(true);
    // The tree is made the delegate's parent because setItemDelegate does not take ownership.
    TLContent_->setItemDelegate(new TRowDelegate(TLContent_));
    TLContent_->setIndentation(0);
    TLContent_->setFrameShape(QFrame::NoFrame);
    TLContent_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Always shown, so WrapWidth can subtract the bar whether or not the lines need scrolling.
    TLContent_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TLContent_->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* copy = new QAction(QStringLiteral("复制到剪贴板"), TLContent_);
    copy->setObjectName("N1");
    connect(copy, &QAction::triggered, this, [this] { CopyToClipboard(); });
    TLContent_->addAction(copy);
    layout->addWidget(TLContent_);
}

int TFloatDetail::WrapWidth() const {
    const int bar = TLContent_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, TLContent_);
    // The layout has no margins, so the window's width is also the list's: at 489 with a bar of 17
    // pixels, 464 are left for text.
    return width() - bar - 2 * kCellMargin;
}

void TFloatDetail::SetText(const QString& text) {
    // Kept unwrapped, so the breaks added for display do not reach the clipboard or pile up over
    // resizes.
    text_ = text;
    TLContent_->setUpdatesEnabled(false);
    TChildBaseFrame::FillTreeListFromMemo(WrappedLines(text_, TLContent_->font(), WrapWidth()).join(QLatin1Char('\n')),
                                          TLContent_);
    TLContent_->setUpdatesEnabled(true);
}

void TFloatDetail::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    SetText(text_);  // the lines wrapped anew to the new width
}

void TFloatDetail::CopyToClipboard() const { QGuiApplication::clipboard()->setText(text_); }

void ShowFloatDetail(const QString& title, const QString& text) {
    if (!g_detail) {
        g_detail = new TFloatDetail;
        const QScreen* screen = QGuiApplication::primaryScreen();
        // The available geometry leaves out space taken by the taskbar; without a screen, 1024 by
        // 768 is assumed.
        const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
        g_detail->move(FloatDetailPlace(area, g_detail->frameGeometry().size()));
    }
    g_detail->setWindowTitle(title);
    g_detail->SetText(text);
    g_detail->show();
}

void CloseFloatDetail() {
    // Gone at once, not later from the event loop: the viewer library that draws it may be
    // unloaded before then.
    if (TFloatDetail* detail = g_detail.data()) {
        detail->hide();
        // This also nulls g_detail, so a second call does nothing.
        delete detail;
    }
}

TFloatDetail* FloatDetail() { return g_detail; }

}  // namespace corvane
