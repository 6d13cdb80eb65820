// The script compiler and virtual machine: one unit compiled with its top-level statements run,
// then main() when it defines one. The fuzz build gives the machine an instruction budget, so an
// endless loop ends the run instead of hanging it.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "script/diagnostics/error_sink.h"
#include "script/script_engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    using namespace tessary;
    StringErrorSink sink;
    ScriptEngine engine(&sink);
    engine.setRunFlag(true);
    (void)engine.compile(std::string_view(reinterpret_cast<const char *>(data), size));
    if (engine.functionBody("main")) {
        int32_t result = 0;
        (void)engine.callFunction("main", &result);
    }
    return 0;
}
