// What the news, documents and code-list pages share: the server's HTML shown safely, the copy of
// an article written for other programs, the title bar.
#pragma once

#include <QTextBrowser>
#include <filesystem>
#include <string>
#include <string_view>

class QLabel;

namespace corvane {

// Shows server HTML without running or fetching anything: no script engine, no resource of any
// kind is loaded (remote or local pictures, frames, style sheets), and no link is followed inside
// the view; a clicked link reaches `anchorClicked` only. The text is decoded from GB2312 here (the
// files carry no character set).
class TArticleView : public QTextBrowser {
public:
    explicit TArticleView(QWidget* parent = nullptr);
    void ShowGbHtml(std::string_view gb);
    QVariant loadResource(int type, const QUrl& name) override;
};

// The bytes of "TempContent.html": the article's lines (up to its first zero byte), each ended
// by CR LF, nothing added or changed otherwise.
std::string TempContentBytes(std::string_view gb);
// Writes them into the channel's cache folder (created when missing); false when that fails.
bool WriteTempContent(const std::filesystem::path& folder, std::string_view gb);

// A date-time of the files (days since 1899-12-30) as "2006年01月05日"; "-" for none.
QString DayText(double days);

// The 41-pixel title bar of a market page with its caption label `lblName`.
QLabel* NewNameLabel(QWidget* bar);

}  // namespace corvane
