/*
 * Creates and feeds the byte sources read by the preprocessor. A text source holds its whole input
 * in the buffer. A file source owns a FILE handle, which the destructor closes, and refills the
 * buffer in fixed blocks as get and peek run out.
 */
#include "script/preprocess/input_source_stack.h"

namespace tessary {
namespace {

constexpr std::size_t kFileBlockSize = 512;

}  // namespace

InputSource::InputSource(std::string name, std::FILE *file, std::string text)
    : name_(std::move(name)), file_(file), buffer_(std::move(text)) {}

InputSource::~InputSource() {
    if (file_ != nullptr) std::fclose(file_);
}

std::unique_ptr<InputSource> InputSource::fromText(std::string_view text, std::string name) {
    return std::unique_ptr<InputSource>(new InputSource(std::move(name), nullptr, std::string(text)));
}

std::unique_ptr<InputSource> InputSource::openFile(const std::string &path) {
    std::FILE *file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return nullptr;
    return std::unique_ptr<InputSource>(new InputSource(path, file, {}));
}

bool InputSource::refill() {
    if (file_ == nullptr) return false;
    buffer_.resize(kFileBlockSize);
    // A read of zero bytes reports the end to peek, which then returns -1.
    const std::size_t n = std::fread(buffer_.data(), 1, kFileBlockSize, file_);
    buffer_.resize(n);
    pos_ = 0;
    return n > 0;
}

}  // namespace tessary
