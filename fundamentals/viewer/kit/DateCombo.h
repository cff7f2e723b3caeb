// The date combo of pages with dated files.
#pragma once

#include <QComboBox>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

namespace corvane {

// A drop-down list of report dates, each entry carrying its yyyymmdd number. An empty date list
// gives the one entry "日期列表为空" carrying 0, which requests nothing.
class TDateCombo : public QComboBox {
public:
    explicit TDateCombo(QWidget* parent = nullptr);

    // Fills the combo with one entry per date in the list's order (the text by `format`), selects
    // entry 0 (or, when the same security's list comes again, the date chosen in it) and runs the
    // change at once. True when at least one date was added.
    bool Fill(const std::vector<std::uint32_t>& dates, const std::function<QString(std::uint32_t date)>& format);
    // The security whose lists come next: another security's list starts at its newest date even
    // when its dates equal the ones shown.
    void SetSecurity(std::int64_t innerCode) { security_ = innerCode; }
    // The date of the selected entry; 0 for none or the empty-list entry.
    std::uint32_t SelectedDate() const;

    // A date was chosen (not the empty-list entry): the page asks its item for that file.
    std::function<void(std::uint32_t date)> OnDateChosen;

private:
    void Changed();

    std::int64_t security_ = 0;
    std::int64_t filledFor_ = 0;  // the security of the list shown
};

}  // namespace corvane
