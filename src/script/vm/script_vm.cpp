/*
 * Runs compiled code blocks with a computed-goto dispatch loop over a host-side value stack, while
 * locals, call arguments and local aggregates live in script memory. run limits nesting, gives
 * each nesting depth its own value stack, and registers the code so that LONGJMP can check it. It
 * releases retired bodies only when the outermost run ends. execute keeps its registers in local
 * variables, saves them into frame slots on CALL and restores them on RETURN, and hands builtins a
 * BuiltinCall over the pushed argument cells. Indirect accesses pass CHECK_ACCESS first, and a
 * fault or overflow ends the run as Failed.
 */
#include "script/vm/script_vm.h"

#include "script/vm/access_fault.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

namespace tessary {

namespace {

// SETJMP writes this word and a record index into the script's 8-byte buffer; LONGJMP refuses a
// buffer whose first word differs.
constexpr uint32_t kJumpBufferMagic = 0x504D4A53u;  // "SJMP"
constexpr uint32_t kMaxU32 = 0xFFFFFFFFu;

template <typename T>
inline T loadAt(const unsigned char *p) {
    T v;
    std::memcpy(&v, p, sizeof(T));
    return v;
}
template <typename T>
inline void storeAt(unsigned char *p, T v) {
    std::memcpy(p, &v, sizeof(T));
}

// Packs two host pointers into one 16-byte slot, eight bytes each; getPointers reads them back in
// the same order.
inline void putPointers(Value &slot, const void *a, const void *b) {
    std::memcpy(slot.bytes, &a, sizeof(a));
    std::memcpy(slot.bytes + 8, &b, sizeof(b));
}
template <typename A, typename B>
inline void getPointers(const Value &slot, A *&a, B *&b) {
    std::uintptr_t first, second;
    std::memcpy(&first, slot.bytes, sizeof first);
    std::memcpy(&second, slot.bytes + 8, sizeof second);
    a = reinterpret_cast<A *>(first);
    b = reinterpret_cast<B *>(second);
}

// Saturating truncation toward zero through a 64-bit intermediate: no undefined behaviour on huge or NaN.
inline int32_t doubleToInt(double d) {
    if (std::isnan(d)) return 0;
    if (d >= 9.2233720368547758e18) return int32_t(uint32_t(uint64_t(std::numeric_limits<int64_t>::max())));
    if (d <= -9.2233720368547758e18) return int32_t(uint32_t(uint64_t(std::numeric_limits<int64_t>::min())));
    return int32_t(uint32_t(uint64_t(int64_t(d))));
}

// A finite double beyond float range is turned into an infinity here, because converting it to
// float directly would be undefined.
inline double narrowToFloat(double d) {
    if (std::isfinite(d) && std::fabs(d) > double(FLT_MAX)) return d > 0 ? HUGE_VAL : -HUGE_VAL;
    return double(float(d));
}

inline float toFloat(double d) { return float(narrowToFloat(d)); }

// A script function's frame on the value stack. CALL finds the callee in second and the number of
// argument cells in top, saves the caller's registers in the four slots above top and moves the stack
// register up by five; the new FrameBase is the slot above the saved ones, where the callee's
// statements start. The arguments themselves lie on the LocalStack, below the callee's frame there.
//
//     FrameBase - 6   the callee (its descriptor or native entry); RETURN leaves the result here
//     FrameBase - 5   the number of argument cells pushed
//     FrameBase - 4   return address: the caller's next instruction and code block (two host pointers)
//     FrameBase - 3   caller's LocalStack frame index | local stack pointer less the arguments |
//                     aggregate stack top | aggregate frame base (one 32-bit word each)
//     FrameBase - 2   the frame's serial number: a setjmp buffer is honoured only inside the same frame
//     FrameBase - 1   the caller's FrameBase, as an index into the value stack
//     FrameBase       the callee's first slot
//
// A FrameBase at the bottom of the value stack means that no call is active.
struct CallFrame {
    static constexpr int kCallee = -6;
    static constexpr int kArgumentCount = -5;
    static constexpr int kReturnAddress = -4;
    static constexpr int kCallerRegisters = -3;
    static constexpr int kSerial = -2;
    static constexpr int kCallerFrameBase = -1;
    // Words of the kCallerRegisters slot.
    static constexpr int kFrameIndexWord = 0;
    static constexpr int kLocalStackWord = 1;
    static constexpr int kAggregateTopWord = 2;
    static constexpr int kAggregateBaseWord = 3;
    // How far CALL moves the stack register up from the argument count, and how far RETURN moves it
    // down from FrameBase (onto the callee's slot, which then holds the result).
    static constexpr int kCallStep = -kArgumentCount;
    // With kCallStep 5 and kReturnStep 6: a call whose count sits at index 1 (callee at 0) gets
    // FrameBase 6, and RETURN from it sets sp to 6 - 6 = 0, the callee slot. That is why
    // kLowestFrameBase is 6.
    static constexpr int kReturnStep = -kCallee;
    // The lowest FrameBase index an active call can have.
    static constexpr uint32_t kLowestFrameBase = uint32_t(kReturnStep);
};
static_assert(CallFrame::kCallerFrameBase == -1 && CallFrame::kSerial == CallFrame::kCallerFrameBase - 1 &&
                  CallFrame::kCallerRegisters == CallFrame::kSerial - 1 &&
                  CallFrame::kReturnAddress == CallFrame::kCallerRegisters - 1 &&
                  CallFrame::kArgumentCount == CallFrame::kReturnAddress - 1 &&
                  CallFrame::kCallee == CallFrame::kArgumentCount - 1,
              "the saved slots lie one above the other between the argument count and FrameBase");

}  // namespace

// The services are built once and lent by reference to every BuiltinCall this machine makes.
ScriptVm::ScriptVm(ScriptEngine &engine, ScriptMemory &memory, MemoryItemTable &items, GlobalCells &globals,
                   ScriptDiagnostics &diagnostics)
    : memory_(memory),
      globals_(globals),
      diagnostics_(diagnostics),
      builtinServices_{engine, memory, items, diagnostics} {}

ScriptVm::~ScriptVm() = default;

// The id is the index in functions_; removeFunction resets the entry rather than erasing it, so
// later ids never shift.
int32_t ScriptVm::addFunction(std::unique_ptr<ScriptFunction> function) {
    functions_.push_back(std::move(function));
    return int32_t(functions_.size() - 1);
}

// Unregistering first makes LONGJMP reject records that point into this body. While any run is
// active, the body may still be executing, so it is parked in retired_ until the outermost run
// ends.
void ScriptVm::retire(std::unique_ptr<CodeBlock> body) {
    if (!body) return;
    unregisterCode(body.get());
    if (runDepth_ > 0) {
        retired_.push_back(std::move(body));
        return;
    }
    if (releaseBody_) releaseBody_(*body);
}

void ScriptVm::setBody(int32_t id, std::unique_ptr<CodeBlock> body) {
    ScriptFunction *f = function(id);
    if (!f) return;
    retire(std::move(f->body));
    f->body = std::move(body);
    if (f->body) registerCode(f->body.get());
}

void ScriptVm::removeFunction(int32_t id) {
    ScriptFunction *f = function(id);
    if (!f) return;
    retire(std::move(f->body));
    if (runDepth_ > 0) {
        // Keep the record while code may still be executing inside it; it can no longer be called.
        // The native entry may be the one running now, so it is left untouched; clearing `builtin`
        // is what makes it uncallable.
        f->builtin = false;
        f->cell = -1;
        return;
    }
    functions_[size_t(id)].reset();
}

// Example: address kGlobalCellsStart + 48 gives cell 3. The cell must carry the magic and a
// matching xor word, and the named function must still claim that cell, so a descriptor of a
// removed function (cell -1) resolves to null.
ScriptFunction *ScriptVm::resolveFunctionValue(const Value &v) const {
    uint32_t address = v.p.address;
    if (address < ScriptMemory::kGlobalCellsStart || (address - ScriptMemory::kGlobalCellsStart) % 16 != 0)
        return nullptr;
    int32_t index = int32_t((address - ScriptMemory::kGlobalCellsStart) / 16);
    if (index >= globals_.used()) return nullptr;
    const Value &cell = globals_[index];
    if (cell.w[2] != kFunctionCellMagic || (cell.w[3] ^ kFunctionCellMagic) != cell.w[1]) return nullptr;
    ScriptFunction *f = function(int32_t(cell.w[1]));
    return f && f->cell == index ? f : nullptr;
}

void ScriptVm::accessFault(const Value &pointer, uint32_t length, const char *access) {
    diagnostics_.message(accessFaultText(pointer.p.address, pointer.p.lower, pointer.p.upper, length, access));
}

ScriptVm::Outcome ScriptVm::run(const CodeBlock &code, Value *result, const TypeNode **resultType) {
    if (runDepth_ >= kMaxRunDepth) {
        diagnostics_.message("Too many nested script runs\n");
        return Outcome::Failed;
    }
    // An empty block returns at once, before the depth counter or the registers are touched.
    if (code.empty()) return Outcome::Returned;
    ++runDepth_;
    // Each nesting depth has its own value stack, created on first use and kept, so a nested run
    // started from a builtin never resizes the vector that the outer execute holds raw pointers
    // into.
    if (stacks_.size() < size_t(runDepth_)) stacks_.push_back(std::make_unique<std::vector<Value>>(kStackStep));
    std::vector<Value> &stack = *stacks_[size_t(runDepth_ - 1)];
    uint32_t savedAggTop = aggTop_;
    uint32_t savedLsp = lsp_;
    registerCode(&code);
    Outcome out = execute(code, stack, result, resultType);
    unregisterCode(&code);
    aggTop_ = savedAggTop;
    // A run that ended early leaves no frames behind.
    if (out == Outcome::Failed) lsp_ = savedLsp;
    --runDepth_;
    if (runDepth_ == 0) {
        for (auto &body : retired_)
            if (releaseBody_) releaseBody_(*body);
        retired_.clear();
    }
    return out;
}

ScriptVm::Outcome ScriptVm::execute(const CodeBlock &code, std::vector<Value> &stack, Value *result,
                                    const TypeNode **resultType) {
    // One label per opcode from the same opcode list, indexed by the opcode value; the
    // static_assert catches a list and a table that differ in length.
    static void *const labels[] = {
#define TESSARY_OPCODE_LABEL(name) &&L_##name,
        TESSARY_SCRIPT_OPCODES(TESSARY_OPCODE_LABEL)
#undef TESSARY_OPCODE_LABEL
    };
    static_assert(sizeof(labels) / sizeof(labels[0]) == OP_COUNT, "one handler per opcode");

    // Registers. The value stack may move when it grows; everything else stays in place.
    Value *stackBase = stack.data();
    // Eight slots are kept spare below the end, so a handler may write a cell above sp, as DUP
    // does, before its overflow check.
    Value *stackLimit = stackBase + stack.size() - 8;
    Value *sp = stackBase;
    Value *frameBase = stackBase;
    const CodeBlock *current = &code;
    const Instruction *pc = code.data();
    unsigned char *const mb = memory_.base();
    Value *const g = globals_.cells();
    Value *const locals = reinterpret_cast<Value *>(mb + ScriptMemory::kLocalStackStart);
    // The run's frame starts at the current local stack top and aggregate top, so a nested run
    // sits above the frames of the run that called it.
    uint32_t fpIndex = lsp_;
    Value *fp = locals + fpIndex;
    uint32_t aggBase = aggTop_;
    // Identifies the run's top level for SETJMP records made outside any call; each CALL draws a
    // new number from the same counter.
    const uint64_t runSerial = ++serial_;
    Outcome outcome = Outcome::Failed;
    *sp = Value{};

    // Example: with sp at index 1000 and needed 8, the size grows in kStackStep steps until it is
    // at least 1016. Every raw register is rebuilt from its index because resize may move the
    // data. Going past kMaxStackSlots fails without resizing.
    auto growStack = [&](size_t needed) -> bool {
        size_t spIndex = size_t(sp - stackBase), frameIndex = size_t(frameBase - stackBase);
        size_t size = stack.size();
        while (size < spIndex + needed + 8) size += kStackStep;
        if (size > kMaxStackSlots) return false;
        stack.resize(size);
        stackBase = stack.data();
        stackLimit = stackBase + stack.size() - 8;
        sp = stackBase + spIndex;
        frameBase = stackBase + frameIndex;
        return true;
    };

#ifdef TESSARY_INSTRUCTION_BUDGET
    // Fuzzing builds end a run after a fixed number of instructions, so an endless loop is not a hang.
    uint64_t instructionsLeft = TESSARY_INSTRUCTION_BUDGET;
// The budget is checked before every dispatch, including jumps, so a loop made only of jumps is
// also counted.
#define DISPATCH()                                                           \
    do {                                                                     \
        if (__builtin_expect(instructionsLeft-- == 0, 0)) goto budget_spent; \
        goto *labels[pc->op];                                                \
    } while (0)
#else
#define DISPATCH() goto *labels[pc->op]
#endif
// Used by handlers that fall through to the next instruction; jumps and calls set pc themselves
// and use DISPATCH.
#define NEXT()      \
    do {            \
        ++pc;       \
        DISPATCH(); \
    } while (0)
// The end is computed in 64 bits so that an address near 4 GiB cannot wrap. Example: address
// 0xFFFFFFF8 with length 16 gives an end of 0x100000008, which is past any upper bound. The access
// must also stay at or above the pointer's lower bound, outside the null area and below the
// committed end.
#define CHECK_ACCESS(val, len, access)                                                                      \
    do {                                                                                                    \
        uint32_t a_ = (val).p.address;                                                                      \
        uint64_t e_ = uint64_t(a_) + (len);                                                                 \
        if (__builtin_expect(e_ > (val).p.upper || a_ < (val).p.lower || a_ < ScriptMemory::kNullAreaEnd || \
                                 e_ > memory_.committedEnd(),                                               \
                             0)) {                                                                          \
            accessFault((val), (len), (access));                                                            \
            goto fail;                                                                                      \
        }                                                                                                   \
    } while (0)
// The left operand is sp[-1] and the right is sp; unsigned arithmetic wraps without undefined
// behaviour, and the result replaces the left operand.
#define BINARY_I(expr)                    \
    do {                                  \
        uint32_t x = sp[-1].u, y = sp->u; \
        (void)x;                          \
        (void)y;                          \
        sp[-1].u = (expr);                \
        --sp;                             \
        NEXT();                           \
    } while (0)
#define COMPARE_I(op)                 \
    do {                              \
        sp[-1].i = sp[-1].i op sp->i; \
        --sp;                         \
        NEXT();                       \
    } while (0)
#define COMPARE_U(op)                 \
    do {                              \
        sp[-1].i = sp[-1].u op sp->u; \
        --sp;                         \
        NEXT();                       \
    } while (0)
#define COMPARE_D(op)                 \
    do {                              \
        sp[-1].i = sp[-1].d op sp->d; \
        --sp;                         \
        NEXT();                       \
    } while (0)
// Pointer comparisons look at addresses only; the bounds play no part.
#define COMPARE_P(op)                                 \
    do {                                              \
        sp[-1].i = sp[-1].p.address op sp->p.address; \
        --sp;                                         \
        NEXT();                                       \
    } while (0)

    DISPATCH();

L_NOP:
    NEXT();
L_HALT:
    // The result type is read from the HALT instruction's own constant.
    if (result) *result = *sp;
    if (resultType) *resultType = constantPointer<TypeNode>(*pc);
    outcome = Outcome::Halted;
    goto done;
L_BUMP:
    sp += pc->a;
    if (__builtin_expect(sp >= stackLimit, 0) && !growStack(size_t(pc->a))) goto stack_overflow;
    NEXT();
L_DUP:
    // The top cell is copied into the slot above, then sp moves by pc->a; with a equal to 1 this
    // is a plain duplicate.
    sp[1] = sp[0];
    sp += pc->a;
    if (__builtin_expect(sp >= stackLimit, 0) && !growStack(1)) goto stack_overflow;
    NEXT();
L_SWAP : {
    Value t = sp[-1];
    sp[-1] = *sp;
    *sp = t;
    NEXT();
}
L_JUMP:
    // Offsets count from the jump instruction itself, so pc is not advanced again: with an offset
    // of 3, two instructions are skipped.
    pc += pc->a;
    DISPATCH();
L_JZ:
    // On both paths the tested cell is replaced by a clean 0 or 1, so whatever follows sees a
    // normalised truth value.
    if (sp->u == 0) {
        *sp = Value{};
        pc += pc->a;
        DISPATCH();
    }
    *sp = intValue(1);
    NEXT();
L_JNZ:
    if (sp->u != 0) {
        *sp = intValue(1);
        pc += pc->a;
        DISPATCH();
    }
    *sp = Value{};
    NEXT();
L_JZD:
    // Minus zero counts as zero here. A NaN compares unequal to zero, so JZD falls through on it
    // with 1, and JNZD jumps on it.
    if (sp->d == 0.0) {
        *sp = Value{};
        pc += pc->a;
        DISPATCH();
    }
    *sp = intValue(1);
    NEXT();
L_JNZD:
    if (sp->d != 0.0) {
        *sp = intValue(1);
        pc += pc->a;
        DISPATCH();
    }
    *sp = Value{};
    NEXT();
L_SWITCH : {
    const SwitchTable *table = constantPointer<SwitchTable>(*pc);
    int32_t v = sp->i;
    // A lower-bound binary search, which needs cases sorted by value. Example: with cases 1, 5 and
    // 9, the value 5 stops at 1 and takes that offset, while 6 stops at 2, finds 9 and takes the
    // default.
    size_t lo = 0, hi = table->cases.size();
    int32_t offset = table->defaultOffset;
    while (lo < hi) {
        size_t mid = (lo + hi) / 2;
        if (table->cases[mid].first < v)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo < table->cases.size() && table->cases[lo].first == v) offset = table->cases[lo].second;
    pc += offset;
    DISPATCH();
}
L_INDEX:
    // The index is scaled in 32-bit unsigned arithmetic, so -1 with a scale of 4 moves the address
    // back by 4. The bounds stay as they were, so a later CHECK_ACCESS catches a position out of
    // range.
    sp[-1].p.address += uint32_t(sp->i) * uint32_t(pc->a);
    --sp;
    NEXT();
L_SETJMP : {
    CHECK_ACCESS(*sp, 8, "WRITE");
    uint32_t buffer = sp->p.address;
    // The record keeps the whole register set as indices and the serial of the frame it was made
    // in: the current call's serial, or runSerial at the top level.
    JumpRecord rec{current,
                   uint32_t(pc + 1 - current->data()),
                   uint32_t(sp - stackBase),
                   lsp_,
                   fpIndex,
                   aggTop_,
                   aggBase,
                   uint32_t(frameBase - stackBase),
                   runDepth_,
                   frameBase == stackBase ? runSerial : uint64_t(frameBase[CallFrame::kSerial].l)};
    // A buffer address that is used again overwrites its old record, so jumps_ grows only once per
    // distinct buffer address.
    auto found = jumpByBuffer_.find(buffer);
    uint32_t index;
    if (found != jumpByBuffer_.end()) {
        index = found->second;
        jumps_[index] = rec;
    } else {
        index = uint32_t(jumps_.size());
        jumps_.push_back(rec);
        jumpByBuffer_[buffer] = index;
    }
    storeAt<uint32_t>(mb + buffer, kJumpBufferMagic);
    storeAt<uint32_t>(mb + buffer + 4, index);
    *sp = Value{};
    NEXT();
}
L_LONGJMP : {
    CHECK_ACCESS(sp[-1], 8, "READ");
    uint32_t buffer = sp[-1].p.address;
    int32_t value = sp->i;
    uint32_t magic = loadAt<uint32_t>(mb + buffer), index = loadAt<uint32_t>(mb + buffer + 4);
    // Only a jump back into a frame that is still active is honoured.
    bool valid = magic == kJumpBufferMagic && index < jumps_.size();
    JumpRecord rec{};
    if (valid) {
        rec = jumps_[index];
        // LONGJMP is accepted only in the same nesting depth and into code that is still
        // registered. It may only unwind the value stack, never grow it, and the saved local stack
        // indices must lie within the limits.
        valid = rec.depth == runDepth_ && liveCode_.count(rec.code) != 0 && rec.pcIndex < uint32_t(rec.code->size()) &&
                rec.spIndex <= uint32_t(sp - stackBase) && rec.frameBaseIndex <= rec.spIndex &&
                rec.lsp < kMaxLocalCells && rec.fpIndex <= rec.lsp;
        if (valid) {
            // FrameBase 0 means the top level; any other must be at least 6, so that its serial
            // slot two below lies inside the stack. A call that returned and was replaced by a new
            // one has a different serial, so its record fails here.
            valid = rec.frameBaseIndex == 0 || rec.frameBaseIndex >= CallFrame::kLowestFrameBase;
            uint64_t serial = rec.frameBaseIndex == 0 ? runSerial
                              : valid                 ? uint64_t(stackBase[rec.frameBaseIndex + CallFrame::kSerial].l)
                                                      : 0;
            valid = valid && serial == rec.frameSerial;
        }
    }
    if (!valid) {
        diagnostics_.message("reports an unRecognised jmp condition");
        goto fail;
    }
    current = rec.code;
    pc = current->data() + rec.pcIndex;
    sp = stackBase + rec.spIndex;
    frameBase = stackBase + rec.frameBaseIndex;
    lsp_ = rec.lsp;
    fpIndex = rec.fpIndex;
    fp = locals + fpIndex;
    aggTop_ = rec.aggTop;
    aggBase = rec.aggBase;
    *sp = intValue(value == 0 ? 1 : value);
    DISPATCH();
}
L_PUSHARG:
    // Arguments go to the local stack in script memory, not to the value stack; CALL and builtins
    // find them below lsp_.
    locals[lsp_++] = *sp;
    NEXT();
L_PUSHARGF : {
    Value v{};
    v.f = toFloat(sp->d);
    locals[lsp_++] = v;
    NEXT();
}
L_LOADK:
    *sp = pc->k;
    NEXT();
L_ALLOC : {
    // The block lies at offset b inside the current aggregate frame, is cleared, and its pointer
    // gets bounds of exactly c bytes; no range check is made here.
    uint32_t address = aggBase + uint32_t(pc->b);
    uint32_t size = pc->c;
    std::memset(mb + address, 0, size);
    fp[pc->a] = pointerValue(address, address, address + size);
    NEXT();
}
L_FREE:
    // Aggregate space is given back by restoring aggTop_ on RETURN and at the end of a run, so
    // FREE does nothing.
    NEXT();
L_INITCOPY : {
    const auto *image = constantPointer<std::vector<unsigned char>>(*pc);
    uint32_t n = uint32_t(pc->a);
    CHECK_ACCESS(*sp, n, "WRITE");
    std::memcpy(mb + sp->p.address, image->data(), n);
    NEXT();
}
L_COPYSTRUCT : {
    uint32_t n = uint32_t(pc->a);
    CHECK_ACCESS(*sp, n, "READ");
    CHECK_ACCESS(sp[-1], n, "WRITE");
    uint32_t dst = sp[-1].p.address;
    // memmove handles a source and destination that overlap; the resulting pointer is bounded to
    // the n bytes copied.
    std::memmove(mb + dst, mb + sp->p.address, n);
    sp[-1] = pointerValue(dst, dst, dst + n);
    --sp;
    NEXT();
}
L_FRAME : {
    // Summed in 64 bits and checked against the end of the aggregate area; the old top becomes the
    // new frame's base.
    uint64_t top = uint64_t(aggTop_) + uint32_t(pc->a);
    if (top > uint64_t(ScriptMemory::kAggregateStackStart) + ScriptMemory::kAggregateStackBytes) goto stack_overflow;
    aggBase = aggTop_;
    aggTop_ = uint32_t(top);
    NEXT();
}
L_ENTER:
    if (fpIndex + uint32_t(pc->a) > kMaxLocalCells) goto stack_overflow;
    lsp_ = fpIndex + uint32_t(pc->a);
    NEXT();
L_LEAVE:
    // LEAVE only shrinks the frame back to a cells, so it needs no limit check.
    lsp_ = fpIndex + uint32_t(pc->a);
    NEXT();
L_RESERVE:
    // Checks only that a more cells would fit; lsp_ is moved later by the pushes themselves.
    if (lsp_ + uint32_t(pc->a) > kMaxLocalCells) goto stack_overflow;
    NEXT();
L_CALL : {
    int32_t n = sp->i;
    // A non-negative operand names the function id directly; a negative one takes the function
    // value in the cell below the count.
    ScriptFunction *f = pc->a >= 0 ? function(pc->a) : resolveFunctionValue(sp[-1]);
    // A function with no builtin entry, no body and no descriptor cell is reported as a pointer
    // used before assignment; one with a cell but no body is reported as undefined below.
    if (!f || (!f->builtin && !f->body && f->cell < 0)) {
        diagnostics_.message("Link error: possible usage of a function pointer before assignment.\n");
        goto fail;
    }
    if (f->builtin) goto call_builtin_f;
    if (!f->body) {
        diagnostics_.message("Link error: undefined function :-> " + f->name + "\n");
        goto fail;
    }
    // Room is made before the five saved slots and FrameBase are written above the count.
    if (sp + 8 >= stackLimit && !growStack(8)) goto stack_overflow;
    Value *newFrameBase = sp + CallFrame::kCallStep;
    putPointers(newFrameBase[CallFrame::kReturnAddress], pc + 1, current);
    Value &saved = newFrameBase[CallFrame::kCallerRegisters];
    saved.w[CallFrame::kFrameIndexWord] = fpIndex;
    // The saved local stack top leaves out the n argument cells, so RETURN drops them. Example:
    // lsp_ 40 with 3 arguments saves 37, while the callee's frame starts at 40, just above its
    // arguments.
    saved.w[CallFrame::kLocalStackWord] = lsp_ >= uint32_t(n) ? lsp_ - uint32_t(n) : 0;
    saved.w[CallFrame::kAggregateTopWord] = aggTop_;
    saved.w[CallFrame::kAggregateBaseWord] = aggBase;
    // Every call gets a fresh serial, which is what lets LONGJMP tell a live frame from a later
    // one at the same index.
    newFrameBase[CallFrame::kSerial].l = int64_t(++serial_);
    newFrameBase[CallFrame::kCallerFrameBase].w[0] = uint32_t(frameBase - stackBase);
    fpIndex = lsp_;
    fp = locals + fpIndex;
    sp = newFrameBase;
    frameBase = sp;
    current = f->body.get();
    pc = current->data();
    DISPATCH();
}
L_CALLB : {
    ScriptFunction *f = function(pc->a);
    if (!f || !f->builtin || !f->native) {
        diagnostics_.message("Link error: undefined function :-> " + (f ? f->name : std::string("?")) + "\n");
        goto fail;
    }
    goto call_builtin_f;
}
call_builtin_f : {
    // Reached from CALL and from CALLB, so the callee is resolved again from the same instruction.
    ScriptFunction *f = pc->a >= 0 ? function(pc->a) : resolveFunctionValue(sp[-1]);
    if (!f->builtin || !f->native) {
        diagnostics_.message("Link error: undefined function :-> " + f->name + "\n");
        goto fail;
    }
    int32_t n = sp->i;
    uint32_t savedLsp = lsp_;
    BuiltinResult r{};
    // The argument base is the local stack top, so argument(i) reads locals[lsp_ - 1 - i].
    BuiltinCall call(builtinServices_, locals + lsp_, n, r);
    size_t spIndex = size_t(sp - stackBase);
    // Called in place: a removed builtin keeps its entry until the outermost run ends, so nothing
    // is copied per call.
    f->native(call);
    // sp is rebuilt from its index after the native call returns.
    sp = stackBase + spIndex;
    // The argument cells are popped from the value saved before the call, whatever the native
    // function did to lsp_.
    lsp_ = savedLsp >= uint32_t(n) ? savedLsp - uint32_t(n) : 0;
    // Example: with the count at index 10 and the callee at 9, the result replaces the callee at 9
    // and sp becomes 9.
    sp[-1] = r;
    --sp;
    if (call.stopRequested()) {
        if (result) *result = *sp;
        outcome = Outcome::Returned;
        goto done;
    }
    NEXT();
}
L_RETURN : {
    // A RETURN with no active call ends the run itself, with the top cell as its result.
    if (frameBase == stackBase) {
        if (result) *result = *sp;
        outcome = Outcome::Returned;
        goto done;
    }
    Value *base = frameBase;
    // The result goes into the callee slot, six below FrameBase, before the registers are
    // restored. Example: FrameBase 12 puts the result at 6, and sp ends at 6.
    base[CallFrame::kCallee] = *sp;
    const Instruction *retPc;
    const CodeBlock *retCode;
    getPointers(base[CallFrame::kReturnAddress], retPc, retCode);
    const Value &saved = base[CallFrame::kCallerRegisters];
    fpIndex = saved.w[CallFrame::kFrameIndexWord];
    lsp_ = saved.w[CallFrame::kLocalStackWord];
    aggTop_ = saved.w[CallFrame::kAggregateTopWord];
    aggBase = saved.w[CallFrame::kAggregateBaseWord];
    frameBase = stackBase + base[CallFrame::kCallerFrameBase].w[0];
    fp = locals + fpIndex;
    sp = base - CallFrame::kReturnStep;
    current = retCode;
    pc = retPc;
    DISPATCH();
}

// Globals are indexed through g and locals through fp by pc->a with no range check. Narrow loads
// sign- or zero-extend; F32 cells widen to double. UP and AT loads give a pointer bounded from 0
// to the maximum. F32 stores narrow through toFloat, and SP stores write three words, leaving the
// spare word as it was.
#define VAR_LOADS(SEG, base)                                                         \
    L_LD##SEG##_I8 : sp->i = int8_t(base[pc->a].bytes[0]);                           \
    NEXT();                                                                          \
    L_LD##SEG##_U8 : sp->i = base[pc->a].bytes[0];                                   \
    NEXT();                                                                          \
    L_LD##SEG##_I16 : sp->i = loadAt<int16_t>(base[pc->a].bytes);                    \
    NEXT();                                                                          \
    L_LD##SEG##_U16 : sp->i = loadAt<uint16_t>(base[pc->a].bytes);                   \
    NEXT();                                                                          \
    L_LD##SEG##_32 : sp->u = base[pc->a].u;                                          \
    NEXT();                                                                          \
    L_LD##SEG##_F32 : sp->d = double(base[pc->a].f);                                 \
    NEXT();                                                                          \
    L_LD##SEG##_F64 : sp->d = base[pc->a].d;                                         \
    NEXT();                                                                          \
    L_LD##SEG##_SP : *sp = base[pc->a];                                              \
    NEXT();                                                                          \
    L_LD##SEG##_UP : L_LD##SEG##_AT : *sp = pointerValue(base[pc->a].u, 0, kMaxU32); \
    NEXT();                                                                          \
    L_ST##SEG##_8 : base[pc->a].bytes[0] = uint8_t(sp->u);                           \
    NEXT();                                                                          \
    L_ST##SEG##_16 : storeAt<uint16_t>(base[pc->a].bytes, uint16_t(sp->u));          \
    NEXT();                                                                          \
    L_ST##SEG##_32 : base[pc->a].u = sp->u;                                          \
    NEXT();                                                                          \
    L_ST##SEG##_F32 : base[pc->a].f = toFloat(sp->d);                                \
    NEXT();                                                                          \
    L_ST##SEG##_F64 : base[pc->a].d = sp->d;                                         \
    NEXT();                                                                          \
    L_ST##SEG##_SP : base[pc->a].p.address = sp->p.address;                          \
    base[pc->a].p.lower = sp->p.lower;                                               \
    base[pc->a].p.upper = sp->p.upper;                                               \
    NEXT();

    VAR_LOADS(G, g)
    VAR_LOADS(L, fp)
#undef VAR_LOADS

L_ADDRG : {
    // The pointer's bounds span b bytes from the cell's address.
    uint32_t address = GlobalCells::addressOf(pc->a);
    *sp = pointerValue(address, address, address + uint32_t(pc->b));
    NEXT();
}
L_ADDRL : {
    // Example: fpIndex 100 and a 2 give kLocalStackStart + 1632.
    uint32_t address = ScriptMemory::kLocalStackStart + (fpIndex + uint32_t(pc->a)) * 16u;
    *sp = pointerValue(address, address, address + uint32_t(pc->b));
    NEXT();
}
L_LAGG : {
    const Value &cell = fp[pc->a];
    // The new pointer keeps the aggregate's upper bound but takes its own address as the lower
    // one, so reading below the offset faults.
    uint32_t address = cell.p.address + uint32_t(pc->b);
    *sp = pointerValue(address, address, cell.p.upper);
    NEXT();
}

L_LDI_I8:
    CHECK_ACCESS(*sp, 1, "READ");
    sp->i = int8_t(mb[sp->p.address]);
    NEXT();
L_LDI_U8:
    CHECK_ACCESS(*sp, 1, "READ");
    sp->i = mb[sp->p.address];
    NEXT();
L_LDI_I16:
    CHECK_ACCESS(*sp, 2, "READ");
    sp->i = loadAt<int16_t>(mb + sp->p.address);
    NEXT();
L_LDI_U16:
    CHECK_ACCESS(*sp, 2, "READ");
    sp->i = loadAt<uint16_t>(mb + sp->p.address);
    NEXT();
L_LDI_32:
    CHECK_ACCESS(*sp, 4, "READ");
    sp->u = loadAt<uint32_t>(mb + sp->p.address);
    NEXT();
L_LDI_F32:
    CHECK_ACCESS(*sp, 4, "READ");
    sp->d = double(loadAt<float>(mb + sp->p.address));
    NEXT();
L_LDI_F64:
    CHECK_ACCESS(*sp, 8, "READ");
    sp->d = loadAt<double>(mb + sp->p.address);
    NEXT();
L_LDI_SP : {
    // A stored pointer is 12 bytes: the address, then the lower and upper bounds.
    CHECK_ACCESS(*sp, 12, "READ");
    const unsigned char *p = mb + sp->p.address;
    *sp = pointerValue(loadAt<uint32_t>(p), loadAt<uint32_t>(p + 4), loadAt<uint32_t>(p + 8));
    NEXT();
}
L_LDI_UP:
    // Only the address is read; the loaded pointer gets bounds from 0 to the maximum.
    CHECK_ACCESS(*sp, 4, "READ");
    *sp = pointerValue(loadAt<uint32_t>(mb + sp->p.address), 0, kMaxU32);
    NEXT();

// The target pointer is sp[-1] and the value is sp; the stored value replaces the pointer as the
// result.
#define STORE_INDIRECT(len, write)                \
    do {                                          \
        CHECK_ACCESS(sp[-1], len, "WRITE");       \
        unsigned char *p = mb + sp[-1].p.address; \
        write;                                    \
        sp[-1] = *sp;                             \
        --sp;                                     \
        NEXT();                                   \
    } while (0)
L_STI_8:
    STORE_INDIRECT(1, *p = uint8_t(sp->u));
L_STI_16:
    STORE_INDIRECT(2, storeAt<uint16_t>(p, uint16_t(sp->u)));
L_STI_32:
// STI_UP shares the 32-bit store, so only the address word is written.
L_STI_UP:
    STORE_INDIRECT(4, storeAt<uint32_t>(p, sp->u));
L_STI_F32:
    STORE_INDIRECT(4, storeAt<float>(p, toFloat(sp->d)));
L_STI_F64:
    STORE_INDIRECT(8, storeAt<double>(p, sp->d));
L_STI_SP:
    STORE_INDIRECT(12, (storeAt<uint32_t>(p, sp->p.address), storeAt<uint32_t>(p + 4, sp->p.lower),
                        storeAt<uint32_t>(p + 8, sp->p.upper)));
#undef STORE_INDIRECT

L_ADDK_I:
    sp->u += pc->k.u;
    NEXT();
L_SUBK_I:
    sp->u -= pc->k.u;
    NEXT();
L_ADDK_D:
    sp->d += pc->k.d;
    NEXT();
L_SUBK_D:
    sp->d -= pc->k.d;
    NEXT();
L_ADDK_P:
    // Pointer constants move the address only; the bounds stay as they were.
    sp->p.address += pc->k.u;
    NEXT();
L_SUBK_P:
    sp->p.address -= pc->k.u;
    NEXT();

L_ADD_I:
    BINARY_I(x + y);
L_SUB_I:
    BINARY_I(x - y);
L_MUL_I:
    BINARY_I(x * y);
// A divisor of -1 negates through unsigned arithmetic, so INT_MIN / -1 yields INT_MIN instead of
// overflowing.
L_DIV_I:
    // A zero divisor skips the operation and keeps the left operand.
    if (sp->i != 0) sp[-1].i = (sp->i == -1) ? int32_t(0u - sp[-1].u) : sp[-1].i / sp->i;
    --sp;
    NEXT();
L_DIV_U:
    if (sp->u != 0) sp[-1].u /= sp->u;
    --sp;
    NEXT();
L_MOD_I:
    // Any value modulo -1 is 0, so that case skips the division, which would overflow for INT_MIN.
    if (sp->i != 0) sp[-1].i = (sp->i == -1) ? 0 : sp[-1].i % sp->i;
    --sp;
    NEXT();
L_MOD_U:
    if (sp->u != 0) sp[-1].u %= sp->u;
    --sp;
    NEXT();
L_NEG_I:
    sp->u = 0u - sp->u;
    NEXT();
L_AND:
    BINARY_I(x & y);
L_OR:
    BINARY_I(x | y);
L_XOR:
    BINARY_I(x ^ y);
L_SHL:
    // The shift count is masked to 0–31, so a shift by 33 shifts by 1.
    BINARY_I(x << (y & 31));
L_SHR_I:
    BINARY_I(uint32_t(int32_t(x) >> (y & 31)));
L_SHR_U:
    BINARY_I(x >> (y & 31));
L_COMPL:
    sp->u = ~sp->u;
    NEXT();
L_LT_I:
    COMPARE_I(<);
L_LE_I:
    COMPARE_I(<=);
L_GT_I:
    COMPARE_I(>);
L_GE_I:
    COMPARE_I(>=);
L_LT_U:
    COMPARE_U(<);
L_LE_U:
    COMPARE_U(<=);
L_GT_U:
    COMPARE_U(>);
L_GE_U:
    COMPARE_U(>=);
L_EQ_I:
    // Equality compares the same either way, so the unsigned form serves int equality.
    COMPARE_U(==);
L_NE_I:
    COMPARE_U(!=);
L_TOBOOL_I:
    sp->i = sp->u != 0;
    NEXT();
L_LNOT_I:
    sp->i = sp->u == 0;
    NEXT();

L_ADD_D:
    sp[-1].d += sp->d;
    --sp;
    NEXT();
L_SUB_D:
    sp[-1].d -= sp->d;
    --sp;
    NEXT();
L_MUL_D:
    sp[-1].d *= sp->d;
    --sp;
    NEXT();
L_DIV_D:
    // A zero divisor leaves the left operand in place, as the integer divisions do.
    if (sp->d != 0.0) sp[-1].d /= sp->d;
    --sp;
    NEXT();
L_NEG_D:
    sp->d = -sp->d;
    NEXT();
L_LT_D:
    COMPARE_D(<);
L_LE_D:
    COMPARE_D(<=);
L_GT_D:
    COMPARE_D(>);
L_GE_D:
    COMPARE_D(>=);
L_EQ_D:
    COMPARE_D(==);
L_NE_D:
    COMPARE_D(!=);
L_TOBOOL_D:
    sp->i = sp->d != 0.0;
    // The second word still holds half of the tested double, so it is cleared to leave a clean 0
    // or 1 in the low eight bytes.
    sp->w[1] = 0;
    NEXT();
L_LNOT_D:
    sp->i = sp->d == 0.0;
    sp->w[1] = 0;
    NEXT();

L_ADD_P:
    sp[-1].p.address += sp->u;
    --sp;
    NEXT();
L_SUB_P:
    sp[-1].p.address -= sp->u;
    --sp;
    NEXT();
L_DIFF_P : {
    int32_t diff = int32_t(sp[-1].p.address - sp->p.address);
    // Scaled only for element sizes of 2 or more. Example: addresses 0x1010 and 0x1000 with size 4
    // give 4.
    if (pc->a >= 2) diff /= pc->a;
    sp[-1] = intValue(diff);
    --sp;
    NEXT();
}
L_EQ_P:
    COMPARE_P(==);
L_NE_P:
    COMPARE_P(!=);
L_LT_P:
    COMPARE_P(<);
L_LE_P:
    COMPARE_P(<=);
L_GT_P:
    COMPARE_P(>);
L_GE_P:
    COMPARE_P(>=);
L_TOBOOL_P:
    *sp = intValue(sp->p.address != 0);
    NEXT();
L_LNOT_P:
    *sp = intValue(sp->p.address == 0);
    NEXT();

L_I2D:
    sp->d = double(sp->i);
    NEXT();
L_U2D:
    sp->d = double(sp->u);
    NEXT();
L_D2I : {
    int32_t v = doubleToInt(sp->d);
    *sp = intValue(v);
    NEXT();
}
L_D2F:
    // The value stays a double but is rounded to float precision, with out-of-range values
    // becoming infinities.
    sp->d = narrowToFloat(sp->d);
    NEXT();
L_MASK8:
    sp->u &= 0xFFu;
    NEXT();
L_MASK16:
    sp->u &= 0xFFFFu;
    NEXT();
L_I2P:
    // An integer turned pointer gets bounds from 0 to the maximum, so only the null area and the
    // committed end limit it.
    sp->p.lower = 0;
    sp->p.upper = kMaxU32;
    NEXT();

#include "script/vm/fused_handlers.inc"
#include "script/vm/super_handlers.inc"

#ifdef TESSARY_INSTRUCTION_BUDGET
budget_spent:
    diagnostics_.message("Instruction budget spent\n");
    goto fail;
#endif
// Falls through to fail and then done, so every early end returns Failed.
stack_overflow:
    diagnostics_.message("Stack overflow\n");
fail:
    outcome = Outcome::Failed;
done:
    return outcome;

#undef DISPATCH
#undef NEXT
#undef CHECK_ACCESS
#undef BINARY_I
#undef COMPARE_I
#undef COMPARE_U
#undef COMPARE_D
#undef COMPARE_P
}

}  // namespace tessary
