// The board dialogs and group editors over the program's hub, shown modally over the main window.
#include "quote/lists/boards/BoardsFeature.h"

#include <QApplication>
#include <QInputDialog>
#include <QMainWindow>
#include <QMessageBox>

#include "common/ClientMessages.h"
#include "platform/WindowMessages.h"
#include "quote/hub/HubServices.h"
#include "quote/hub/basedata/BaseDataService.h"
#include "quote/lists/boards/BoardListDialogs.h"
#include "quote/lists/boards/GroupEditor.h"
#include "quote/views/CommandHub.h"
#include "quote/views/FeatureRegistry.h"

namespace velmora {
namespace {

// Connects the board dialogs and group editors to the program's hub through four hooks.
// RegisterBoardLists only stores lambdas; the hub's data, the paths and the parent window are
// looked up on each run. A run builds its dialog on the stack and blocks in exec() until it
// closes; the two board lists then return the choice. Messages and prompts choose their owner
// window at the moment they appear.
constexpr int kOwnStocksList = 11;

// Gives the first visible QMainWindow, or null when there is none. The callers cope with null: a
// dialog then has no parent, and the cast in BoardsChanged yields null, so no message is sent.
QMainWindow* MainWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* main = qobject_cast<QMainWindow*>(widget); main && main->isVisible()) return main;
    return nullptr;
}

// The window the user is in (an editor open over the main window): a question or a prompt comes
// in front of it, where it can be clicked and typed into.
QWidget* PromptOwner() {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return MainWindow();
}

void Inform(const QString& text) { QMessageBox::information(PromptOwner(), QStringLiteral("提示"), text); }

// The main window rebuilds its custom-board menu.
void BoardsChanged() {
    if (auto* receiver = dynamic_cast<platform::MessageReceiver*>(MainWindow()))
        platform::SendMessage(receiver->Handle(), WM_REBUILD_BOARD_MENU);
}

std::filesystem::path GroupFolder() { return std::filesystem::path(ProgramHub().GetRootPath()) / "Data" / "Group"; }

TBoardListLinks BoardListLinks() {
    IHubServices* hub = &ProgramHub();
    // The known callback captures this shared pointer by value, which keeps the code table alive
    // as long as the links exist. With no table, every security counts as unknown.
    std::shared_ptr<common::ITickerbook> codeTable = hub->Tickerbook();
    return {.boards = &hub->BaseData().Boards(),
            .known = [codeTable](std::int64_t code) { return codeTable && codeTable->IndexOf(code) >= 0; },
            .groupFolder = GroupFolder(),
            .inform = Inform,
            .boardsChanged = BoardsChanged};
}

// The kind decides which file is edited, and it must match the kind given to the editor, whose
// limits and messages depend on it.
void RunEditor(TGroupKind kind, std::function<void()> saved) {
    TGroupEditorLinks links{
        .codeTable = ProgramHub().Tickerbook(),
        .file = GroupFolder() / (kind == TGroupKind::CustomBoards ? "CustomBoard.dat" : "ZXG.dat"),
        .inform = Inform,
        .confirm = [](const QString& text) {
            return QMessageBox::question(PromptOwner(), QStringLiteral("提示"), text) == QMessageBox::Yes;
        },
        .input = [](const QString& caption, const QString& prompt, const QString& value) -> std::optional<QString> {
            bool ok = false;
            const QString answer = QInputDialog::getText(PromptOwner(), caption, prompt, QLineEdit::Normal, value, &ok);
            // Cancelling gives nullopt, which keeps it apart from a confirmed empty text.
            return ok ? std::optional<QString>(answer) : std::nullopt;
        },
        .saved = std::move(saved)};
    TfrmGroupEditor editor(kind, std::move(links), MainWindow());
    editor.exec();
}

}  // namespace

void RegisterBoardLists(IFeatureRegistry& registry, std::function<TBoardChoice()>& runStockModul,
                        std::function<TBoardChoice(std::int64_t code)>& runBelongModul,
                        std::function<void()>& runCustomBoardManager, std::function<void()>& runOwnStockManager) {
    // The own-stock hook keeps this pointer, so the command hub must outlive the hook.
    ICommandHub* commands = &registry.CommandHub();
    runStockModul = [] {
        TStockModulFrm dialog(BoardListLinks(), MainWindow());
        dialog.exec();
        // The lambda returns by value, so the choice is copied before the dialog is destroyed.
        return dialog.Picked();
    };
    runBelongModul = [](std::int64_t code) {
        TBelongModulFrm dialog(BoardListLinks(), code, MainWindow());
        dialog.exec();
        return dialog.Picked();
    };
    runCustomBoardManager = [] { RunEditor(TGroupKind::CustomBoards, BoardsChanged); };
    runOwnStockManager = [commands] {
        RunEditor(TGroupKind::OwnStocks,
                  [commands] { commands->Execute({.id = TCommandId::ShowMarketList, .value = kOwnStocksList}); });
    };
}

}  // namespace velmora
