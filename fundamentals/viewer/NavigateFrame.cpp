// The start page of a container.
#include "fundamentals/viewer/NavigateFrame.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

#include "fundamentals/viewer/ViewerStyle.h"

namespace corvane {
namespace {

// A button picture: a rounded tile in one of six hues with the page's caption.
QPixmap TilePicture(const QSize& size, const QString& caption, int hue) {
    QPixmap picture(size);
    // A new pixmap has undefined content, and the corners outside the rounded tile have to stay
    // see-through.
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF tile = QRectF(picture.rect()).adjusted(3, 3, -3, -3);
    QLinearGradient fill(tile.topLeft(), tile.bottomLeft());
    fill.setColorAt(0, QColor::fromHsv(hue, 70, 250));
    fill.setColorAt(1, QColor::fromHsv(hue, 150, 215));
    QPainterPath path;
    path.addRoundedRect(tile, 12, 12);
    p.fillPath(path, fill);
    p.setPen(QPen(QColor::fromHsv(hue, 170, 170), 1.5));
    p.drawPath(path);
    // A small emblem: three bars of a chart.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 200));
    const qreal baseY = tile.top() + 52;
    for (int i = 0; i < 3; ++i) {
        // The hue shifts which bar is tallest, with heights of 14, 23 or 32. Hue 210 gives 210 /
        // 40 = 5, so the bars are 32, 14 and 23 high; hue 25 gives 14, 23 and 32. They grow
        // upwards from baseY.
        const qreal h = 14 + 9 * ((i + hue / 40) % 3);
        p.drawRoundedRect(QRectF(tile.left() + 18 + i * 14, baseY - h, 9, h), 2, 2);
    }
    p.setPen(QColor::fromHsv(hue, 200, 90));
    // Captions of more than five characters get the smaller font. The text starts 58 below the
    // tile's top, just under the bars, which end at 52.
    p.setFont(ViewerFont(caption.size() > 5 ? 15 : 18, true));
    p.drawText(tile.adjusted(8, 58, -8, -8), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, caption);
    return picture;
}

}  // namespace

// Builds one button for each entry of the plan. captionOf is used only during construction, so a
// reference is enough, while run is copied into every click handler because it is called later.
TNavigateFrame::TNavigateFrame(const TStartPagePlan& plan,
                               const std::function<std::string(const std::string&)>& captionOf,
                               std::function<void(const std::string& action)> run) {
    SetModule(plan.module);
    setFont(ViewerFont(16));
    resize(plan.width, plan.height);
    static constexpr int kHues[] = {210, 25, 140, 285, 0, 180};
    int index = 0;
    for (const TStartButtonPlan& button : plan.buttons) {
        // The frame is the parent and deletes the buttons; buttons_ only points to them.
        auto* widget = new QToolButton(this);
        widget->setObjectName(QString::fromStdString(button.name));
        widget->setGeometry(button.left, button.top, button.width, button.height);
        widget->setAutoRaise(true);
        widget->setFocusPolicy(Qt::NoFocus);
        widget->setText(QStringLiteral(" "));
        widget->setToolButtonStyle(Qt::ToolButtonIconOnly);
        const QSize size(button.width, button.height);
        // The hues repeat after six buttons, so the seventh, with index 6, is drawn in 210 again.
        widget->setIcon(QIcon(TilePicture(size, QString::fromStdString(captionOf(button.action)),
                                          kHues[index++ % std::size(kHues)])));
        // The icon fills the whole button; at the style's default icon size the tile would be
        // shrunk.
        widget->setIconSize(size);
        // The action name is copied, so a click does not depend on the plan still existing.
        QObject::connect(widget, &QToolButton::clicked, this, [run, action = button.action] { run(action); });
        buttons_.push_back(widget);
    }
}

QToolButton* TNavigateFrame::Button(const std::string& name) const {
    for (QToolButton* button : buttons_) {
        if (button->objectName().toStdString() == name) return button;
    }
    // No button has this object name, so callers must be ready for null.
    return nullptr;
}

}  // namespace corvane
