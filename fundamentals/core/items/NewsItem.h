// The data item of a news or comment channel: file list, titles page, article.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>

#include "fundamentals/core/decoders/MarketInfoFiles.h"
#include "fundamentals/core/items/F10DataItem.h"
#include "fundamentals/core/items/Snapshot.h"

// A channel's folder holds "FileList.F10" (the periods), "Titles_<page>.F10" (the titles of a
// period; page 1 the newest) and "<id>_Content.F10" (one article). The file list and the newest
// titles come fresh when on line; older titles and articles from the cache when there.
namespace f10 {

class TNewsItem final : public TF10DataItem {
public:
    TNewsItem() = default;
    explicit TNewsItem(common::THttpDownCenter& centre) : TF10DataItem(centre) {}
    ~TNewsItem() override { Detach(); }

    // The channel's folder ("Index/JRTS", "Stock/News" with `perSecurity`); empty for a channel
    // without one: the item then only clears. Used from the next SetInnerCode.
    void SetChannelFolder(std::string_view folder, bool perSecurity);
    // A new security: the records emptied, page and article forgotten, the file list asked for.
    void SetInnerCode(std::int64_t innerCode) override;
    void SetCode(std::string_view codeText) override;
    // Empties the file list, the titles and the article, firing their events in that order.
    void Clear() override;
    // The chosen article again, forced; nothing before one was chosen.
    void Refresh() override;

    // Chooses a titles page: its titles emptied (OnTitles), then asked for.
    void SelectPage(std::int32_t page);
    // Chooses an article: emptied (OnContent), then from the cache or the server.
    void SelectArticle(std::int32_t articleId);
    std::int32_t CurrentPage() const;
    std::int32_t CurrentArticle() const;

    std::shared_ptr<const TNewsFileListData> FileList() const { return fileList_.Get(); }
    std::shared_ptr<const TTitlesData> Titles() const { return titles_.Get(); }
    std::shared_ptr<const TNewsContentData> Article() const { return article_.Get(); }

    void SetOnFileList(TItemEvent handler);
    void SetOnTitles(TItemEvent handler);
    void SetOnContent(TItemEvent handler);

protected:
    bool ParseData(std::span<const std::uint8_t> content) override;
    bool Accepts(const TF10FileHeader& header) const override;
    bool IsStale(const std::string& localPath) const override;

private:
    void Start();
    void RequestTitles(std::int32_t page);
    void RequestContent(std::int32_t articleId, bool force);
    void Fire(const TItemEvent& event);

    TSnapshot<TNewsFileListData> fileList_;
    TSnapshot<TTitlesData> titles_;
    TSnapshot<TNewsContentData> article_;
    // Under state_:
    std::string folder_;
    bool perSecurity_ = false;
    std::int32_t page_ = 0;
    std::int32_t articleId_ = 0;
    std::string fileListPath_;
    std::string titlesPath_;
    std::string articlePath_;
    std::mutex pageEventsMutex_;
    TItemEvent onFileList_;
    TItemEvent onTitles_;
    TItemEvent onContent_;
};

}  // namespace f10
