// The market pages' safe HTML view and article copy.
#include "fundamentals/market/ArticleView.h"

#include <QLabel>
#include <cmath>
#include <fstream>

#include "fundamentals/core/F10Texts.h"
#include "fundamentals/viewer/ViewerStyle.h"
#include "platform/GbText.h"

namespace corvane {

// Shows GB-encoded article HTML in a read-only browser and prepares the same bytes as a file for
// use outside it. Both paths cut the text at its first zero byte; the view then decodes it, while
// the file keeps the original encoding.
TArticleView::TArticleView(QWidget* parent) : QTextBrowser(parent) {
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setReadOnly(true);
    setFrameShape(QFrame::NoFrame);
}

void TArticleView::ShowGbHtml(std::string_view gb) {
    gb = gb.substr(0, gb.find('\0'));
    setHtml(QString::fromStdString(platform::GbToUtf8(gb)));
}

// An invalid variant answers each request that reaches the view, so nothing is read from disk or
// network here.
QVariant TArticleView::loadResource(int, const QUrl&) { return {}; }

std::string TempContentBytes(std::string_view gb) {
    gb = gb.substr(0, gb.find('\0'));
    std::string out;
    out.reserve(gb.size() + gb.size() / 32 + 2);
    std::size_t i = 0;
    while (i < gb.size()) {
        const std::size_t end = gb.find_first_of("\r\n", i);
        out.append(gb.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i));
        out += "\r\n";
        if (end == std::string_view::npos) break;
        // CR LF counts as one line end, a lone CR or LF also as one: "a\nb" becomes "a\r\nb\r\n".
        i = end + (gb[end] == '\r' && end + 1 < gb.size() && gb[end + 1] == '\n' ? 2 : 1);
    }
    return out;
}

bool WriteTempContent(const std::filesystem::path& folder, std::string_view gb) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return false;
    // Binary mode keeps Windows from turning CR LF into CR CR LF.
    std::ofstream out(folder / "TempContent.html", std::ios::binary | std::ios::trunc);
    const std::string bytes = TempContentBytes(gb);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

QString DayText(double days) {
    // Written as a negation so that NaN also gives "-".
    if (!(days > -1e6 && days < 1e6)) return QStringLiteral("-");
    // floor drops the time of day: 38722.6 becomes day 38722, 2006-01-05.
    const auto date = f10::TTimeUtil::kZeroDate + std::chrono::days(static_cast<int>(std::floor(days)));
    return QString::fromStdString(f10::TTimeUtil::DateToText(date));
}

QLabel* NewNameLabel(QWidget* bar) {
    auto* label = new QLabel(QStringLiteral(" 栏目名称 "), bar);
    label->setObjectName("lblName");
    label->setFont(ViewerFont(15, true));
    return label;
}

}  // namespace corvane
