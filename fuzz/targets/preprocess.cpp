// The script preprocessor on its own: directives, conditionals, macro definition and expansion,
// line joining and comments, over one unit of text.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "script/diagnostics/error_sink.h"
#include "script/diagnostics/script_diagnostics.h"
#include "script/preprocess/line_source.h"
#include "script/preprocess/preprocessor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    using namespace tessary;
    StringErrorSink sink;
    ScriptDiagnostics diagnostics(&sink);
    ScriptPreprocessor preprocessor(diagnostics);
    preprocessor.defineHostMacro("HOST=1");
    preprocessor.pushUnit(std::string_view(reinterpret_cast<const char *>(data), size));
    SourceLine line;
    while (preprocessor.nextLine(line)) {
        if (line.text.size() == 1 && line.text[0] == kEndOfInputMarker) break;
    }
    return 0;
}
