// The offline download window "数据下载": catalogues, securities, periods, and the run's progress.
#pragma once

#include <QDialog>
#include <array>
#include <memory>
#include <thread>

#include "common/SetwellCenter.h"
#include "common/Tickerbook.h"
#include "offline/DownloadRun.h"
#include "offline/OfflineModules.h"

class QComboBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QWidget;

namespace stashel {

// Message boxes of the window go through here, so that a caller can answer them (tests).
struct TOfflinePrompts {
    // A question with Yes and No: true for Yes.
    std::function<bool(QWidget* owner, const QString& caption, const QString& text)> ask;
    // A warning or an information with OK.
    std::function<void(QWidget* owner, const QString& caption, const QString& text)> warn;
    std::function<void(QWidget* owner, const QString& caption, const QString& text)> inform;
};
TOfflinePrompts MessageBoxPrompts();

class TfrmOfflineMain : public QDialog {
    Q_OBJECT
public:
    // The six pages with securities, in page order after the index page.
    static constexpr int kSecurityPages = 6;

    TfrmOfflineMain(common::ISetwellCenter* config, common::ITickerbook* codeTable,
                    TOfflinePrompts prompts = MessageBoxPrompts());
    ~TfrmOfflineMain() override;

    // Fills the six security lists from the code table.
    void FillSecurityLists();
    bool Running() const { return worker_.joinable(); }

    // For tests and pictures.
    QTreeWidget* Tree(TCataloguePage page) const { return trees_[static_cast<int>(page)]; }
    QListWidget* SecurityList(TCataloguePage page) const;
    QTabWidget* Pages() const { return pages_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    struct SecurityPage {
        QComboBox* years = nullptr;
        QListWidget* list = nullptr;
        QLabel* counter = nullptr;
    };

    QWidget* BuildIndexPage();
    QWidget* BuildSecurityPage(int index, const char* name);
    QTreeWidget* NewTree(const char* name);
    void FillMonthLists();
    void FillYearLists();
    void BuildCatalogues();
    void UpdateCounter(int index);
    void StartDownload();
    void StopDownload();
    std::vector<TModuleJob> CheckedJobs(int page) const;
    void Finish(const TRunResult& result);
    void ReturnToIdle();
    void JoinWorker();

    common::ISetwellCenter* config_;
    common::ITickerbook* codeTable_;
    TOfflinePrompts prompts_;

    QTabWidget* pages_ = nullptr;
    std::array<QTreeWidget*, kCataloguePageCount> trees_{};
    std::array<SecurityPage, kSecurityPages> security_{};
    QComboBox* startMonth_ = nullptr;
    QComboBox* endMonth_ = nullptr;
    QWidget* pnlProgress_ = nullptr;
    QProgressBar* pbDetail_ = nullptr;
    QLabel* lblStatus_ = nullptr;
    QProgressBar* pbTotalDown_ = nullptr;
    QPushButton* btnStart_ = nullptr;
    QPushButton* btnStop_ = nullptr;
    QPushButton* btnClose_ = nullptr;

    std::unique_ptr<TDownloadRun> run_;
    std::thread worker_;
};

}  // namespace stashel
