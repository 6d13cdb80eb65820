#pragma once
// Symbols of the script engine: 101 hash buckets, innermost declaration first.

#include "script/compile/script_type.h"
#include "script/vm/script_value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tessary {

enum class StorageClass : uint8_t { None, Auto, Register, Static, Extern, Typedef };

enum SymbolNamespace : uint8_t { kCommandNamespace = 0, kOrdinaryNamespace = 1, kTagNamespace = 2 };

struct Symbol {
    std::string name;
    uint32_t sequence = 0;
    uint8_t nameSpace = kOrdinaryNamespace;
    int32_t level = 1;
    TypeNode *type = nullptr;
    int32_t storage = -1;  // GlobalCells index (level 1, statics) or frame index (locals, parameters)
    bool hasStorage = false;
    StorageClass storageClass = StorageClass::None;
    std::string inputName;
    bool fileStatic = false;
    bool temporary = false;
    bool isParameter = false;
    bool enumConstant = false;
    int32_t enumValue = 0;
    bool atAddress = false;
    int32_t functionId = -1;  // script functions and builtins share the engine's function table
    int32_t line = 0;
};

class SymbolTable {
public:
    static constexpr int kBuckets = 101;
    static uint32_t hashName(const std::string &name);

    // Innermost visible symbol of that name and namespace (file-static symbols of other inputs are hidden).
    Symbol *lookup(uint8_t nameSpace, const std::string &name, const std::string &currentInput) const;
    // The symbol of that name at exactly that level, if any.
    Symbol *lookupAtLevel(uint8_t nameSpace, const std::string &name, int32_t level) const;
    Symbol *create(uint8_t nameSpace, const std::string &name, int32_t level);

    // Detach symbols from the table; the caller releases their storage.
    std::unique_ptr<Symbol> remove(Symbol *symbol);
    std::vector<std::unique_ptr<Symbol>> removeLevel(int32_t level);      // level and deeper
    std::vector<std::unique_ptr<Symbol>> removeSince(uint32_t sequence);  // created at or after
    std::vector<std::unique_ptr<Symbol>> removeIf(const std::function<bool(const Symbol &)> &pred);

    uint32_t nextSequence() const { return sequence_; }
    void forEach(const std::function<void(const Symbol &)> &fn) const;

private:
    std::vector<std::unique_ptr<Symbol>> buckets_[kBuckets];
    uint32_t sequence_ = 1;
};

}  // namespace tessary
