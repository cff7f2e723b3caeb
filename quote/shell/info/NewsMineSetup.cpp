// The info-mine settings dialog.
#include "quote/shell/info/NewsMineSetup.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cstring>

namespace velmora {

// Ties each info-mine setting to a check box and a profile flag through one table. The constructor
// lays out the boxes by the table's tab and group texts, showEvent loads the flags into them, and
// OkClick writes them back. A box has the same index in boxes_ as its row has in the table, and
// all three rely on that.
const std::vector<TNewsMineBox>& NewsMineBoxes() {
    static const std::vector<TNewsMineBox> rows = {
        {"股票", "K线", "研报", ProfileFlag::ShowHisYB},
        {"股票", "K线", "相关新闻动态", ProfileFlag::ShowHisXW},
        {"股票", "K线", "相关研究报告", ProfileFlag::ShowHisXGYB},
        {"股票", "K线", "公告", ProfileFlag::ShowHisGG},
        {"股票", "K线", "股票评级，历史预测数据", ProfileFlag::ShowHisYC},
        {"股票", "分时", "最新研报", ProfileFlag::ShowMinYB},
        {"股票", "分时", "相关新闻动态", ProfileFlag::ShowMinXW},
        {"股票", "分时", "相关研究报告", ProfileFlag::ShowMinXGYB},
        {"股票", "分时", "最新公告", ProfileFlag::ShowMinGG},
        {"股票", "分时", "股票评级，最新预测数据", ProfileFlag::ShowMinYC},
        {"大盘", "K线", "交易所信息", ProfileFlag::ShowHisJRTS},
        {"大盘", "K线", "宏观数据", ProfileFlag::ShowHisHGSJ},
        {"大盘", "K线", "一周交易备忘", ProfileFlag::ShowHisYZBW},
        {"大盘", "分时", "交易所信息", ProfileFlag::ShowMinJRTS},
        {"大盘", "分时", "宏观数据", ProfileFlag::ShowMinHGSJ},
        {"大盘", "分时", "一周交易备忘", ProfileFlag::ShowMinYZBW},
    };
    return rows;
}

TfrmNewsMineSetup::TfrmNewsMineSetup(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("信息地雷设置"));
    setFixedSize(435, 267);
    auto* tabs = new QTabWidget(this);
    tabs->setGeometry(8, 8, 419, 210);
    for (const char* tabName : {"股票", "大盘"}) {
        auto* page = new QWidget;
        auto* pageLayout = new QHBoxLayout(page);
        for (const char* groupName : {"K线", "分时"}) {
            auto* group = new QGroupBox(QString::fromUtf8(groupName), page);
            auto* groupLayout = new QVBoxLayout(group);
            const auto& rows = NewsMineBoxes();
            for (std::size_t i = 0; i < rows.size(); ++i) {
                // The texts are compared by content, as equal literals need not share an address.
                // A row whose tab or group matches neither loop would get no box, leaving a null
                // pointer that showEvent and OkClick would follow.
                if (std::strcmp(rows[i].tab, tabName) != 0 || std::strcmp(rows[i].group, groupName) != 0) continue;
                // Sized in full at the first match, because boxes are made in layout order but
                // stored by row number.
                if (boxes_.size() < rows.size()) boxes_.resize(rows.size(), nullptr);
                boxes_[i] = new QCheckBox(QString::fromUtf8(rows[i].caption), group);
                groupLayout->addWidget(boxes_[i]);
            }
            // The groups hold different numbers of boxes; the stretch takes the spare height and
            // keeps them at the top.
            groupLayout->addStretch();
            pageLayout->addWidget(group);
        }
        tabs->addTab(page, QString::fromUtf8(tabName));
    }
    btnOk_ = new QPushButton(QStringLiteral("确定"), this);
    btnOk_->setGeometry(262, 230, 75, 28);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setGeometry(347, 230, 75, 28);
    connect(btnOk_, &QPushButton::clicked, this, [this] { OkClick(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmNewsMineSetup::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    const TUserProfile profile;
    const auto& rows = NewsMineBoxes();
    // Read again on each showing, so ticks dropped by a cancel do not come back the next time.
    for (std::size_t i = 0; i < rows.size(); ++i) boxes_[i]->setChecked(profile.GetFlag(rows[i].flag));
}

void TfrmNewsMineSetup::OkClick() {
    TUserProfile profile;
    const auto& rows = NewsMineBoxes();
    // Flags are written only here, for changed and unchanged boxes alike; cancelling goes straight
    // to reject and writes none.
    for (std::size_t i = 0; i < rows.size(); ++i) profile.SetFlag(rows[i].flag, boxes_[i]->isChecked());
    accept();
}

}  // namespace velmora
