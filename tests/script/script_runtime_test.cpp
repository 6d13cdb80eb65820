// The pieces under the engine: script memory, global cells, the symbol table and jump threading.
#include "script/compile/symbol_table.h"
#include "script/vm/code_block.h"
#include "script/vm/global_cells.h"
#include "script/vm/script_memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

namespace tessary {
namespace {

TEST(ScriptMemoryTest, AddressZeroAndUnallocatedMemoryAreNeverReachable) {
    ScriptMemory memory;
    ASSERT_TRUE(memory.valid());
    EXPECT_EQ(memory.at(0, 1), nullptr);
    EXPECT_EQ(memory.at(ScriptMemory::kNullAreaEnd - 4, 4), nullptr);
    EXPECT_EQ(memory.at(0x7fff0000u, 4), nullptr);
    EXPECT_EQ(memory.at(0xFFFFFFFCu, 8), nullptr);
    uint32_t block = memory.allocate(100);
    ASSERT_NE(block, 0u);
    EXPECT_GE(block, ScriptMemory::kHeapStart);
    ASSERT_NE(memory.at(block, 100), nullptr);
    // Past the committed end: the host helper refuses instead of handing out a pointer that would fault.
    EXPECT_EQ(memory.at(memory.committedEnd() - 2, 4), nullptr);
}

TEST(ScriptMemoryTest, ReleasedBlocksComeBackZeroFilled) {
    ScriptMemory memory;
    uint32_t a = memory.allocate(64);
    std::memset(memory.at(a, 64), 0xAB, 64);
    memory.release(a);
    uint32_t b = memory.allocate(60);
    EXPECT_EQ(b, a);
    const unsigned char *p = static_cast<const unsigned char *>(memory.at(b, 60));
    for (int i = 0; i < 60; ++i) ASSERT_EQ(p[i], 0) << i;
    // Releasing something that is not a block, or twice, changes nothing.
    memory.release(b + 4);
    memory.release(b);
    memory.release(b);
    EXPECT_EQ(memory.blockSize(b), 0u);
}

TEST(ScriptMemoryTest, LargeBlocksAreCommittedOnDemand) {
    ScriptMemory memory;
    uint32_t before = memory.committedEnd();
    uint32_t big = memory.allocate(8u << 20);
    ASSERT_NE(big, 0u);
    EXPECT_GT(memory.committedEnd(), before);
    unsigned char *p = static_cast<unsigned char *>(memory.at(big, 8u << 20));
    ASSERT_NE(p, nullptr);
    p[(8u << 20) - 1] = 7;
    EXPECT_EQ(memory.allocate(0xF0000000u), 0u) << "an impossible size is refused, not wrapped";
}

TEST(GlobalCellsTest, FreedCellsAreReusedFirstAndZeroed) {
    ScriptMemory memory;
    GlobalCells cells(memory);
    int32_t a = cells.take(), b = cells.take(), c = cells.take();
    EXPECT_EQ(a, 0);
    EXPECT_EQ(c, 2);
    cells[b].i = 1234;
    cells.release(b);
    EXPECT_EQ(cells.take(), b);
    EXPECT_EQ(cells[b].i, 0);
    EXPECT_EQ(cells.take(), 3);
    EXPECT_EQ(GlobalCells::addressOf(1), ScriptMemory::kGlobalCellsStart + 16);
}

TEST(SymbolTableTest, BucketHashAndInnermostFirst) {
    // h = 2h + c over the bytes, modulo 101.
    EXPECT_EQ(SymbolTable::hashName("a"), uint32_t('a') % 101);
    EXPECT_EQ(SymbolTable::hashName("ab"), (2u * 'a' + 'b') % 101);
    SymbolTable table;
    Symbol *outer = table.create(kOrdinaryNamespace, "x", 1);
    Symbol *inner = table.create(kOrdinaryNamespace, "x", 3);
    Symbol *tag = table.create(kTagNamespace, "x", 2);
    EXPECT_EQ(table.lookup(kOrdinaryNamespace, "x", "STRING"), inner);
    EXPECT_EQ(table.lookup(kTagNamespace, "x", "STRING"), tag);
    table.removeLevel(2);
    EXPECT_EQ(table.lookup(kOrdinaryNamespace, "x", "STRING"), outer);
    EXPECT_EQ(table.lookup(kTagNamespace, "x", "STRING"), nullptr);
    // A newer symbol of the same level shadows the older one until it goes.
    uint32_t mark = table.nextSequence();
    Symbol *shadow = table.create(kOrdinaryNamespace, "x", 1);
    EXPECT_EQ(table.lookup(kOrdinaryNamespace, "x", "STRING"), shadow);
    table.removeSince(mark);
    EXPECT_EQ(table.lookup(kOrdinaryNamespace, "x", "STRING"), outer);
}

TEST(SymbolTableTest, FileStaticSymbolsAreHiddenFromOtherInputs) {
    SymbolTable table;
    Symbol *s = table.create(kOrdinaryNamespace, "local_to_file", 1);
    s->fileStatic = true;
    s->inputName = "lib.h";
    EXPECT_EQ(table.lookup(kOrdinaryNamespace, "local_to_file", "lib.h"), s);
    EXPECT_EQ(table.lookup(kOrdinaryNamespace, "local_to_file", "STRING"), nullptr);
}

TEST(CodeBlockTest, JumpThreading) {
    CodeBlock block;
    block.emit(OP_JUMP, 2);  // 0 -> 2
    block.emit(OP_NOP);      // 1
    block.emit(OP_JUMP, 3);  // 2 -> 5
    block.emit(OP_JZ, -3);   // 3 -> 0, whose target is a jump: -> 5
    block.emit(OP_JNZ, 2);   // 4 -> 6 (a JZ there would not be followed)
    block.emit(OP_NOP);      // 5
    block.emit(OP_JZ, -6);   // 6: a different conditional
    block.emit(OP_JUMP, 0);  // 7: jumps to itself, left alone
    block.threadJumps();
    EXPECT_EQ(block[0].a, 5);
    EXPECT_EQ(block[3].a, 2);
    EXPECT_EQ(block[4].a, 2);
    EXPECT_EQ(block[7].a, 0);
}

TEST(CodeBlockTest, AppendMovesFixupsAlong) {
    CodeBlock first, second;
    first.emit(OP_NOP);
    first.emit(OP_NOP);
    second.emit(OP_JUMP);
    second.addFixup(CodeFixup::Break, 0);
    first.append(std::move(second));
    ASSERT_EQ(first.fixups().size(), 1u);
    EXPECT_EQ(first.fixups()[0].index, 2);
    EXPECT_TRUE(second.empty());  // NOLINT(bugprone-use-after-move): what a move leaves is the point here
}

}  // namespace
}  // namespace tessary
