#pragma once
// The game's global code: named units of script text whose symbols every script may use. Each unit
// remembers the symbols its compile created, so that it can be removed, replaced or rolled back;
// a redefinition that would break another unit or a script is undone.

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "script/api/script_bindings.h"

namespace tessary {

struct GlobalCodeUnit {
    std::string name;
    std::string text;
    std::set<std::string> definedSymbols;
};

class GlobalCodeTable {
public:
    explicit GlobalCodeTable(ScriptBindings &bindings);

    // The game's section: compiled at once, or kept until a script first fails when `embedded`.
    void read(const std::vector<std::pair<std::string, std::string>> &items, bool embedded);
    // Compiles the kept items once; later calls find nothing to do.
    void compilePending();
    // Removes every unit's symbols and the macros the game's code defined (a game is unloaded).
    void clear();
    // Compiles and records a unit; false with report() saying why.
    bool apply(const std::string &text, const std::string &name, bool checkConflicts);

    const std::string &report() const { return report_; }
    const std::vector<GlobalCodeUnit> &units() const { return units_; }
    bool hasPending() const { return !pending_.empty(); }

    // For a redefinition: compiles every script of the game again and returns one line per script
    // that no longer compiles ("" when all do).
    using ScriptCheck = std::function<std::string()>;
    void setScriptCheck(ScriptCheck check) { scriptCheck_ = std::move(check); }

private:
    std::set<std::string> snapshot() const;
    std::set<std::string> newSymbols(const std::set<std::string> &before) const;
    bool compileAndTest(const std::string &text);
    void removeUnitSymbols(const GlobalCodeUnit &unit);
    void removeAll(const std::set<std::string> &symbols);
    void reestablishOthers(const std::string &name);
    std::string conflicts(const std::string &name, const std::set<std::string> &created) const;
    GlobalCodeUnit *find(const std::string &name);
    void commit(const std::string &text, const std::string &name, std::set<std::string> created);
    bool redefine(GlobalCodeUnit &existing, const std::string &text);
    void clearUnits();

    ScriptBindings &bindings_;
    std::vector<GlobalCodeUnit> units_;
    std::vector<std::pair<std::string, std::string>> pending_;
    std::string report_;
    ScriptCheck scriptCheck_;
    uint64_t macroMark_ = 0;
};

}  // namespace tessary
