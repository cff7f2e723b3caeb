// The price table's own stocks and custom boards: adding and removing own stocks, the custom-board
// menu of the market tabs and the row menu.
#include <filesystem>

#include "platform/GbText.h"
#include "quote/lists/pricetable/OwnStockFile.h"
#include "quote/lists/pricetable/PriceTableWindow.h"

namespace velmora {

// Carries the row menu's and custom-board menu's choices into file changes, list switches and
// commands. Own-stock changes go to ZXG.dat through the OwnStockFile helpers, which also take the
// window's ownStocks_; their result decides which message is told and whether the list is shown
// again. The custom-board menu is rebuilt from CustomBoard.dat, and its entries call
// ShowCustomBoard with a position in that file. Row menu entries read the selected security when
// triggered and pass it to the own-stock methods or to Run, which hands commands to the sink.
void TfrmPriceTable::AddOwnStock(std::int64_t code) {
    switch (AddOwnStockToFile(GroupFile("ZXG.dat"), code, ownStocks_)) {
        case TOwnStockChange::Full: Inform(QStringLiteral("自选股不能超过150支股票")); break;
        case TOwnStockChange::NoSelection: Inform(QStringLiteral("您没有选中股票")); break;
        case TOwnStockChange::Unreadable: Inform(QStringLiteral("自选股文件无法读取，股票没有加入自选股")); break;
        case TOwnStockChange::NotSaved: Inform(QStringLiteral("自选股文件无法保存，股票没有加入自选股")); break;
        default: break;
    }
}

void TfrmPriceTable::RemoveOwnStock(std::int64_t code) {
    switch (RemoveOwnStockFromFile(GroupFile("ZXG.dat"), code, ownStocks_)) {
        case TOwnStockChange::Unreadable: Inform(QStringLiteral("自选股文件无法读取，股票没有删除")); return;
        case TOwnStockChange::NotSaved: Inform(QStringLiteral("自选股文件无法保存，股票没有删除")); return;
        // Nothing was removed, so the list shown stays as it is and no message appears.
        case TOwnStockChange::NoSelection: return;
        default: break;
    }
    // Only the own-stocks list shows the removed row. ShowList reads the file again and starts
    // over at the first page; on other lists the user's page and sort stay untouched.
    if (listKind_ == kOwnStocksList) {
        ShowList(kOwnStocksList);
        update();
    }
}

void TfrmPriceTable::BuildCustomBoardMenu() {
    const std::string file = GroupFile("CustomBoard.dat");
    std::error_code error;
    // The error_code overload does not throw; a failed check counts as a missing file.
    if (!std::filesystem::exists(file, error)) return;
    TCustomStockFile::LoadFromFile(file, customBoards_);
    // Clearing first keeps a repeated call from listing the boards twice.
    customBoardMenu_.clear();
    for (std::size_t n = 0; n < customBoards_.groups.size(); ++n) {
        const QString name = QString::fromStdString(platform::GbToUtf8(customBoards_.groups[n].name)).trimmed();
        QAction* item = customBoardMenu_.addAction(name);
        item->setObjectName(QStringLiteral("CustomBoard_%1").arg(n));
        // The entry holds the board's position, not its name: the third board has n = 2 and object
        // name "CustomBoard_2". The menu must therefore keep the file's order.
        QObject::connect(item, &QAction::triggered, this, [this, n] {
            ShowCustomBoard(static_cast<int>(n));
            update();
        });
    }
    customBoardMenu_.addSeparator()->setObjectName(QStringLiteral("CustomBoardTempCaption"));
    QAction* add = customBoardMenu_.addAction(QStringLiteral("新建自定义板块"));
    add->setObjectName(QStringLiteral("CustomBoardAdd"));
    QObject::connect(add, &QAction::triggered, this, [this] { Run(TCommandId::ShowCustomBoardManager); });
}

void TfrmPriceTable::BuildRowMenu() {
    auto add = [this](const char* name, const QString& caption, std::function<void(std::int64_t)> run) {
        QAction* action = rowMenu_.addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        // GetSelectedSecurity runs on the click, not when the menu is built, so one menu serves
        // whichever row is selected then. It may pass -1.
        QObject::connect(action, &QAction::triggered, this, [this, run = std::move(run)] { run(GetSelectedSecurity()); });
        return action;
    };
    addOwnStockAction_ = add("MAdd", QStringLiteral("加入自选股"), [this](std::int64_t code) { AddOwnStock(code); });
    removeOwnStockAction_ = add("MDel", QStringLiteral("删除自选股"), [this](std::int64_t code) { RemoveOwnStock(code); });
    add("N1", QStringLiteral("所属板块"), [this](std::int64_t code) { Run(TCommandId::ShowBelongBoards, code); });
    add("N2", QStringLiteral("分时线"), [this](std::int64_t code) { Run(TCommandId::ShowMinuteChart, code); });
    add("K1", QStringLiteral("K线"), [this](std::int64_t code) { Run(TCommandId::ShowKLineChart, code); });
    add("F91", QStringLiteral("个股资料[F9]"), [this](std::int64_t code) { Run(TCommandId::ShowF10, code); });
}

void TfrmPriceTable::Run(TCommandId id, std::int64_t code) {
    // Entries without a security, such as the board manager, leave the code at its default of 0.
    if (commands_) commands_->Execute({.id = id, .code = code});
}

}  // namespace velmora
