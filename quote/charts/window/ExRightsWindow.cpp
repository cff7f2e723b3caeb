// The modal list of a security's ex-rights records.
#include "quote/charts/window/ExRightsWindow.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/GbText.h"

namespace velmora {

// Shows ex-rights records in a read-only table inside a dialog that any key closes. The caller
// sets the code item, the records and the selected index before showing it; showEvent then runs
// Fill, which resets the grid, writes the label and rows and selects one. Keys arrive by two
// routes, the dialog's own keyPressEvent and an event filter on the grid, its viewport and the
// button, and both accept the dialog. Numbers are padded on the left, so 1.5 with two decimals
// becomes four spaces and "1.50".
QString QuanCellText(float value, int decimals) {
    if (value == 0) return QStringLiteral("-");
    const QString text = QStringLiteral("         ") + QString::number(double(value), 'f', decimals);
    return text.right(8);
}

namespace {

// Splits a date held as a yyyymmdd number: 20240605 / 10000 gives 2024, 202406 % 100 gives 06 and
// 20240605 % 100 gives 05, so the text is "2024-06-05".
QString DateText(std::int32_t date) {
    return QStringLiteral("%1-%2-%3")
        .arg(date / 10000, 4, 10, QLatin1Char('0'))
        .arg(date / 100 % 100, 2, 10, QLatin1Char('0'))
        .arg(date % 100, 2, 10, QLatin1Char('0'));
}

}  // namespace

// The child widgets get the dialog as parent, which deletes them with it. The two rows made here
// are only a start, since Fill sets the count from the records.
TfrmQuanInfo::TfrmQuanInfo(QWidget* owner) : QDialog(owner, Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint) {
    setWindowTitle(QStringLiteral("复权记录"));
    setWindowOpacity(220.0 / 255.0);
    auto* layout = new QVBoxLayout(this);
    codeName_ = new QLabel(this);
    grid_ = new QTableWidget(2, 6, this);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setFrameShape(QFrame::NoFrame);
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setDefaultSectionSize(16);
    grid_->horizontalHeader()->setDefaultSectionSize(56);
    grid_->setColumnWidth(0, 72);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid_->setHorizontalHeaderLabels({QStringLiteral("  复权日期"), QStringLiteral("送股比例"), QStringLiteral("转送比例"),
                                      QStringLiteral("利润分红"), QStringLiteral("配股比例"), QStringLiteral("配股价格")});
    auto* comments = new QLabel(QStringLiteral("[说明] 1. 送、转、配股比例以10为单位，即10送N等\n"
                                               "       2. 分红、配股价格的单位为元"),
                                this);
    auto* ok = new QPushButton(QStringLiteral("确认"), this);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(codeName_);
    layout->addWidget(grid_);
    layout->addWidget(comments);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    resize(480, 300);
    // The grid would take the arrows and letters for itself, the button Space and Enter.
    for (QWidget* control : {static_cast<QWidget*>(grid_), grid_->viewport(), static_cast<QWidget*>(ok)})
        control->installEventFilter(this);
}

// clearContents removes the cells but keeps the header labels, which are set only once, in the
// constructor.
void TfrmQuanInfo::Reset() {
    codeName_->setText(QStringLiteral("(股票名称)[代码]"));
    grid_->clearContents();
    grid_->setRowCount(2);
}

void TfrmQuanInfo::Fill() {
    Reset();
    // Code-table names are GB bytes.
    codeName_->setText(QString::fromStdString(platform::GbToUtf8(CodeItem.name)) + QStringLiteral("[") +
                       QString::fromStdString(CodeItem.code) + QStringLiteral("]"));
    // The header is the grid's own row, so the records are its rows.
    grid_->setRowCount(static_cast<int>(records_.size()));
    for (int row = 0; row < static_cast<int>(records_.size()); ++row) {
        const TQuanData& r = records_[static_cast<std::size_t>(row)];
        // The order must match the header labels set in the constructor. The dividend alone has
        // four decimals.
        const QString cells[6] = {DateText(r.date),
                                  QuanCellText(r.bonusShares, 2),
                                  QuanCellText(r.transferredShares, 2),
                                  QuanCellText(r.cashDividend, 4),
                                  QuanCellText(r.rightsShares, 2),
                                  QuanCellText(r.rightsPrice, 2)};
        for (int column = 0; column < 6; ++column) {
            auto* item = new QTableWidgetItem(cells[column]);
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The table takes ownership of the item, and deletes it when Reset clears the
            // contents.
            grid_->setItem(row, column, item);
        }
    }
    // The widths of the original cells are too narrow for this font: the texts decide.
    grid_->resizeColumnsToContents();
    // An index outside the records falls back to the first row: with 3 records, 3 or -1 selects
    // row 0. An empty list selects nothing.
    const int row = SelectedIndex >= 0 && SelectedIndex < static_cast<int>(records_.size()) ? SelectedIndex : 0;
    if (!records_.empty()) grid_->selectRow(row);
}

// Filling on show means that values set before exec() appear; changes made while the dialog is
// open need another Fill.
void TfrmQuanInfo::showEvent(QShowEvent* event) {
    Fill();
    QDialog::showEvent(event);
}

// The base is not called, so Escape accepts as well, where QDialog would reject.
void TfrmQuanInfo::keyPressEvent(QKeyEvent*) { accept(); }

bool TfrmQuanInfo::eventFilter(QObject* watched, QEvent* event) {
    // Tab and the arrows come as a shortcut check first; taken here, they come as key presses.
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    // Returning true stops the key here, so the grid does not move its selection and the button is
    // not pressed. A modifier such as Shift is a key press too and closes the dialog.
    if (event->type() == QEvent::KeyPress) {
        accept();
        return true;
    }
    // Other events, mouse clicks among them, go on to the controls as usual.
    return QDialog::eventFilter(watched, event);
}

}  // namespace velmora
