// The dialogs of the profile and point-and-figure charts, and their help window.
#pragma once

#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "quote/charts/boxcharts/PointFigure.h"
#include "quote/charts/boxcharts/ProfileChart.h"

namespace velmora {

// The picture the charts draw on; it asks for a new picture of its size after each resize.
class TDrawingImage : public QWidget {
public:
    explicit TDrawingImage(QWidget* parent = nullptr);
    QImage& Image() { return image_; }
    TCanvas& Canvas() { return canvas_; }
    // A fresh black picture of the widget's size.
    void NewImage();
    // Runs `draw` with the canvas on the picture, then shows it.
    void DrawWith(const std::function<void()>& draw);
    std::function<void()> OnResize;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QImage image_;
    TCanvas canvas_;
};

// The help window: kind 1 the point-and-figure help, kind 2 the profile help. Modal.
void ShowHelp(int kind, QWidget* parent = nullptr);
// The help window's picture of a kind, as it is shown.
QImage HelpPicture(int kind);

// What the two dialogs' panels differ in.
struct TSpecialFormTexts {
    QString caption;
    QSize clientSize;
    QString dayGroupCaption;  // grp2
    QString spinLabel, spinSuffix;
    QString stepLabel;
    QString countLabel, countDefault;
    QStringList note;
    QString redraw;
    bool beginEnabled;
    int helpKind;
};

// The dialog panel both charts share: title bar, date boxes, spin, two edits, note, buttons and
// the drawing picture. Escape closes.
class TSpecialGraphBaseForm : public QDialog {
public:
    TSpecialGraphBaseForm(const TSpecialFormTexts& texts, QWidget* parent);

    std::string codeText;
    std::string name;  // GB2312

    QComboBox* cbbBeginDate = nullptr;
    QComboBox* cbbEndDate = nullptr;
    QSpinBox* seTradeDate = nullptr;
    QLineEdit* edtGeZhi = nullptr;
    QLineEdit* edtZuLiGe = nullptr;
    QPushButton* btnReDraw = nullptr;
    QLabel* lblCaption = nullptr;
    TDrawingImage* image = nullptr;

    int BeginIndex() const { return begin_; }
    int EndIndex() const { return end_; }
    bool FirstTime() const { return firstTime_; }
    virtual void ReDraw() = 0;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // Both date boxes hold every date; the spin runs from 1 to the number of bars - 1.
    void FillDateBoxes(const std::vector<std::int32_t>& dates);
    void SelectBegin(int index);
    void SetSpin(int value);  // without running the spin's change rule
    void SetCaptionText(const QString& chart, std::int32_t beginDate, std::int32_t endDate);
    virtual void SpinChanged() {}
    virtual void BeginChanged() {}
    virtual void EndChanged() {}
    virtual void CountEdited() {}

    int begin_ = 0;
    int end_ = 0;
    bool firstTime_ = true;
    bool quiet_ = false;  // set while the dialog itself moves its controls

private:
    QWidget* titleBar_ = nullptr;
    int helpKind_;
};

class TSiDuGraphForm final : public TSpecialGraphBaseForm {
public:
    explicit TSiDuGraphForm(QWidget* parent = nullptr);
    void ShowChart(const TBaseKLine& series, int first, int last, int visibleCount);
    void ReDraw() override;
    TSiDuDraw& Drawing() { return draw_; }

private:
    void FillDates();
    void SyncBegin();
    void SpinChanged() override;
    void EndChanged() override;
    void CountEdited() override;
    int BarsPerLetter();

    TSiDuDraw draw_;
};

class TOXGraphForm final : public TSpecialGraphBaseForm {
public:
    explicit TOXGraphForm(QWidget* parent = nullptr);
    // The series must outlive the dialog.
    void ShowChart(TBaseKLine& series, int first, int last, int visibleCount);
    void ReDraw() override;
    TOXDraw& Drawing() { return draw_; }

private:
    void FillDates();
    void SpinChanged() override;
    void BeginChanged() override;
    void EndChanged() override;

    TBaseKLine* series_ = nullptr;
    TOXDraw draw_;
};

}  // namespace velmora
