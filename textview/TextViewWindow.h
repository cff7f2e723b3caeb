// The text viewer's window: header, title links and the text of the chosen section.
#pragma once

#include <QLabel>
#include <QPlainTextEdit>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "common/DataReq.h"
#include "common/Hintwisp.h"
#include "common/SetwellCenter.h"
#include "common/Tickerbook.h"
#include "textview/TitleFile.h"
#include "textview/TitleManager.h"

namespace quillet {

// Where the window's downloads go: the library's queued centre unless a test gives its own.
struct TTextViewRequests {
    std::function<void(common::TDataReq)> AddTask;
    std::function<void()> ClearTasks;
    std::function<void()> ResetProxy;
};
// The library's one queued centre (created on first use, kept for the library's life).
TTextViewRequests LibraryRequests();

// Texts the window shows on its own.
inline constexpr char kNoLocalData[] = "未找到本地数据，请连接服务器后察看。";
inline constexpr char kNoData[] = "没有相关资料";

// The text fundamentals of one security. A security's two files, the title file
// (".F10": the section titles) and the text file (".txt": the sections' text), come from the
// text-fundamentals server while the user is logged in and from the cache below the root folder
// otherwise; both are cached as the server sent them, still packed.
//
// Downloads finish on the centre's worker, which writes the cache there (under the folder of the
// security it asked for) and hands the rest to the user-interface thread; only a reply for the
// security shown at that moment changes the window. Destroying the window drops its queued
// requests and waits for a completion that is running; none runs afterwards.
class TfrmF10TXTView : public QWidget {
public:
    explicit TfrmF10TXTView(QWidget* parent, TTextViewRequests requests = LibraryRequests());
    ~TfrmF10TXTView() override;

    void SetWizard(std::shared_ptr<common::IHintwisp> wizard);
    void SetConfig(std::shared_ptr<common::ISetwellCenter> config) { config_ = std::move(config); }
    void SetCodeTable(std::shared_ptr<common::ITickerbook> codeTable) { codeTable_ = std::move(codeTable); }

    void ShowSecurity(std::int64_t innerCode);
    void RefreshData() { ShowSecurity(innerCode_); }
    void ResetProxy();
    std::int64_t InnerCode() const { return innerCode_; }
    // At (0, 0) of the parent, 3 pixels narrower and lower than it.
    void FitToParent();

    // Shows section `index` of the cached text file of the security shown; false (and nothing
    // changes) when that file is not in the cache.
    bool ShowSection(int index);

    QLabel* Header() const { return header_; }
    QWidget* TitleArea() const { return titleArea_; }
    QPlainTextEdit* TextArea() const { return text_; }
    TTitleMgr& Titles() { return *titles_; }
    const TTitleTable& TitleTable() const { return table_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The security a request was made for.
    struct TAsked {
        std::int64_t innerCode = 0;
        int market = 0;
        std::string code;
    };

    void QueueRequests(const TAsked& asked);
    void ShowCached(const TAsked& asked);
    // On the worker thread.
    void TitleFileArrived(const TAsked& asked, platform::MemoryStream& packed);
    void TextFileArrived(const TAsked& asked, platform::MemoryStream& packed);
    // On the user-interface thread.
    void ApplyTitles(const TAsked& asked, bool readable, const TTitleTable& table);
    void ApplyText(const TAsked& asked, bool arrived);
    void ShowNoData();
    void LayoutTitles();
    bool Shown(const TAsked& asked) const { return asked.innerCode == innerCode_ && asked.market == market_; }

    TTextViewRequests requests_;
    std::shared_ptr<common::TCallbackToken> token_ = common::TCallbackToken::Create();
    std::shared_ptr<common::IHintwisp> wizard_;
    std::shared_ptr<common::ISetwellCenter> config_;
    std::shared_ptr<common::ITickerbook> codeTable_;
    common::TKeyDownHandler keyDown_;

    std::int64_t innerCode_ = 0;
    int market_ = 0;
    std::string code_;
    TTitleTable table_;
    bool layingOut_ = false;

    QLabel* header_;
    QWidget* titleArea_;
    QPlainTextEdit* text_;
    std::unique_ptr<TTitleMgr> titles_;
};

}  // namespace quillet
