// The floating detail window.
#include "fundamentals/market/FloatDetail.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScreen>
#include <QVBoxLayout>

#include "fundamentals/viewer/ViewerStyle.h"

namespace corvane {
namespace {

QPointer<TFloatDetail> g_detail;

}  // namespace

QPoint FloatDetailPlace(const QRect& workArea, const QSize& frame) {
    return {workArea.x() + workArea.width() - frame.width(), workArea.y() + workArea.height() - frame.height()};
}

TFloatDetail::TFloatDetail() : QWidget(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint) {
    setObjectName("frmFloatDetail");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("查看明细"));
    setFont(ViewerFont());
    resize(kClientWidth, kClientHeight);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    MemoText_ = new QPlainTextEdit(this);
    MemoText_->setObjectName("MemoText");
    MemoText_->setReadOnly(true);
    MemoText_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    MemoText_->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* copy = new QAction(QStringLiteral("复制到剪贴板"), MemoText_);
    copy->setObjectName("N1");
    connect(copy, &QAction::triggered, this, [this] { CopyToClipboard(); });
    MemoText_->addAction(copy);
    layout->addWidget(MemoText_);
}

void TFloatDetail::SetText(const QString& text) {
    text_ = text;
    MemoText_->setPlainText(text);
}

void TFloatDetail::CopyToClipboard() const { QGuiApplication::clipboard()->setText(text_); }

void ShowFloatDetail(const QString& title, const QString& text) {
    if (!g_detail) {
        g_detail = new TFloatDetail;
        const QScreen* screen = QGuiApplication::primaryScreen();
        const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
        g_detail->move(FloatDetailPlace(area, g_detail->frameGeometry().size()));
    }
    g_detail->setWindowTitle(title);
    g_detail->SetText(text);
    g_detail->show();
}

void CloseFloatDetail() {
    if (g_detail) g_detail->close();
}

TFloatDetail* FloatDetail() { return g_detail; }

}  // namespace corvane
