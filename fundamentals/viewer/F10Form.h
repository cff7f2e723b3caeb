// The base of the container forms: title, toolbar, module tree and the scroll box with one page.
#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "common/Hintwisp.h"
#include "common/SetwellCenter.h"
#include "common/Tickerbook.h"
#include "fundamentals/viewer/ContainerPlan.h"
#include "fundamentals/viewer/ModuleTree.h"
#include "platform/WindowMessages.h"

class QLabel;
class QMenu;
class QProgressBar;
class QToolButton;

namespace corvane {

class TChildBaseFrame;
class TScrollBox;

// Download progress of the download centre, posted to the form that showed a page last.
inline constexpr std::uint32_t WM_F10_DOWNLOADBEGIN = 1124;  // wParam: total bytes
inline constexpr std::uint32_t WM_F10_DOWNLOADEND = 1125;
inline constexpr std::uint32_t WM_F10_DOWNLOADWORK = 1126;   // wParam: bytes so far

// A container form: built from its TContainerPlan (tree, actions, start page), it shows one page
// at a time in its scroll box and keeps the page shown before it (the two-frame cache). It hands
// back, forward and history requests to the command hub through the callbacks the hub installs,
// and the keys typed outside its text inputs to the host's keyboard wizard first.
class TF10Frm : public QWidget, public platform::MessageReceiver, public TModuleTreeOwner {
public:
    TF10Frm(const TContainerPlan& plan, QWidget* parent);
    ~TF10Frm() override;

    const TContainerPlan& Plan() const { return plan_; }
    std::int64_t InnerCode() const { return innerCode_; }
    TModule ModuleNumber() const { return module_; }
    TChildBaseFrame* CurrentFrame() const { return current_; }
    TChildBaseFrame* PreviousFrame() const { return previous_; }

    // Labels and current page follow the security (the previous page is not told).
    virtual void SetInnerCode(std::int64_t innerCode);
    // Takes a security without reloading the page shown (a market-wide page of the index form):
    // labels and the security that the next security-bound page opens with.
    void AdoptInnerCode(std::int64_t innerCode);
    // Shows a page through the two-frame cache; the form takes ownership of `frame`.
    virtual void ShowFrame(std::unique_ptr<TChildBaseFrame> frame);
    // Stores the module and runs its action (nothing for a number the container has no action for).
    virtual void GoToModule(TModule module);
    // Runs an action as from code: the tree follows and the action runs once.
    void ExecuteAction(const std::string& name);

    void SetCodeTable(std::shared_ptr<common::ITickerbook> table);
    const std::shared_ptr<common::ITickerbook>& CodeTable() const { return codeTable_; }
    void SetConfig(std::shared_ptr<common::ISetwellCenter> config);
    // The host wizard's key handler (an empty one: none).
    void SetKeyDownHandler(common::TKeyDownHandler handler) { keyDown_ = std::move(handler); }

    void RefreshFrame();
    void SelectFirstModule();
    void ShowHelp();
    void EnableExport(bool value);
    void EnableCompare(bool value);
    void EnableTrend(bool value);
    void PostMinuteChart();
    void PostKLineChart();
    // The full-screen view: the scroll box moves into a maximised form shown modally.
    void ShowFullScreen();
    // Hooks the download centre's progress to this form.
    void HookDownloadProgress();

    // Callbacks of the command hub (unset ones are not called).
    std::function<void()> OnBack;
    std::function<void()> OnForward;
    std::function<void(TModule module, std::int64_t innerCode)> OnModuleShown;
    std::function<void(QStringList& lines, int& selected)> OnHistoryList;
    std::function<void(int index)> OnHistoryPick;

    // Controls, for the hub and the tests.
    QToolButton* Button(const char* name) const;
    TModuleTree* Tree() const { return tree_; }
    TScrollBox* ScrollBox() const { return scrollBox_; }
    QLabel* ItemName() const { return lblItemName_; }
    QLabel* CodeName() const { return lblCodeName_; }
    QLabel* CodeNum() const { return lblCodeNum_; }
    QWidget* ProgressPanel() const { return pnlProgressBar_; }
    QProgressBar* ProgressBar() const { return progressBar_; }
    QMenu* HistoryMenu() const { return historyMenu_; }
    // Rebuilds the history menu from OnHistoryList (the menu's pop-up does it too).
    void BuildHistoryMenu();

    platform::LResult HandleMessage(std::uint32_t msg, platform::WParam wParam, platform::LParam lParam) override;

    // The tree's selection rules and what its nodes run.
    bool AllowSelect(QTreeWidgetItem* node) override;
    void NodeSelected(QTreeWidgetItem* node) override;
    void NodeClicked(QTreeWidgetItem* node) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildLayout();
    void BuildTree();
    void RunAction(const TActionPlan& action);
    void RunActionBody(const TActionPlan& action);
    void ShowStartPage();
    void PlaceCurrentFrame();
    const TActionPlan* FindAction(const std::string& caption) const;
    QTreeWidgetItem* FindNode(const std::string& caption) const;
    bool PreviewKey(QObject* watched, std::uint16_t& key, std::uint8_t shift);

    TContainerPlan plan_;
    TModuleTree* tree_ = nullptr;
    TScrollBox* scrollBox_ = nullptr;
    QWidget* sizePanel_ = nullptr;
    QLabel* lblItemName_ = nullptr;
    QLabel* lblCodeName_ = nullptr;
    QLabel* lblCodeNum_ = nullptr;
    QWidget* pnlProgressBar_ = nullptr;
    QProgressBar* progressBar_ = nullptr;
    QMenu* historyMenu_ = nullptr;

    TChildBaseFrame* previous_ = nullptr;
    TChildBaseFrame* current_ = nullptr;
    std::int64_t innerCode_ = 0;
    TModule module_ = 0;
    std::shared_ptr<common::ISetwellCenter> config_;
    std::shared_ptr<common::ITickerbook> codeTable_;
    common::TKeyDownHandler keyDown_;
    // The action whose body the tree selection ran while ExecuteAction selected its node.
    const TActionPlan* ranFromTree_ = nullptr;
    // The key press previewed last, so that its way up the parents does not preview it again.
    struct {
        const QEvent* event = nullptr;
        quint64 timestamp = 0;
        QPointer<QWidget> at;
    } previewed_;
};

}  // namespace corvane
