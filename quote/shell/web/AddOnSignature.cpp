// What the user is told when a downloaded add-on program fails its signature check.
#include "quote/shell/web/AddOnSignature.h"

namespace velmora {

std::string AddOnCheckText(common::TSignatureCheck check) {
    switch (check) {
        case common::TSignatureCheck::Good: return "";
        case common::TSignatureCheck::NoKey: return "没有设置插件发布者的公钥，插件不能运行";
        case common::TSignatureCheck::WeakKey: return "插件发布者的公钥太短（RSA 密钥至少 2048 位），插件不能运行";
        case common::TSignatureCheck::NoSignature: return "插件没有签名，已删除，不能运行";
        case common::TSignatureCheck::BadSignature: return "插件签名校验失败，已删除，不能运行";
        case common::TSignatureCheck::Unreadable: return "插件文件不能读取";
    }
    return "";
}

}  // namespace velmora
