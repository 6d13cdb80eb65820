/*
 * Keeps named units of global script code compiled into one shared engine. It works out which
 * symbols a unit defined by listing every symbol before and after the compile. Adding or replacing
 * a unit follows a fixed order: compile, take the difference, check for clashes with other units,
 * and for a replacement also re-check the scripts and the other units, then commit. Every failure
 * path removes the new symbols and recompiles what existed before. report_ holds the reason for
 * the latest failure. The macro mark taken at construction lets clear() drop the macros that the
 * game's code added later.
 */
#include "script/api/global_code_table.h"

#include "script/compile/symbol_table.h"
#include "script/script_engine_core.h"

namespace tessary {

namespace {

const char *const kModificationHeader = "This modification can cause error on:\n\n";

}  // namespace

// The mark is taken here, when the table is built, so that clear() can roll the macro set back to
// this point and drop only the macros defined afterwards.
GlobalCodeTable::GlobalCodeTable(ScriptBindings &bindings)
    : bindings_(bindings), macroMark_(bindings.engine().core().preprocessor.macros().mark()) {}

// Collects the names of all symbols the engine currently has. Because it is a set, a name that
// appears twice is counted once.
std::set<std::string> GlobalCodeTable::snapshot() const {
    std::set<std::string> names;
    bindings_.engine().symbols().forEach([&](const Symbol &s) { names.insert(s.name); });
    return names;
}

// Returns the names present now that were absent from `before`. For example, {a, b} before and {a,
// b, c} now gives {c}. A name that existed before and was compiled again is not counted.
std::set<std::string> GlobalCodeTable::newSymbols(const std::set<std::string> &before) const {
    std::set<std::string> created;
    bindings_.engine().symbols().forEach([&](const Symbol &s) {
        if (!before.count(s.name)) created.insert(s.name);
    });
    return created;
}

// errorText is cleared first so that report_ holds only this compile's output.
bool GlobalCodeTable::compileAndTest(const std::string &text) {
    bindings_.errorText().clear();
    bindings_.engine().compile(text);
    report_ = bindings_.errorText();
    // Warnings alone do not fail a unit.
    return report_.find("Error:") == std::string::npos;
}

void GlobalCodeTable::removeAll(const std::set<std::string> &symbols) {
    for (const std::string &s : symbols) bindings_.removeName(s);
}

void GlobalCodeTable::removeUnitSymbols(const GlobalCodeUnit &unit) { removeAll(unit.definedSymbols); }

GlobalCodeUnit *GlobalCodeTable::find(const std::string &name) {
    for (GlobalCodeUnit &u : units_)
        if (u.name == name) return &u;
    return nullptr;
}

// Removes each other unit's symbols and compiles its text again. This restores anything those
// units lost when a failed unit's symbols were removed.
void GlobalCodeTable::reestablishOthers(const std::string &name) {
    for (GlobalCodeUnit &u : units_) {
        if (u.name == name) continue;
        removeUnitSymbols(u);
        bindings_.engine().compile(u.text);
    }
}

// Produces one line for each clash between a new name and another unit. For example, new {x} where
// unit B defines x gives "'x' already defined in 'B'\n". An empty result means there are no
// clashes.
std::string GlobalCodeTable::conflicts(const std::string &name, const std::set<std::string> &created) const {
    std::string lines;
    for (const GlobalCodeUnit &u : units_) {
        if (u.name == name) continue;
        for (const std::string &s : created)
            if (u.definedSymbols.count(s)) lines += "'" + s + "' already defined in '" + u.name + "'\n";
    }
    return lines;
}

// A unit with this name is updated in place; otherwise a new unit is appended. units_ therefore
// keeps insertion order, and the recompile loops follow that order.
void GlobalCodeTable::commit(const std::string &text, const std::string &name, std::set<std::string> created) {
    if (GlobalCodeUnit *u = find(name)) {
        u->text = text;
        u->definedSymbols = std::move(created);
        return;
    }
    units_.push_back({name, text, std::move(created)});
}

bool GlobalCodeTable::apply(const std::string &text, const std::string &name, bool checkConflicts) {
    // An existing name always goes to redefine, which checks for clashes whether or not
    // checkConflicts is set.
    if (GlobalCodeUnit *existing = find(name)) return redefine(*existing, text);
    std::set<std::string> before = snapshot();
    if (!compileAndTest(text)) return false;
    std::set<std::string> created = newSymbols(before);
    // read and compilePending pass false, so stored units load without the clash check.
    if (checkConflicts) {
        report_ = conflicts(name, created);
        if (!report_.empty()) {
            removeAll(created);
            reestablishOthers(name);
            return false;
        }
    }
    commit(text, name, std::move(created));
    return true;
}

bool GlobalCodeTable::redefine(GlobalCodeUnit &existing, const std::string &text) {
    const std::string name = existing.name;
    // The old text is copied up front because every failure path below compiles it again to
    // restore the previous definitions.
    const std::string oldText = existing.text;
    removeUnitSymbols(existing);
    std::set<std::string> before = snapshot();
    if (!compileAndTest(text)) {
        // A failed compile may still have created some symbols; these are removed before the old
        // text is compiled back.
        removeAll(newSymbols(before));
        bindings_.engine().compile(oldText);
        return false;
    }
    std::set<std::string> created = newSymbols(before);
    report_ = conflicts(name, created);
    if (!report_.empty()) {
        removeAll(created);
        bindings_.engine().compile(oldText);
        reestablishOthers(name);
        return false;
    }
    // An unset callback counts as "every script compiles".
    std::string lines = scriptCheck_ ? scriptCheck_() : std::string();
    if (!lines.empty()) {
        report_ = kModificationHeader + lines;
        removeAll(created);
        bindings_.engine().compile(oldText);
        // The scripts are compiled again against the code they were written for.
        if (scriptCheck_) scriptCheck_();
        return false;
    }
    // lines is empty at this point. Each other unit is compiled again against the new code, and
    // each one whose output contains "Error:" adds its name as a line.
    for (GlobalCodeUnit &u : units_) {
        if (u.name == name) continue;
        removeUnitSymbols(u);
        bindings_.errorText().clear();
        bindings_.engine().compile(u.text);
        if (bindings_.errorText().find("Error:") != std::string::npos) lines += u.name + "\n";
    }
    if (lines.empty()) {
        commit(text, name, std::move(created));
        return true;
    }
    // Other units may have compiled against the new code, so they are rebuilt once the old text is
    // back.
    report_ = kModificationHeader + lines;
    removeAll(created);
    bindings_.engine().compile(oldText);
    reestablishOthers(name);
    return false;
}

// Drops all current units and stored items. Embedded items are only stored. Other items are
// applied at once without the clash check, and the result of each is ignored, so report_ ends up
// holding only the most recent failure.
void GlobalCodeTable::read(const std::vector<std::pair<std::string, std::string>> &items, bool embedded) {
    clearUnits();
    pending_.clear();
    for (const auto &[name, text] : items) {
        if (embedded)
            pending_.push_back({name, text});
        else
            (void)apply(text, name, false);
    }
}

void GlobalCodeTable::compilePending() {
    if (pending_.empty()) return;
    clearUnits();
    // The items are moved out before applying. The clear afterwards leaves pending_ definitely
    // empty, since a moved-from vector's contents are unspecified.
    auto items = std::move(pending_);
    pending_.clear();
    for (const auto &[name, text] : items) (void)apply(text, name, false);
}

// Removes the symbols but not the macros; only clear() rolls the macros back.
void GlobalCodeTable::clearUnits() {
    for (const GlobalCodeUnit &u : units_) removeUnitSymbols(u);
    units_.clear();
}

void GlobalCodeTable::clear() {
    clearUnits();
    pending_.clear();
    bindings_.engine().core().preprocessor.macros().rollBack(macroMark_);
}

}  // namespace tessary
