/*
 * Keeps the compiler's symbols in 101 buckets chosen by hashName, each bucket a vector of owning
 * pointers ordered deepest level first, so the first match found by lookup is the innermost
 * visible declaration. create stamps each symbol with a rising sequence number. removeLevel and
 * removeSince detach a whole scope, or everything created after a mark taken with nextSequence(),
 * and hand ownership back to the caller.
 */
#include "script/compile/symbol_table.h"

namespace tessary {

uint32_t SymbolTable::hashName(const std::string &name) {
    uint32_t h = 0;
    // Unsigned arithmetic wraps harmlessly on long names, and the bucket is the remainder mod 101;
    // for example "ab" gives 97, then 2*97+98 = 292, which is bucket 90.
    for (unsigned char c : name) h = 2 * h + c;
    return h % kBuckets;
}

Symbol *SymbolTable::lookup(uint8_t nameSpace, const std::string &name, const std::string &currentInput) const {
    // A file-static symbol matches only when it was declared in currentInput; otherwise the search
    // goes on to shallower levels.
    for (const auto &s : buckets_[hashName(name)])
        if (s->nameSpace == nameSpace && s->name == name && (!s->fileStatic || s->inputName == currentInput))
            return s.get();
    return nullptr;
}

Symbol *SymbolTable::lookupAtLevel(uint8_t nameSpace, const std::string &name, int32_t level) const {
    for (const auto &s : buckets_[hashName(name)])
        if (s->nameSpace == nameSpace && s->level == level && s->name == name) return s.get();
    return nullptr;
}

Symbol *SymbolTable::create(uint8_t nameSpace, const std::string &name, int32_t level) {
    auto sym = std::make_unique<Symbol>();
    sym->name = name;
    sym->nameSpace = nameSpace;
    sym->level = level;
    // The counter starts at 1 and only grows, so a value of nextSequence() taken before a batch of
    // creates marks exactly that batch for removeSince.
    sym->sequence = sequence_++;
    auto &bucket = buckets_[hashName(name)];
    // Deepest level first; a new symbol goes in front of those of its own level, shadowing them.
    auto it = bucket.begin();
    while (it != bucket.end() && (*it)->level > level) ++it;
    // There is no duplicate check: a second create of the same name at the same level shadows the
    // first for both lookup and lookupAtLevel.
    return bucket.insert(it, std::move(sym))->get();
}

std::unique_ptr<Symbol> SymbolTable::remove(Symbol *symbol) {
    // A null symbol, or one not found in its bucket, gives null; otherwise the caller becomes the
    // owner.
    if (!symbol) return nullptr;
    auto &bucket = buckets_[hashName(symbol->name)];
    for (auto it = bucket.begin(); it != bucket.end(); ++it)
        if (it->get() == symbol) {
            std::unique_ptr<Symbol> out = std::move(*it);
            bucket.erase(it);
            return out;
        }
    return nullptr;
}

std::vector<std::unique_ptr<Symbol>> SymbolTable::removeIf(const std::function<bool(const Symbol &)> &pred) {
    std::vector<std::unique_ptr<Symbol>> out;
    for (auto &bucket : buckets_)
        for (auto it = bucket.begin(); it != bucket.end();) {
            if (pred(**it)) {
                out.push_back(std::move(*it));
                it = bucket.erase(it);
            } else {
                ++it;
            }
        }
    return out;
}

std::vector<std::unique_ptr<Symbol>> SymbolTable::removeLevel(int32_t level) {
    // Level and deeper, so closing scope 3 also drops anything left at 4 or 5.
    return removeIf([level](const Symbol &s) { return s.level >= level; });
}

std::vector<std::unique_ptr<Symbol>> SymbolTable::removeSince(uint32_t sequence) {
    return removeIf([sequence](const Symbol &s) { return s.sequence >= sequence; });
}

void SymbolTable::forEach(const std::function<void(const Symbol &)> &fn) const {
    for (const auto &bucket : buckets_)
        for (const auto &s : bucket) fn(*s);
}

}  // namespace tessary
