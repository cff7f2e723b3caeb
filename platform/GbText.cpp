// GB2312/GBK to UTF-8 conversion and back with iconv.
#include "platform/GbText.h"

#include <iconv.h>

#include <cerrno>

namespace platform {
namespace {

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

// iconv handles keep conversion state and must not be shared between threads: one per thread.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (cd_ != kNoConverter) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts `in`; an invalid byte becomes `replacement`, an incomplete character at the end is
    // dropped.
    std::string Run(std::string_view in, std::string_view replacement) const {
        std::string out;
        if (cd_ == kNoConverter) {  // no conversion tables installed: keep what is plain ASCII
            for (char c : in) {
                if (static_cast<unsigned char>(c) < 0x80)
                    out += c;
                else
                    out += replacement;
            }
            return out;
        }
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char* src = const_cast<char*>(in.data());
        std::size_t srcLeft = in.size();
        std::size_t used = 0;
        out.resize(in.size() * 2 + 16);
        while (srcLeft > 0) {
            char* dst = out.data() + used;
            std::size_t dstLeft = out.size() - used;
            std::size_t rc = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
            used = static_cast<std::size_t>(dst - out.data());
            if (rc != static_cast<std::size_t>(-1)) break;
            if (errno == E2BIG) {
                out.resize(out.size() * 2);
            } else if (errno == EILSEQ) {
                out.resize(used);
                out += replacement;
                used = out.size();
                out.resize(used + srcLeft * 2 + 16);
                ++src;
                --srcLeft;
                iconv(cd_, nullptr, nullptr, nullptr, nullptr);
            } else {
                break;  // EINVAL: the input ends inside a character
            }
        }
        out.resize(used);
        return out;
    }

private:
    iconv_t cd_;
};

// GB18030 spells characters outside GBK with four bytes, the second a digit '0'..'9'.
std::string KeepTwoByteCharacters(const std::string& gb) {
    std::string out;
    out.reserve(gb.size());
    for (std::size_t i = 0; i < gb.size();) {
        auto b = static_cast<unsigned char>(gb[i]);
        if (b < 0x80) {
            out += gb[i++];
            continue;
        }
        bool fourBytes = i + 1 < gb.size() && gb[i + 1] >= '0' && gb[i + 1] <= '9';
        if (fourBytes) {
            out += '?';
            i += 4;
        } else {
            out.append(gb, i, 2);
            i += 2;
        }
    }
    return out;
}

}  // namespace

std::string GbToUtf8(std::string_view gb) {
    thread_local const Converter decoder("UTF-8", "GB18030");
    return decoder.Run(gb, "\xEF\xBF\xBD");
}

std::string Utf8ToGb(std::string_view utf8) {
    thread_local const Converter encoder("GB18030", "UTF-8");
    return KeepTwoByteCharacters(encoder.Run(utf8, "?"));
}

}  // namespace platform
