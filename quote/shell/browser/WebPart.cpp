// Loading the web part on first use.
#include "quote/shell/browser/WebPart.h"

#include "common/download/HttpDownCenter.h"
#include "platform/qt/ProgramPart.h"

namespace velmora {
namespace {

platform::TProgramPart& Part() {
    static platform::TProgramPart part(kWebPartFile, {kCreateWebViewName});
    return part;
}

}  // namespace

std::filesystem::path TWebPart::DefaultFile() { return Part().File(); }

TCreateWebView TWebPart::Factory() {
    // The web engine writes the process's environment as it starts, while the transfer library
    // reads it as it initialises, perhaps on a download worker: initialised first, here on the
    // user-interface thread (waiting for a worker that is at it), it never reads under the engine.
    if (!Part().Loaded()) common::PrepareHttpTransfers();
    Part().Load();
    return reinterpret_cast<TCreateWebView>(Part().Export(kCreateWebViewName));
}

bool TWebPart::Loaded() { return Part().Loaded(); }

QString TWebPart::Error() {
    platform::TProgramPart& part = Part();
    if (part.Loaded()) return {};
    if (!part.MissingExport().isEmpty())
        return QStringLiteral("网页组件 %1 缺少 %2，不能显示网页")
            .arg(QString::fromStdString(part.File().string()), part.MissingExport());
    // Not tried yet: no text.
    if (part.Error().isEmpty()) return {};
    return QStringLiteral("网页组件无法载入，不能显示网页：%1").arg(part.Error());
}

}  // namespace velmora
