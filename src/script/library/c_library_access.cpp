#include "script/c_library_access.h"

#include "script/script_engine.h"
#include "script/script_engine_core.h"

namespace tessary {

void ScriptLibraryAccess::reportBeyond() const { call_.engine().core().diagnostics.message("Access beyond array\n"); }

} // namespace tessary
