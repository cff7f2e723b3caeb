// Loading the web part on first use.
#include "quote/shell/browser/WebPart.h"

#include <dlfcn.h>

#include <QApplication>

namespace velmora {
namespace {

struct PartState {
    bool tried = false;
    TCreateWebView factory = nullptr;
    QString error;
};

PartState& State() {
    static PartState state;
    return state;
}

}  // namespace

std::filesystem::path TWebPart::DefaultFile() {
    return std::filesystem::path(QApplication::applicationDirPath().toStdString()) / kWebPartFile;
}

TCreateWebView TWebPart::Factory() {
    PartState& state = State();
    if (state.tried) return state.factory;
    state.tried = true;
    const std::filesystem::path file = DefaultFile();
    void* library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* reason = dlerror();
        state.error = QStringLiteral("网页组件无法载入，不能显示网页：%1")
                          .arg(reason ? QString::fromLocal8Bit(reason) : QString::fromStdString(file.string()));
        return nullptr;
    }
    state.factory = reinterpret_cast<TCreateWebView>(dlsym(library, kCreateWebViewName));
    if (!state.factory) {
        state.error = QStringLiteral("网页组件 %1 缺少 %2，不能显示网页")
                          .arg(QString::fromStdString(file.string()), QString::fromLatin1(kCreateWebViewName));
        dlclose(library);
    }
    return state.factory;
}

bool TWebPart::Loaded() { return State().factory != nullptr; }
QString TWebPart::Error() { return State().error; }

}  // namespace velmora
