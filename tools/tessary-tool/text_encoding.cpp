#include "text_encoding.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace tessary::tool {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// One conversion descriptor per source encoding, opened on first use and kept: opening one loads
// the conversion module, which costs far more than converting a name.
class Converter {
public:
    explicit Converter(const char *fromCode) : cd_(iconv_open("UTF-8", fromCode)) {}
    ~Converter() {
        if (cd_ != iconv_t(-1)) iconv_close(cd_);
    }
    Converter(const Converter &) = delete;
    Converter &operator=(const Converter &) = delete;
    iconv_t get() const { return cd_; }

private:
    iconv_t cd_;
};

// Converts `input` with iconv, replacing each unconvertible character of `unitSize` bytes.
std::string convert(const Converter &converter, std::string_view input, size_t unitSize) {
    iconv_t cd = converter.get();
    if (cd == iconv_t(-1)) return std::string();
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    std::string out;
    std::vector<char> buffer(4 * input.size() + 16);
    char *in = const_cast<char *>(input.data());
    size_t inLeft = input.size();
    while (inLeft > 0) {
        char *outPtr = buffer.data();
        size_t outLeft = buffer.size();
        size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer.data(), size_t(outPtr - buffer.data()));
        if (rc != size_t(-1)) break;
        if (errno == E2BIG) continue;
        // EILSEQ, or EINVAL for an incomplete unit at the end: one replacement, then go on.
        out += kReplacement;
        size_t skip = std::min(unitSize, inLeft);
        in += skip;
        inLeft -= skip;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    return out;
}

}  // namespace

std::string windows1252ToUtf8(std::string_view bytes) {
    static const Converter fromCodePage("WINDOWS-1252");
    return convert(fromCodePage, bytes, 1);
}

std::string toUtf8(const RtString &text) {
    if (!text.isWide()) return windows1252ToUtf8(std::string_view(text.c_str(), size_t(text.length())));
    std::string units;
    units.reserve(size_t(text.length()) * 2);
    for (int32_t i = 0; i < text.length(); ++i) {
        uint16_t unit = text.unitAt(i);
        units += char(unit & 0xFF);
        units += char(unit >> 8);
    }
    static const Converter fromUtf16("UTF-16LE");
    return convert(fromUtf16, units, 2);
}

}  // namespace tessary::tool
