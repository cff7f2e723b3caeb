// The senior managers page: current managers, latest changes, a person's data.
#pragma once

#include <QString>
#include <memory>

#include "fundamentals/core/decoders/StockPageFiles.h"
#include "fundamentals/viewer/ChildBaseFrame.h"

class QLabel;
class QPlainTextEdit;

namespace corvane {

class TF10ListView;

// "2001年", "2001-05", "2001-05-18": a date given as a year, a month or a day.
QString FormatYmdText(std::int32_t value);

// Two lists of the same columns (a row per person, the category on its first row only) and a
// floating panel of the person whose name was clicked.
class TGGRYFrame : public TChildBaseFrame {
public:
    // `area`: the folder of the files' area ("Stock"; the convertible bonds use "Debt/ZZ").
    explicit TGGRYFrame(std::string_view area = f10::kStockArea);

    void SetInnerCode(std::int64_t innerCode) override;
    void ResetView() override;
    void DoClick() override;

    TF10ListView* Managers() const { return tlManager_; }
    TF10ListView* Changes() const { return tlNewManager_; }
    QWidget* Detail() const { return pnlDetail_; }
    QLabel* DetailTitle() const { return detailTitle_; }
    TF10ListView* Resume() const { return tlResume_; }
    QPlainTextEdit* ResumeMemo() const { return memoResume_; }
    QPlainTextEdit* OtherPostsMemo() const { return memoOtherPost_; }
    QWidget* ResumePart() const { return resumePart_; }
    QWidget* OtherPostsPart() const { return otherPart_; }
    QLabel* Note() const { return note_; }
    QLabel* DateLabel() const { return lblDate1_; }
    // Opens the person of a list's row as a click on its name does.
    void ClickCell(TF10ListView* list, int row, int column);

    static constexpr int kWidth = 700;

protected:
    void PageMessage(std::uint32_t msg, platform::WParam wParam, platform::LParam lParam) override;

private:
    void ShowData();
    void AddPersonRow(TF10ListView* list, std::size_t index);
    void ShowPersonDetail(const f10::TStockGGRYInfo& row);
    void Layout();

    f10::TManagersItem* item_ = nullptr;
    // The record the lists show: their rows refer to it by index.
    std::shared_ptr<const f10::TStockGGRYRec> shown_;
    QWidget* pnlManager_;
    QWidget* pnlTitle_;
    QLabel* lblDate1_;
    TF10ListView* tlManager_;
    QLabel* note_;
    QWidget* pnlNewManager_;
    QWidget* pnlTitle2_;
    QLabel* lblDate2_;
    TF10ListView* tlNewManager_;
    QWidget* pnlBottom_;
    QWidget* pnlDetail_;
    QLabel* detailTitle_;
    TF10ListView* tlResume_;
    QWidget* resumePart_;
    QPlainTextEdit* memoResume_;
    QWidget* otherPart_;
    QPlainTextEdit* memoOtherPost_;
    QLabel* hideBar_;
};

}  // namespace corvane
