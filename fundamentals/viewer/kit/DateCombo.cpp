// The date combo of pages with dated files.
#include "fundamentals/viewer/kit/DateCombo.h"

#include <QSignalBlocker>
#include <algorithm>

#include "fundamentals/viewer/ViewerStyle.h"

namespace corvane {

TDateCombo::TDateCombo(QWidget* parent) : QComboBox(parent) {
    setFont(ViewerFont());
    setMinimumWidth(123);
    connect(this, &QComboBox::activated, this, [this] { Changed(); });
}

bool TDateCombo::Fill(const std::vector<std::uint32_t>& dates, const std::function<QString(std::uint32_t)>& format) {
    // The same security's list again (a late or repeated answer) keeps the date the user chose in
    // it; a new list, or another security's, starts at its first date.
    const std::uint32_t chosen = SelectedDate();
    bool same = filledFor_ == security_ && count() == static_cast<int>(dates.size());
    filledFor_ = security_;
    for (int i = 0; same && i < count(); ++i) same = itemData(i).toUInt() == dates[static_cast<std::size_t>(i)];
    {
        const QSignalBlocker quiet(this);
        clear();
        for (std::uint32_t date : dates) addItem(format(date), QVariant::fromValue<uint>(date));
        if (count() == 0) addItem(QStringLiteral("日期列表为空"), QVariant::fromValue<uint>(0));
        const int kept = same && chosen != 0 ? findData(QVariant::fromValue<uint>(chosen)) : -1;
        setCurrentIndex(std::max(kept, 0));
    }
    Changed();
    return !dates.empty();
}

std::uint32_t TDateCombo::SelectedDate() const {
    return currentIndex() < 0 ? 0 : currentData().toUInt();
}

void TDateCombo::Changed() {
    const std::uint32_t date = SelectedDate();
    if (date != 0 && OnDateChosen) OnDateChosen(date);
}

}  // namespace corvane
