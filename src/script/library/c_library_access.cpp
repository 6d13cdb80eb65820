#include "script/library/c_library_access.h"

namespace tessary {

void ScriptLibraryAccess::reportBeyond() const { call_.message("Access beyond array\n"); }

}  // namespace tessary
