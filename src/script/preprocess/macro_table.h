#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tessary {

// Macros whose body is computed each time they are used.
enum class MacroKind : std::uint8_t { Plain, File, Line, Date, Time };

// In a stored body, a parameter occurrence is this byte followed by one byte holding the
// parameter's index plus one.
inline constexpr char kParameterMarker = '\x01';
inline constexpr int kMaxMacroParameters = 127;

struct MacroEntry {
    std::string name;
    std::string body;          // blanks normalised, parameters replaced by markers
    int parameterCount = -1;   // -1 for an object-like macro
    std::string definingFile;  // input name at the time of definition
    MacroKind kind = MacroKind::Plain;
    std::uint32_t nameHash = 0;
    std::uint64_t sequence = 0;  // creation order, for rolling back a failed unit

    bool functionLike() const { return parameterCount >= 0; }
};

// Every macro of the engine, in definition order. Each entry keeps the hash of its name. Lookups go
// through an index by name instead of walking the list: the host defines hundreds of constants, and
// the byte-sum hash gives equal values to names that differ only in the order of their characters
// (counter_12, counter_21), so it cannot spread names well.
class MacroTable {
public:
    enum class DefineResult { Added, Identical, Conflict };

    // Sum of the name's bytes taken four at a time as little-endian 32-bit words, the last group
    // padded with zero bytes.
    static std::uint32_t hashName(std::string_view name);

    const MacroEntry *find(std::string_view name) const;
    // Adds the entry, or compares it with the existing macro of that name: same parameter count
    // and body is Identical, anything else a Conflict that keeps the old definition.
    DefineResult define(MacroEntry entry);
    bool undefine(std::string_view name);

    // Rolling back removes every macro defined after the mark was taken.
    std::uint64_t mark() const { return nextSequence_; }
    void rollBack(std::uint64_t mark);

    std::size_t size() const { return entries_.size(); }
    const std::vector<std::unique_ptr<MacroEntry>> &entries() const { return entries_; }

private:
    void removeAt(std::size_t index);

    std::vector<std::unique_ptr<MacroEntry>> entries_;
    std::unordered_map<std::string_view, MacroEntry *> byName_;  // keys view the entries' own names
    std::uint64_t nextSequence_ = 1;
};

}  // namespace tessary
