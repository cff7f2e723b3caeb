// The profile and point-and-figure dialogs: the shared panel, the date rules, and the help window.
#include "quote/charts/boxcharts/BoxChartForms.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include "platform/GbText.h"
#include "quote/charts/boxcharts/BoxChartText.h"
#include "quote/charts/technical/BaseKLine.h"

namespace velmora {
namespace {

// Builds two chart dialogs, a price profile and a point-and-figure chart, on one shared panel.
// ShowChart takes a series and bar positions and fills the boxes; the first show event then draws.
// ReDraw reads the edits, draws into an off-screen image and clears firstTime_, after which a
// resize draws again with the settings last applied. Changes in the date and number boxes only
// move begin_ and end_; the picture follows at the next ReDraw. Code that sets a box itself raises
// quiet_ to hold back the change handlers.
constexpr QRgb kPanelGrey = 0xFFE2E2E2;

QString Gb(const std::string& text) { return QString::fromStdString(platform::GbToUtf8(text)); }

// A number typed into an edit; nullopt when it is not one.
std::optional<double> Number(const QLineEdit& edit) {
    bool ok = false;
    const double value = edit.text().trimmed().toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

const TSpecialFormTexts kSiDuTexts{
    QStringLiteral("四度空间图"), QSize(793, 575), QString(), QStringLiteral("分区数："), QString(),
    QStringLiteral("价格步长："), QStringLiteral("K线个数："), QStringLiteral("1"),
    {QStringLiteral("您可以手动调节交"), QStringLiteral("易日个数、价格步"), QStringLiteral("长、K线个数，以"),
     QStringLiteral("及窗口大小，以获"), QStringLiteral("得最佳显示效果")},
    QStringLiteral("计   算"), false, 2};

const TSpecialFormTexts kOXTexts{
    QStringLiteral("OX图"), QSize(769, 566), QStringLiteral("距现在："), QString(), QStringLiteral("个交易日"),
    QStringLiteral("格值："), QStringLiteral("阻力格："), QStringLiteral("3"),
    {QStringLiteral("您可以手动调节交"), QStringLiteral("易日个数、格值、"), QStringLiteral("阻力格值，以及窗"),
     QStringLiteral("口大小，以获得最"), QStringLiteral("佳显示效果")},
    QStringLiteral("重   画"), true, 1};

// A date's place in the result is its bar's index in the series. The date boxes rely on this, as
// their row numbers go straight into begin_ and end_.
std::vector<std::int32_t> DatesOf(const TBaseKLine& series) {
    std::vector<std::int32_t> dates;
    for (std::size_t i = 0; i < series.GetBarCount(); ++i) dates.push_back(series.GetBar(static_cast<std::int64_t>(i)).date);
    return dates;
}

}  // namespace

// --- Drawing picture -----------------------------------------------------------------------------

TDrawingImage::TDrawingImage(QWidget* parent) : QWidget(parent) { NewImage(); }

void TDrawingImage::NewImage() {
    // A QImage with no width or height is null and cannot be painted on, hence at least 1 x 1.
    image_ = QImage(std::max(width(), 1), std::max(height(), 1), QImage::Format_RGB32);
    image_.fill(Qt::black);
}

// The inner block ends the canvas scope before update() asks for a repaint. paintEvent later
// copies the finished image, so a drawing may be made at any time, outside a paint event.
void TDrawingImage::DrawWith(const std::function<void()>& draw) {
    {
        TCanvasScope scope(canvas_, image_);
        draw();
    }
    update();
}

void TDrawingImage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, image_);
}

void TDrawingImage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The image itself keeps its size here; the dialog's handler makes the new one. OnResize is
    // still empty while the base dialog is being built, hence the test.
    if (OnResize) OnResize();
}

// --- Help ----------------------------------------------------------------------------------------

QImage HelpPicture(int kind) {
    QImage picture(420, 260, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(16);
    painter.setFont(font);
    const QStringList lines =
        kind == 1 ? QStringList{QStringLiteral("OX图"), QStringLiteral("X：收盘价上涨一格或以上"),
                                QStringLiteral("O：收盘价下跌一格或以上"), QStringLiteral("不足一格的变动不画"),
                                QStringLiteral("短于阻力格数的列被滤去"), QStringLiteral("格值为0时自动取价格区间的四十分之一")}
                  : QStringList{QStringLiteral("四度空间图"), QStringLiteral("每个分区用一个字母表示"),
                                QStringLiteral("分区经过的价格行都记上该字母"), QStringLiteral("每行的字母向左靠拢"),
                                QStringLiteral("四组分别为全部及前四分之一、一半、四分之三的分区"),
                                QStringLiteral("价格步长为0时自动取四十行")};
    // Both texts have six lines: 34 pixels apart from 30 on, the last baseline is at 200, inside
    // the height of 260.
    int y = 30;
    for (const QString& line : lines) {
        painter.drawText(20, y, line);
        y += 34;
    }
    return picture;
}

void ShowHelp(int kind, QWidget* parent) {
    QDialog help(parent, Qt::Tool);
    help.setWindowTitle(QStringLiteral("帮助"));
    auto* picture = new QLabel(&help);
    picture->setObjectName(kind == 1 ? QStringLiteral("imgOX") : QStringLiteral("imgSiDu"));
    picture->setPixmap(QPixmap::fromImage(HelpPicture(kind)));
    auto* layout = new QVBoxLayout(&help);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(picture);
    auto* enter = new QPushButton(&help);  // Enter closes, as Escape does
    enter->setDefault(true);
    enter->setFixedSize(0, 0);
    QObject::connect(enter, &QPushButton::clicked, &help, &QDialog::accept);
    help.exec();
}

// --- Shared panel --------------------------------------------------------------------------------

TSpecialGraphBaseForm::TSpecialGraphBaseForm(const TSpecialFormTexts& texts, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), helpKind_(texts.helpKind) {
    setWindowTitle(texts.caption);
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(13);
    setFont(font);
    resize(texts.clientSize);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(1, 1, 1, 1);
    outer->setSpacing(0);

    // Title bar: dragging it moves the window.
    titleBar_ = new QWidget(this);
    titleBar_->setObjectName(QStringLiteral("pnl2"));
    titleBar_->setFixedHeight(25);
    titleBar_->setAutoFillBackground(true);
    QPalette grey = titleBar_->palette();
    grey.setColor(QPalette::Window, QColor::fromRgb(kPanelGrey));
    titleBar_->setPalette(grey);
    titleBar_->installEventFilter(this);
    auto* title = new QHBoxLayout(titleBar_);
    title->setContentsMargins(6, 0, 2, 0);
    lblCaption = new QLabel(texts.caption, titleBar_);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    lblCaption->installEventFilter(this);
    title->addWidget(lblCaption, 1);
    auto titleButton = [&](const char* objectName, const QString& text, auto slot) {
        auto* button = new QToolButton(titleBar_);
        button->setObjectName(QString::fromLatin1(objectName));
        button->setText(text);
        button->setAutoRaise(true);
        connect(button, &QToolButton::clicked, this, slot);
        title->addWidget(button);
    };
    titleButton("RzBmpButton3", QStringLiteral("❐"), [this] { showNormal(); });
    titleButton("RzBmpButton4", QStringLiteral("□"), [this] { showMaximized(); });
    titleButton("btnClose", QStringLiteral("×"), [this] { reject(); });
    outer->addWidget(titleBar_);

    auto* body = new QHBoxLayout;
    body->setSpacing(0);
    outer->addLayout(body, 1);

    // Left panel.
    auto* left = new QWidget(this);
    left->setObjectName(QStringLiteral("pnl1"));
    left->setFixedWidth(146);
    left->setAutoFillBackground(true);
    left->setPalette(grey);
    auto* column = new QVBoxLayout(left);
    auto* dates = new QGroupBox(left);
    auto* datesLayout = new QVBoxLayout(dates);
    datesLayout->addWidget(new QLabel(QStringLiteral("起始交易日："), dates));
    cbbBeginDate = new QComboBox(dates);
    cbbBeginDate->setObjectName(QStringLiteral("cbbBeginDate"));
    cbbBeginDate->setMaxVisibleItems(16);
    // Off for the profile, whose begin follows from the end, the spin value and the bar count
    // (SyncBegin).
    cbbBeginDate->setEnabled(texts.beginEnabled);
    datesLayout->addWidget(cbbBeginDate);
    datesLayout->addWidget(new QLabel(QStringLiteral("终止交易日："), dates));
    cbbEndDate = new QComboBox(dates);
    cbbEndDate->setObjectName(QStringLiteral("cbbEndDate"));
    cbbEndDate->setMaxVisibleItems(16);
    datesLayout->addWidget(cbbEndDate);
    column->addWidget(dates);

    auto* figures = new QGroupBox(texts.dayGroupCaption, left);
    auto* figuresLayout = new QVBoxLayout(figures);
    auto* spinRow = new QHBoxLayout;
    if (!texts.spinLabel.isEmpty()) spinRow->addWidget(new QLabel(texts.spinLabel, figures));
    seTradeDate = new QSpinBox(figures);
    seTradeDate->setObjectName(QStringLiteral("seTradeDate"));
    seTradeDate->setRange(1, 1);
    spinRow->addWidget(seTradeDate, 1);
    if (!texts.spinSuffix.isEmpty()) spinRow->addWidget(new QLabel(texts.spinSuffix, figures));
    figuresLayout->addLayout(spinRow);
    figuresLayout->addWidget(new QLabel(texts.stepLabel, figures));
    edtGeZhi = new QLineEdit(QStringLiteral("0.27"), figures);
    edtGeZhi->setObjectName(QStringLiteral("edtGeZhi"));
    edtGeZhi->setMaxLength(8);
    // Digits with at most one point: no sign or exponent can be typed, but the text may be empty
    // or a lone point, which ReDraw takes as 0.
    edtGeZhi->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*\\.?[0-9]*")), edtGeZhi));
    figuresLayout->addWidget(edtGeZhi);
    figuresLayout->addWidget(new QLabel(texts.countLabel, figures));
    edtZuLiGe = new QLineEdit(texts.countDefault, figures);
    edtZuLiGe->setObjectName(QStringLiteral("edtZuLiGe"));
    edtZuLiGe->setMaxLength(8);
    edtZuLiGe->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edtZuLiGe));
    figuresLayout->addWidget(edtZuLiGe);
    column->addWidget(figures);

    auto* note = new QGroupBox(QStringLiteral("说明："), left);
    auto* noteLayout = new QVBoxLayout(note);
    noteLayout->addWidget(new QLabel(texts.note.join(QLatin1Char('\n')), note));
    column->addWidget(note);

    auto button = [&](const char* objectName, const QString& text) {
        auto* b = new QPushButton(text, left);
        b->setObjectName(QString::fromLatin1(objectName));
        // Buttons in a QDialog are auto-default unless told otherwise, and Enter could then press
        // one.
        b->setAutoDefault(false);
        column->addWidget(b);
        return b;
    };
    btnReDraw = button("btnReDraw", texts.redraw);
    QPushButton* help = button("RzBmpButton1", QStringLiteral("帮   助"));
    QPushButton* close = button("RzBmpButton2", QStringLiteral("关   闭"));
    column->addStretch(1);
    body->addWidget(left);

    // Drawing panel with an 8-pixel border.
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("pnlDraw"));
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(8, 8, 8, 8);
    image = new TDrawingImage(panel);
    panelLayout->addWidget(image);
    body->addWidget(panel, 1);

    connect(btnReDraw, &QPushButton::clicked, this, [this] { ReDraw(); });
    connect(help, &QPushButton::clicked, this, [this] { ShowHelp(helpKind_, this); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // These signals also fire when code sets a box, and within that same call, so raising quiet_
    // around the call is enough to hold the handlers back. The step edit has no handler: its text
    // counts at the next ReDraw.
    connect(seTradeDate, &QSpinBox::valueChanged, this, [this] {
        if (!quiet_) SpinChanged();
    });
    connect(cbbBeginDate, &QComboBox::currentIndexChanged, this, [this] {
        if (!quiet_) BeginChanged();
    });
    connect(cbbEndDate, &QComboBox::currentIndexChanged, this, [this] {
        if (!quiet_) EndChanged();
    });
    connect(edtZuLiGe, &QLineEdit::textChanged, this, [this] {
        if (!quiet_) CountEdited();
    });
}

void TSpecialGraphBaseForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A ReDraw that finds no bars returns before it clears firstTime_, so the next show tries
    // again.
    if (firstTime_) ReDraw();
}

void TSpecialGraphBaseForm::keyPressEvent(QKeyEvent* event) {
    // Enter in an edit redraws nothing by itself; Escape closes.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return;
    QDialog::keyPressEvent(event);
}

bool TSpecialGraphBaseForm::eventFilter(QObject* watched, QEvent* event) {
    // The window has no system frame, so the press is handed to the window system, which carries
    // out the whole move. windowHandle() is null until the native window exists; the press is
    // consumed even then.
    if ((watched == titleBar_ || watched == lblCaption) && event->type() == QEvent::MouseButtonPress) {
        if (QWindow* window = windowHandle()) window->startSystemMove();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TSpecialGraphBaseForm::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QColor::fromRgb(kPanelGrey));
    // An outline drawn with a one-pixel pen covers one pixel more than the width given: in a
    // window 793 wide, 792 reaches from column 0 to 792. It lies in the one-pixel margin of the
    // outer layout.
    painter.drawRect(0, 0, width() - 1, height() - 1);
}

void TSpecialGraphBaseForm::FillDateBoxes(const std::vector<std::int32_t>& dates) {
    if (dates.empty()) return;
    // Clearing a box and adding its first item change the current index; without quiet_ the
    // handlers could overwrite begin_ and end_ before their rows are selected below.
    quiet_ = true;
    cbbBeginDate->clear();
    cbbEndDate->clear();
    for (std::int32_t date : dates) {
        cbbBeginDate->addItem(QString::number(date));
        cbbEndDate->addItem(QString::number(date));
    }
    const int count = static_cast<int>(dates.size());
    if (begin_ < count) cbbBeginDate->setCurrentIndex(begin_);
    if (end_ < count) cbbEndDate->setCurrentIndex(end_);
    // The new range clamps the value: 250 dates allow 1 to 249, so a spin of 300 becomes 249. A
    // single date still leaves the valid range 1 to 1.
    const int value = seTradeDate->value();
    seTradeDate->setRange(1, std::max(count - 1, 1));
    seTradeDate->setValue(value);
    quiet_ = false;
}

// Moves the begin box without a call of BeginChanged, then takes begin_ from the row the box
// accepted. An index outside the list selects no row, and begin_ keeps its value.
void TSpecialGraphBaseForm::SelectBegin(int index) {
    quiet_ = true;
    cbbBeginDate->setCurrentIndex(index);
    quiet_ = false;
    if (cbbBeginDate->currentIndex() >= 0) begin_ = cbbBeginDate->currentIndex();
}

void TSpecialGraphBaseForm::SetSpin(int value) {
    quiet_ = true;
    // setValue clamps to the maximum, so a larger value must raise it first. With 250 dates the
    // range ends at 249, but the span from bar 0 to bar 249 counts 250.
    if (value > seTradeDate->maximum()) seTradeDate->setMaximum(value);
    seTradeDate->setValue(value);
    quiet_ = false;
}

void TSpecialGraphBaseForm::SetCaptionText(const QString& chart, std::int32_t beginDate, std::int32_t endDate) {
    const QString caption = QStringLiteral("(") + QString::fromStdString(codeText) + QStringLiteral(" ") + Gb(name) +
                            QStringLiteral(")") + chart + QStringLiteral("，时间区间：") + ChineseDate(beginDate) +
                            QStringLiteral("至") + ChineseDate(endDate);
    // The label is the title seen in the frameless window; the window title is what the desktop
    // lists.
    lblCaption->setText(caption);
    setWindowTitle(caption);
}

// --- Profile dialog ------------------------------------------------------------------------------

TSiDuGraphForm::TSiDuGraphForm(QWidget* parent) : TSpecialGraphBaseForm(kSiDuTexts, parent), draw_(image->Canvas()) {
    image->OnResize = [this] {
        if (firstTime_) return;
        // The new image comes first, as the bounds are read from it. Unlike ReDraw, this does not
        // read the edits again and repeats the drawing with the range last set.
        image->NewImage();
        image->DrawWith([this] {
            draw_.SetBounds(TRect{0, 0, image->Image().width(), image->Image().height()});
            draw_.Draw();
        });
    };
}

// The bars are loaded first because FillDates takes its dates from draw_. With more than twelve
// bars the begin moves to twelve before the end: first 100 and last 249 give 237, which SyncBegin
// also finds for a spin of 12 and one bar per letter. The spin is set before the boxes are filled,
// so that FillDateBoxes can clamp it to the series: 8 bars leave 7.
void TSiDuGraphForm::ShowChart(const TBaseKLine& series, int first, int last, int visibleCount) {
    begin_ = first;
    end_ = last;
    draw_.LoadBars(series);
    if (last - first + 1 > 12) begin_ = end_ - 12;
    SetSpin(12);
    lblCaption->setText(QStringLiteral("四度空间图"));
    FillDates();
    SelectBegin(begin_);
}

void TSiDuGraphForm::FillDates() {
    std::vector<std::int32_t> dates;
    for (const TSiDuBar& bar : draw_.Bars()) dates.push_back(bar.date);
    FillDateBoxes(dates);
}

// Only a number below 1 is rewritten in the edit, under quiet_ so that CountEdited does not move
// the begin. An empty edit counts as 1 and stays empty.
int TSiDuGraphForm::BarsPerLetter() {
    const std::optional<double> count = Number(*edtZuLiGe);
    if (!count) return 1;
    if (*count < 1) {
        quiet_ = true;
        edtZuLiGe->setText(QStringLiteral("1"));
        quiet_ = false;
        return 1;
    }
    return static_cast<int>(*count);
}

void TSiDuGraphForm::ReDraw() {
    if (draw_.BarCount() == 0) return;
    image->NewImage();
    const TRect bounds{0, 0, image->Image().width(), image->Image().height()};
    image->DrawWith([&] {
        draw_.SetBounds(bounds);
        float step = static_cast<float>(Number(*edtGeZhi).value_or(0));
        const int barsPerLetter = BarsPerLetter();
        // The first drawing takes a fortieth of the price range as the step and reads it back from
        // the edit, so that it uses the rounded figure the user sees: 10.00 to 11.35 gives
        // 0.03375, shown and used as 0.034.
        if (firstTime_) {
            draw_.ComputeRange(begin_, end_);
            step = (draw_.Highest() - draw_.Lowest()) / 40;
            edtGeZhi->setText(QString::number(step, 'f', 3));
            step = static_cast<float>(Number(*edtGeZhi).value_or(0));
        }
        draw_.SetRange(begin_, end_, step, barsPerLetter);
        draw_.Draw();
    });
    // From here on a resize draws again, the spin box moves the begin, and the step comes from the
    // edit alone.
    firstTime_ = false;
    const auto& bars = draw_.Bars();
    // A position outside the bars gives date 0 instead of a read past the end.
    const auto dateOf = [&](int i) { return i >= 0 && i < static_cast<int>(bars.size()) ? bars[static_cast<std::size_t>(i)].date : 0; };
    SetCaptionText(QStringLiteral("四度空间图"), dateOf(begin_), dateOf(end_));
}

void TSiDuGraphForm::SyncBegin() {
    if (seTradeDate->text().trimmed().isEmpty()) return;
    const std::optional<double> count = Number(*edtZuLiGe);
    if (!count) return;
    // The span is the bars per letter times the spin value: end 249, 2 bars and a spin of 12 give
    // 249 - 24 = 225. A begin before the first bar becomes 0.
    const int begin = std::max(end_ - static_cast<int>(*count) * seTradeDate->value(), 0);
    SelectBegin(begin);
}

void TSiDuGraphForm::SpinChanged() {
    if (!firstTime_) SyncBegin();
}

void TSiDuGraphForm::EndChanged() {
    // A box without a selection reports -1, which must not become a bar position. The begin then
    // moves along with the end.
    if (cbbEndDate->currentIndex() >= 0) end_ = cbbEndDate->currentIndex();
    SyncBegin();
}

void TSiDuGraphForm::CountEdited() {
    // While the edit is empty, as between two typed figures, the begin stays where it is.
    if (!edtZuLiGe->text().trimmed().isEmpty()) SyncBegin();
}

// --- Point-and-figure dialog ---------------------------------------------------------------------

TOXGraphForm::TOXGraphForm(QWidget* parent) : TSpecialGraphBaseForm(kOXTexts, parent), draw_(image->Canvas()) {
    image->OnResize = [this] {
        if (firstTime_) return;
        image->NewImage();
        image->DrawWith([this] {
            draw_.SetBounds(TRect{0, 0, image->Image().width(), image->Image().height()});
            draw_.Draw();
        });
    };
}

// Only a pointer to the series is kept, and FillDates and ReDraw read through it later, so the
// series must live as long as the dialog uses it. begin_ and end_ are set before FillDates, which
// selects their rows.
void TOXGraphForm::ShowChart(TBaseKLine& series, int first, int last, int visibleCount) {
    begin_ = first;
    end_ = last;
    series_ = &series;
    SetSpin(std::max(visibleCount, 1));
    lblCaption->setText(QStringLiteral("OX图"));
    FillDates();
}

void TOXGraphForm::FillDates() {
    if (series_) FillDateBoxes(DatesOf(*series_));
}

void TOXGraphForm::ReDraw() {
    if (!series_ || series_->GetBarCount() == 0) return;
    image->NewImage();
    const TRect bounds{0, 0, image->Image().width(), image->Image().height()};
    image->DrawWith([&] {
        draw_.SetBounds(bounds);
        float box = static_cast<float>(Number(*edtGeZhi).value_or(0));
        // 3 stands when the edit holds no number. A 0 is replaced in the edit too, under quiet_ so
        // that the change handler is not called.
        int reversal = 3;
        if (const std::optional<double> count = Number(*edtZuLiGe)) {
            if (*count < 1) {
                quiet_ = true;
                edtZuLiGe->setText(QStringLiteral("3"));
                quiet_ = false;
            } else {
                reversal = static_cast<int>(*count);
            }
        }
        draw_.SetSeries(series_);
        if (firstTime_) {
            // The high and low are fields of the series and are not worked out here for begin_ to
            // end_, as the profile does with ComputeRange. The rounded text is read back here as
            // well.
            box = (series_->rangeHigh - series_->rangeLow) / 40;
            edtGeZhi->setText(QString::number(box, 'f', 3));
            box = static_cast<float>(Number(*edtGeZhi).value_or(0));
        }
        draw_.SetRange(begin_, end_, box, reversal);
        draw_.Draw();
    });
    firstTime_ = false;
    SetCaptionText(QStringLiteral("OX图"), series_->GetBar(begin_).date, series_->GetBar(end_).date);
}

void TOXGraphForm::SpinChanged() {
    if (firstTime_ || seTradeDate->text().trimmed().isEmpty()) return;
    // Counts back from the end: end 249 and a spin of 20 give 229, and a spin larger than the end
    // gives bar 0.
    SelectBegin(std::max(end_ - seTradeDate->value(), 0));
}

void TOXGraphForm::BeginChanged() {
    begin_ = cbbBeginDate->currentIndex();
    // A begin after the end is pulled back to it: end 200 and begin 230 give 200 for both and a
    // spin of 1. SelectBegin and SetSpin raise quiet_, so neither this handler nor SpinChanged is
    // called in turn.
    if (end_ < begin_) {
        SelectBegin(end_);
        begin_ = end_;
    }
    SetSpin(end_ - begin_ + 1);
}

void TOXGraphForm::EndChanged() {
    end_ = cbbEndDate->currentIndex();
    // Here the end wins: choosing 150 while the begin is 200 moves the begin to 150 too. Otherwise
    // the begin stays, unlike in the profile, and the spin takes the new span: 100 to 150 gives
    // 51.
    if (end_ < begin_) {
        SelectBegin(end_);
        begin_ = end_;
    }
    SetSpin(end_ - begin_ + 1);
}

}  // namespace velmora
