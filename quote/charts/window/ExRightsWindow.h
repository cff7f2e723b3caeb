// The modal list of a security's ex-rights records, opened from a K-line chart's ex-rights marker.
#pragma once

#include <QDialog>
#include <QString>
#include <vector>

#include "common/Tickerbook.h"
#include "quote/hub/records/HistoryRecords.h"

class QLabel;
class QTableWidget;

namespace velmora {

// A value of the grid: "-" for 0, else the number with `decimals` places right-aligned in 8.
QString QuanCellText(float value, int decimals);

class TfrmQuanInfo : public QDialog {
public:
    explicit TfrmQuanInfo(QWidget* owner = nullptr);

    common::TTickerbookItem CodeItem;
    int SelectedIndex = 0;

    void SetQuanList(const std::vector<TQuanData>& records) { records_ = records; }
    // Fills the label and the grid and selects the record's row; showing the window does it.
    void Fill();

    QTableWidget& Grid() const { return *grid_; }
    QLabel& CodeLabel() const { return *codeName_; }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // The window sees its controls' keys first: any key closes it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Reset();

    QLabel* codeName_ = nullptr;
    QTableWidget* grid_ = nullptr;
    std::vector<TQuanData> records_;
};

}  // namespace velmora
