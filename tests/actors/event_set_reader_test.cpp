/*
 * Tests the reading of stored actor event sets. Each test writes a set with the authoring writers
 * at one format version, reads it back through a GuardedReadStream, and checks the actions, how
 * many bytes were consumed and the failure reason. The fixture's `read` publishes the version,
 * appends a byte that must stay unread, and checks that a null result goes with a failed stream.
 * Other tests truncate or damage the written bytes, build packed blocks by hand, read at an index
 * position, and load sets through EventSetTable and a written game file's event-set index.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "action_fixtures.h"
#include "actors/action_record_reader.h"
#include "actors/event_set_table.h"
#include "authoring/event_set_writer.h"
#include "authoring/game_file_writer.h"
#include "authoring/packed_block_writer.h"
#include "data/game_file_sections.h"
#include "data/stream.h"

namespace tessary {
namespace {

using namespace test;

// Keeps the process-wide stored-string state of one test to itself.
class EventSetReaderTest : public ::testing::Test {
protected:
    // Copying the state in SetUp and assigning it back in TearDown undoes whatever a test changes
    // in it, so the tests give the same results in any order.
    void SetUp() override { saved_ = storedStringState(); }
    void TearDown() override { storedStringState() = saved_; }

    // Reads one set from `bytes` as a game file of `version` would; `consumed` says how far it read.
    static std::unique_ptr<ActorEventSet> read(std::vector<uint8_t> bytes, uint32_t version,
                                               std::string *reason = nullptr, int64_t *consumed = nullptr) {
        // The version is published as well as passed, so code that reads the published version
        // during the read sees the same one that readEventSet is given.
        publishGameFormatVersion(version);
        bytes.push_back(0xEE);  // something after the record, which must not be read
        // The stream reads the vector's own buffer, so `bytes` must stay alive and unchanged until
        // the read ends.
        RWopsPtr rw(SDL_RWFromMem(bytes.data(), int(bytes.size())));
        GuardedReadStream in(rw.get());
        std::unique_ptr<ActorEventSet> set = readEventSet(in, version);
        if (reason) *reason = in.reason();
        // Because of the extra byte pushed above, a position equal to the written size proves the
        // reader stopped exactly at the end of the record.
        if (consumed) *consumed = in.position();
        // Every read in these tests checks that a null set and a failed stream always come
        // together.
        EXPECT_EQ(set == nullptr, in.failed());
        return set;
    }

    StoredStringState saved_;
};

// Three tagged actions reached by different lookups: a create action with a text, a negative
// 32-bit number and wait fields, a key-down action on key 273, and a timer action named "tick"
// with a 64-bit velocity.
EventSetDescription sampleSet() {
    EventSetDescription d;
    d.name = RtString("Space Ship");
    d.skipWhenOutOfView = 1;
    ActionRecord create = tagged(makeAction(EventKind::create, ActionKind::createActor), "first");
    create.setText(action_field::createPath, RtString("Loop"));
    create.setI32(action_field::createX, -120);
    create.setU8(action_field::executionMode, 1);
    create.setU8(action_field::waitFrameCount, 2);
    create.setU16(action_field::waitFrames, 3);
    // A second 16-bit value two bytes past `waitFrames`, matching the wait count of 2 set above.
    create.setU16(action_field::waitFrames + 2, 7);
    ActionRecord key = tagged(keyEvent(EventKind::keyDown, 273, true), "second");
    ActionRecord move = tagged(namedEvent(EventKind::timer, "tick", ActionKind::moveTo), "third");
    move.setF64(action_field::moveVelocity, 2.5);
    d.actions = {create, key, move};
    return d;
}

// EXPECT_TRUE only marks the test failed, so the bytes are returned even when writing fails.
std::vector<uint8_t> written(const EventSetDescription &d, uint32_t version) {
    std::vector<uint8_t> out;
    EXPECT_TRUE(writeEventSetRecord(d, version, out));
    return out;
}

// The bytes of a set's header (name, counts, skip byte) at `version`.
std::vector<uint8_t> headerOf(const RtString &name, uint32_t version, uint16_t actions) {
    EventSetDescription empty;
    empty.name = name;
    // A set with no actions writes its header and then one closing byte.
    std::vector<uint8_t> out = written(empty, version);
    out.pop_back();  // the trailing byte
    // The 16-bit little-endian action count starts four bytes before the header's end, or five
    // bytes before it from version 28 on, where the skip byte closes the header. For example, a
    // 20-byte header at version 29 has its count in bytes 15 and 16.
    size_t countAt = out.size() - 4 - (version >= 28 ? 1 : 0);
    out[countAt] = uint8_t(actions);
    out[countAt + 1] = uint8_t(actions >> 8);
    return out;
}

TEST_F(EventSetReaderTest, RoundTripAtEveryVersionGate) {
    const EventSetDescription d = sampleSet();
    for (uint32_t version : {1u, 5u, 8u, 9u, 14u, 15u, 16u, 17u, 18u, 19u, 20u, 27u, 28u, 29u}) {
        SCOPED_TRACE(version);
        std::vector<uint8_t> bytes = written(d, version);
        int64_t consumed = 0;
        std::unique_ptr<ActorEventSet> set = read(bytes, version, nullptr, &consumed);
        ASSERT_NE(set, nullptr);
        // Consuming the whole written size shows that the reader stops at the same place at every
        // version.
        EXPECT_EQ(consumed, int64_t(bytes.size()));
        EXPECT_EQ(set->name(), d.name);
        // Versions before 28 store no skip byte, so the sample's value of 1 reads back as 0.
        EXPECT_EQ(set->skipWhenOutOfView, version >= 28 ? 1 : 0);
        ASSERT_EQ(set->actions().size(), d.actions.size());
        // The actions are compared byte for byte; the `<< i` names the index of the action that
        // differs.
        for (size_t i = 0; i < d.actions.size(); ++i) EXPECT_EQ(set->actions()[i]->bytes, d.actions[i].bytes) << i;
        // Read actions are indexed.
        EXPECT_EQ(set->keyActions(EventKind::keyDown, 273).size(), 1u);
        EXPECT_EQ(tagOf(*set->actionsFor(EventKind::timer, RtString("tick")).at(0)), "third");
    }
}

TEST_F(EventSetReaderTest, LayoutChangesAtVersions17And28) {
    EventSetDescription d = sampleSet();
    auto header = [&](uint32_t v) { return headerOf(d.name, v, 0).size(); };
    // Raw: every action takes the record size.
    std::vector<uint8_t> raw = written(d, 16);
    // Three actions at 664 bytes each give 1992 bytes, plus the closing byte that headerOf
    // removes.
    EXPECT_EQ(raw.size(), header(16) + 3 * 664 + 1);
    // Packed: a 16-bit size, then a block that is smaller than the record.
    for (uint32_t v : {17u, 27u, 28u}) {
        std::vector<uint8_t> packed = written(d, v);
        size_t at = header(v);
        ASSERT_GT(packed.size(), at + 2);
        // The little-endian size of the first packed block comes right after the header.
        uint16_t first = uint16_t(packed[at] | packed[at + 1] << 8);
        EXPECT_GT(first, 0);
        EXPECT_LT(first, 664);
        EXPECT_LT(packed.size(), raw.size());
    }
    // The skip byte closes the header from version 28 on.
    d.skipWhenOutOfView = 0x5A;
    // Byte header(28) - 1 is the skip byte. At version 27 the same position is the last byte of
    // the count group, so 0x5A must not appear there.
    EXPECT_EQ(written(d, 28).at(header(28) - 1), 0x5A);
    EXPECT_NE(written(d, 27).at(header(27) - 1), 0x5A);
}

TEST_F(EventSetReaderTest, RawRecordsShorterOrLongerThanTheRecord) {
    EventSetDescription d = sampleSet();
    // At version 12 the writer stores only the first 100 bytes of each action. The reader must
    // take exactly that many bytes per action and leave the rest of the record empty.
    d.recordSize = 100;  // only the start of each action is stored
    std::unique_ptr<ActorEventSet> shortSet = read(written(d, 12), 12);
    ASSERT_NE(shortSet, nullptr);
    ASSERT_EQ(shortSet->actions().size(), 3u);
    // The target text lies inside the stored 100 bytes. The second action's key code also reads
    // back, which shows each short record ends where the next one begins.
    EXPECT_EQ(shortSet->actions()[0]->text(action_field::target), RtString("Event Actor"));
    EXPECT_EQ(shortSet->actions()[0]->text(action_field::createPath), RtString());  // at 168, not stored
    EXPECT_EQ(shortSet->actions()[1]->keyCode(), 273);

    d.recordSize = 700;  // longer records: the extra bytes are skipped and the next action still lines up
    int64_t consumed = 0;
    std::vector<uint8_t> bytes = written(d, 12);
    std::unique_ptr<ActorEventSet> longSet = read(bytes, 12, nullptr, &consumed);
    ASSERT_NE(longSet, nullptr);
    EXPECT_EQ(consumed, int64_t(bytes.size()));
    // With 700-byte records, the bytes past 664 are dropped and each 664-byte record still matches
    // what was written.
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(longSet->actions()[i]->bytes, d.actions[i].bytes);
}

TEST_F(EventSetReaderTest, EveryTruncationFailsCleanly) {
    for (uint32_t version : {8u, 16u, 17u, 19u, 29u}) {
        std::vector<uint8_t> bytes = written(sampleSet(), version);
        for (size_t cut = 0; cut < bytes.size(); ++cut) {
            // Cuts run from 0 to size - 1, so every proper prefix is tried, including the empty
            // one. No byte is appended, so each stream ends exactly at the cut.
            std::vector<uint8_t> part(bytes.begin(), bytes.begin() + ptrdiff_t(cut));
            publishGameFormatVersion(version);
            RWopsPtr rw(SDL_RWFromMem(part.data(), int(part.size())));
            GuardedReadStream in(rw.get());
            EXPECT_EQ(readEventSet(in, version), nullptr) << "version " << version << " cut " << cut;
            EXPECT_TRUE(in.failed());
        }
    }
}

// Damage anywhere in a stored set: the read fails or succeeds, and never reads or writes out of bounds.
TEST_F(EventSetReaderTest, EveryDamagedByteIsSurvived) {
    for (uint32_t version : {12u, 18u, 19u, 29u}) {
        std::vector<uint8_t> bytes = written(sampleSet(), version);
        size_t survived = 0;
        for (size_t at = 0; at < bytes.size(); ++at) {
            std::vector<uint8_t> damaged = bytes;
            // XOR with 0xA5 changes every byte to a different value, one position per read.
            damaged[at] ^= 0xA5;
            // The result is only counted. `read` still checks that failure and a null set agree
            // for every damaged copy.
            if (read(damaged, version)) ++survived;
        }
        // Bytes inside texts and raw numbers change values only; the reads that fail are the others.
        EXPECT_GT(survived, 0u) << version;
    }
}

// A version 29 set of one packed action whose block is `block`.
std::vector<uint8_t> withPackedBlock(const std::vector<uint8_t> &block) {
    std::vector<uint8_t> out = headerOf(RtString("S"), 29, 1);
    // The little-endian size of the single packed block, which comes after a header whose count is
    // 1.
    out.push_back(uint8_t(block.size()));
    out.push_back(uint8_t(block.size() >> 8));
    out.insert(out.end(), block.begin(), block.end());
    // The closing byte that headerOf removed.
    out.push_back(0);
    return out;
}

TEST_F(EventSetReaderTest, PackedRecordsThatDoNotExpandFailTheRead) {
    std::string reason;
    // The block of a well-formed record reads back.
    std::vector<uint8_t> good;
    // Version 29 reads Nrv2b blocks. A full 664-byte record of 7s is the well-formed case.
    ASSERT_TRUE(compressBlock(DecompressMethod::Nrv2b, std::vector<uint8_t>(664, 7), good));
    std::unique_ptr<ActorEventSet> ok = read(withPackedBlock(good), 29);
    ASSERT_NE(ok, nullptr);
    // Byte 663, the last of the record, is 7, so the block expanded to the full record.
    EXPECT_EQ(ok->actions()[0]->u8(663), 7);

    // An empty block fails with some non-empty reason.
    EXPECT_EQ(read(withPackedBlock({}), 29, &reason), nullptr);
    EXPECT_FALSE(reason.empty());
    // A few arbitrary bytes that do not expand to a record fail with this exact reason.
    EXPECT_EQ(read(withPackedBlock({0xFF, 0x00, 0x13, 0x37, 0x00}), 29, &reason), nullptr);
    EXPECT_EQ(reason, "Action record does not expand");
}

TEST_F(EventSetReaderTest, PackedRecordsExpandToAtMost664Bytes) {
    struct Case {
        uint32_t version;
        DecompressMethod method;
    };
    // Each version is paired with the method it reads: Lzo1x at 19 and Nrv2b at 20.
    for (Case c : {Case{19, DecompressMethod::Lzo1x}, Case{20, DecompressMethod::Nrv2b}}) {
        std::vector<uint8_t> tooLong;
        // 665 bytes is one more than a record holds.
        ASSERT_TRUE(compressBlock(c.method, std::vector<uint8_t>(665, 1), tooLong));
        ActionRecord record;
        record.bytes.fill(0xAB);
        EXPECT_FALSE(expandActionRecord(tooLong.data(), uint32_t(tooLong.size()), c.version, record)) << c.version;
        // Byte 0 was filled with 0xAB, so reading 0 shows that a failed expansion cleared the
        // record.
        EXPECT_EQ(record.bytes[0], 0);  // a failed expansion leaves nothing half-read

        // A shorter record expands, with the rest zero.
        std::vector<uint8_t> shorter;
        ASSERT_TRUE(compressBlock(c.method, std::vector<uint8_t>(100, 9), shorter));
        record.bytes.fill(0xAB);
        EXPECT_TRUE(expandActionRecord(shorter.data(), uint32_t(shorter.size()), c.version, record));
        // Bytes 0 to 99 come from the block, and bytes from 100 on are zero rather than the 0xAB
        // fill.
        EXPECT_EQ(record.bytes[99], 9);
        EXPECT_EQ(record.bytes[100], 0);
    }
}

TEST_F(EventSetReaderTest, CountsLargerThanTheFileFailBeforeReading) {
    // A count of 0xFFFF with only the closing byte after the header must fail on the count alone,
    // before any action is read.
    std::vector<uint8_t> bytes = headerOf(sampleSet().name, 29, 0xFFFF);
    bytes.push_back(0);
    std::string reason;
    EXPECT_EQ(read(bytes, 29, &reason), nullptr);
    EXPECT_EQ(reason, "Action count larger than the file");

    std::vector<uint8_t> raw = written(sampleSet(), 10);
    std::vector<uint8_t> rawHeader = headerOf(sampleSet().name, 10, 4);  // four records where three are stored
    // The version 10 header is overwritten with a count of 4 while only three 664-byte records
    // follow, so the fourth record runs past the data.
    std::copy(rawHeader.begin(), rawHeader.end(), raw.begin());
    EXPECT_EQ(read(raw, 10, &reason), nullptr);
}

TEST_F(EventSetReaderTest, ReadingAtAnIndexPositionReturnsToWhereTheStreamWas) {
    publishGameFormatVersion(29);
    // Ten bytes of padding put the record at position 10.
    std::vector<uint8_t> bytes(10, 0x55);
    std::vector<uint8_t> record = written(sampleSet(), 29);
    bytes.insert(bytes.end(), record.begin(), record.end());
    RWopsPtr rw(SDL_RWFromMem(bytes.data(), int(bytes.size())));
    // The stream starts at position 3, which readEventSetAt must restore after it reads at 10.
    SDL_RWseek(rw.get(), 3, RW_SEEK_SET);
    GuardedReadStream in(rw.get());
    std::unique_ptr<ActorEventSet> set = readEventSetAt(in, 10, 29);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->actions().size(), 3u);
    EXPECT_EQ(SDL_RWtell(rw.get()), 3);

    // A position at the very end of the data fails, but the stream is still returned to 3.
    EXPECT_EQ(readEventSetAt(in, uint32_t(bytes.size()), 29), nullptr);
    EXPECT_TRUE(in.failed());
    EXPECT_EQ(SDL_RWtell(rw.get()), 3);
}

TEST_F(EventSetReaderTest, SequentialRecordsAreRegisteredOneAfterAnother) {
    publishGameFormatVersion(6);
    EventSetDescription rock;
    rock.name = RtString("Rock");
    rock.actions = {tagged(keyEvent(EventKind::keyUp, 32), "rock")};
    std::vector<uint8_t> bytes = written(sampleSet(), 6);
    std::vector<uint8_t> second = written(rock, 6);
    bytes.insert(bytes.end(), second.begin(), second.end());
    RWopsPtr rw(SDL_RWFromMem(bytes.data(), int(bytes.size())));
    GuardedReadStream in(rw.get());
    EventSetTable table;
    // Each readRecord call takes the next set from the current position, so the two sets are read
    // back to back.
    ASSERT_TRUE(table.readRecord(in, 6));
    ASSERT_TRUE(table.readRecord(in, 6));
    EXPECT_EQ(table.find(sampleSet().name)->actions().size(), 3u);
    // Only Rock has a key-up action, so it alone is in the key-up list.
    EXPECT_EQ(table.keyUpSets(), std::vector<ActorEventSet *>{table.find(RtString("Rock"))});
    // The stream is at the end after two sets, so a third read fails.
    EXPECT_FALSE(table.readRecord(in, 6));  // nothing left
    EXPECT_TRUE(in.failed());
}

// Sets written into a game file are found through its event-set index, at every indexed version.
TEST_F(EventSetReaderTest, SetsOfAGameFileAreFoundByName) {
    for (uint32_t version : {9u, 16u, 17u, 19u, 20u, 28u, 29u}) {
        SCOPED_TRACE(version);
        EventSetDescription ship = sampleSet();
        ship.name = RtString("Ship");
        EventSetDescription rock;
        rock.name = RtString("Rock");
        rock.actions = {tagged(keyEvent(EventKind::keyUp, 32), "rock")};
        GameFileDescription game;
        game.formatVersion = version;
        game.eventSets = {{ship.name, written(ship, version)}, {rock.name, written(rock, version)}};
        // Seven leading bytes put the game file at an offset, and 7 is passed to
        // readGameFileContents as the game file's start.
        std::vector<uint8_t> file(7, 0);  // the game file sits after other data, as in a container
        std::vector<uint8_t> gameBytes = writeGameFile(game);
        file.insert(file.end(), gameBytes.begin(), gameBytes.end());

        RWopsPtr rw(SDL_RWFromMem(file.data(), int(file.size())));
        SDL_RWseek(rw.get(), 7, RW_SEEK_SET);
        GameFileContents contents;
        ASSERT_TRUE(readGameFileContents(rw.get(), 7, contents));
        GameFileIndexes indexes;
        indexes.setEventSets(contents.eventSets);
        GuardedReadStream in(rw.get());
        EventSetTable table;
        // With creation off, setFor can only return a set that it loads through the index from
        // `in`.
        ActorEventSet *rockSet = table.setFor(RtString("Rock"), indexes, &in, version, false);
        ActorEventSet *shipSet = table.setFor(RtString("Ship"), indexes, &in, version, false);
        ASSERT_NE(rockSet, nullptr);
        ASSERT_NE(shipSet, nullptr);
        EXPECT_EQ(tagOf(*rockSet->keyActions(EventKind::keyUp, 32).at(0)), "rock");
        EXPECT_EQ(shipSet->actions().size(), 3u);
        // The key lists hold the loaded sets: Rock has a key-up action, and Ship has a key-down
        // action on 273.
        EXPECT_EQ(table.keyUpSets(), std::vector<ActorEventSet *>{rockSet});
        EXPECT_EQ(table.keyDownSets(), std::vector<ActorEventSet *>{shipSet});
        // Tree is not in the index and creation is off, so there is no set.
        EXPECT_EQ(table.setFor(RtString("Tree"), indexes, &in, version, false), nullptr);
    }
}

}  // namespace
}  // namespace tessary
