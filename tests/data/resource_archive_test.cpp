/*
 * Tests ResourceArchive against archives built with ArchiveWriter. loadArchive reads magic,
 * version, header values and a name index from a stream, sets the shared stored-string state from
 * the version, and usually takes ownership of the stream. Entries are read on first lookup,
 * expanded with the method of the loaded game's format, cached, and found again by the file-name
 * part of a path. Other cases cover wrong kinds, placeholders, run-time resources, unload, header
 * corruption that fails with a reason and leaves the caller the stream, and entry corruption that
 * loses only that entry.
 */
#include <gtest/gtest.h>

#include "authoring/archive_writer.h"
#include "authoring/packed_block_writer.h"
#include "container_test_support.h"
#include "data/data_resources.h"
#include "data/resource_archive.h"
#include "data/stream.h"

namespace tessary {
namespace {

using namespace testing_support;

std::vector<uint8_t> blobBytes(size_t size) {
    std::vector<uint8_t> out(size);
    // Repeats the ten characters of "blob data ", so a size of 12 gives "blob data bl".
    for (size_t i = 0; i < size; ++i) out[i] = uint8_t("blob data "[i % 10]);
    return out;
}

// What the game file loader leaves behind for a game of format `version`.
void actAsGameLoader(int version) {
    StoredStringState &state = storedStringState();
    state.gameFormatVersion = version;
    // So a version of 15 is length-prefixed but not scrambled, and 16 and above are both.
    state.lengthPrefixed = version > 14;
    state.scrambled = version > 15;
}

struct Loaded {
    // Kept outside the stream so reads() and closed() can be checked after the archive has taken
    // the stream.
    std::unique_ptr<CountingStream> counter;
    // Not owning; only used to close a stream the archive declined.
    SDL_RWops *rw;
};

// Loads archive bytes through a counting stream; the archive owns the stream afterwards.
Loaded load(ResourceArchive &archive, std::vector<uint8_t> bytes, bool expectTaken = true) {
    Loaded out{std::make_unique<CountingStream>(std::move(bytes)), nullptr};
    RWopsPtr stream(out.counter->release());
    out.rw = stream.get();
    EXPECT_TRUE(archive.loadArchive(stream));
    // An archive that takes the stream leaves the caller's pointer null.
    EXPECT_EQ(stream == nullptr, expectTaken);
    // When the archive declined the stream, the helper closes it itself instead of leaving that to
    // RWopsPtr.
    if (stream) stream.release(), SDL_RWclose(out.rw);
    return out;
}

// The state expected after loading an archive written with the given version text.
struct VersionRow {
    const char *version;
    bool lengthPrefixed, scrambled;
    int formatIndex;
};

class ArchiveVersions : public ::testing::TestWithParam<VersionRow> {
protected:
    StoredStringStateGuard guard_;
};

TEST_P(ArchiveVersions, IndexAndEntriesReadBackUnderTheVersionsNameRules) {
    const VersionRow &row = GetParam();
    ArchiveWriter writer{RtString(row.version)};
    // The payloads are encoded with the name rules of the writer's version, as the loader will
    // read them.
    StoredStringState names = writer.nameState();
    writer.add({RtString("hello.txt"), ResourceKindTextData,
                textDataPayload(RtString("hello.txt"), 7, RtString("Hi there"), names)});
    // With no game loaded yet the format rule picks the legacy method.
    writer.add({RtString("blob"), ResourceKindBinaryData, binaryDataPayload(RtString("blob"), 9, blobBytes(600), names),
                true, DecompressMethod::LegacyArithmetic});
    std::vector<uint8_t> bytes = bytesOf("prefix");
    // write is given 6, the length of "prefix", and the stream is seeked to 6 before loading, so
    // the archive is read where it begins in the buffer.
    std::vector<uint8_t> archiveBytes = writer.write(6);
    bytes.insert(bytes.end(), archiveBytes.begin(), archiveBytes.end());
    bytes.push_back(0x42);  // the game file would start here

    ResourceArchive archive;
    auto counter = std::make_unique<CountingStream>(bytes);
    RWopsPtr stream(counter->release());
    SDL_RWseek(stream.get(), 6, RW_SEEK_SET);
    ASSERT_TRUE(archive.loadArchive(stream));
    EXPECT_EQ(stream, nullptr);

    const StoredStringState &state = storedStringState();
    EXPECT_EQ(state.lengthPrefixed, row.lengthPrefixed);
    EXPECT_EQ(state.scrambled, row.scrambled);
    EXPECT_EQ(state.archiveFormatIndex, row.formatIndex);
    // Loading an archive sets the name flags and format index but no game version.
    EXPECT_EQ(state.gameFormatVersion, 0);
    EXPECT_EQ(archive.version().str(), row.version);
    EXPECT_EQ(archive.index().size(), 2u);
    // The stream waits at the game file.
    EXPECT_EQ(SDL_RWtell(archive.stream()), int(bytes.size() - 1));

    TextData *text = archive.findTextData(RtString("hello.txt"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text.str(), "Hi there");
    EXPECT_EQ(text->id, 7u);
    EXPECT_EQ(text->typeName().str(), "TextData");
    // A path finds the resource stored under its file-name part.
    BinaryData *blob = archive.findBinaryData(RtString("gfx/sub\\blob"));
    ASSERT_NE(blob, nullptr);
    EXPECT_EQ(blob->bytes, blobBytes(600));
    EXPECT_EQ(blob->name.str(), "blob");
    ArchiveEntryHeader header;
    // A stored size below the raw size shows the blob was written compressed.
    ASSERT_TRUE(archive.readEntryHeader(*archive.index().find(RtString("blob")), header));
    EXPECT_LT(header.storedSize, header.rawSize);
}

INSTANTIATE_TEST_SUITE_P(VersionTable, ArchiveVersions,
                         ::testing::Values(VersionRow{"2.1.1", true, true, 0}, VersionRow{"2.1.2", true, true, 2},
                                           VersionRow{"2.1.3", true, true, 3}, VersionRow{"2.1.4", true, true, 4},
                                           VersionRow{"2.1.5", true, true, 5}, VersionRow{"2.0.4", false, false, 0},
                                           VersionRow{"2.0.2", false, false, 0}, VersionRow{"1.9.9", true, false, 0}));

TEST(ResourceArchive, CompressedEntriesUseTheLoadedGamesMethod) {
    StoredStringStateGuard guard;
    // Each game format version is paired with the method its compressed entries use: 12 legacy
    // arithmetic, 19 LZO1X, 26 NRV2B.
    for (auto [version, method] : {std::pair{12, DecompressMethod::LegacyArithmetic},
                                   std::pair{19, DecompressMethod::Lzo1x}, std::pair{26, DecompressMethod::Nrv2b}}) {
        SCOPED_TRACE(version);
        ArchiveWriter writer{RtString("2.1.5")};
        // Entries load after the game file, so their names follow the game's rules.
        StoredStringState names = writer.nameState();
        names.gameFormatVersion = version;
        names.lengthPrefixed = version > 14;
        names.scrambled = version > 15;
        writer.add({RtString("blob"), ResourceKindBinaryData,
                    binaryDataPayload(RtString("blob"), 1, blobBytes(900), names), true, method});
        ResourceArchive archive;
        Loaded loaded = load(archive, writer.write());
        // The game state is set after loading and before the lookup, because the method is applied
        // when the entry is read, not when the archive loads.
        actAsGameLoader(version);
        BinaryData *blob = archive.findBinaryData(RtString("blob"));
        ASSERT_NE(blob, nullptr);
        EXPECT_EQ(blob->bytes, blobBytes(900));
    }
}

TEST(ResourceArchive, AnEmptyBinaryBlockLoadsAsEmpty) {
    StoredStringStateGuard guard;
    ArchiveWriter writer{RtString("2.1.5")};
    StoredStringState names = writer.nameState();
    // An empty byte block must come back as an empty vector, not as a missing resource.
    writer.add({RtString("nothing"), ResourceKindBinaryData, binaryDataPayload(RtString("nothing"), 1, {}, names)});
    ResourceArchive archive;
    Loaded loaded = load(archive, writer.write());
    BinaryData *blob = archive.findBinaryData(RtString("nothing"));
    ASSERT_NE(blob, nullptr);
    EXPECT_TRUE(blob->bytes.empty());
}

// An archive with a text, a binary block and a kind-1 placeholder, loaded through a counting stream.
class LoadedArchive : public ::testing::Test {
protected:
    void SetUp() override {
        // The 2.1.4 archive's placeholder is stored under ResourceKindNone with a text payload,
        // and lookups of it must yield nothing.
        ArchiveWriter writer{RtString("2.1.4")};
        StoredStringState names = writer.nameState();
        writer.add({RtString("note"), ResourceKindTextData,
                    textDataPayload(RtString("note"), 1, RtString("remember"), names)});
        writer.add({RtString("blob"), ResourceKindBinaryData,
                    binaryDataPayload(RtString("blob"), 2, blobBytes(300), names), true,
                    DecompressMethod::LegacyArithmetic});
        writer.add({RtString("placeholder"), ResourceKindNone,
                    textDataPayload(RtString("placeholder"), 3, RtString("x"), names)});
        loaded_ = load(archive_, writer.write());
    }

    StoredStringStateGuard guard_;
    ResourceArchive archive_;
    Loaded loaded_;
};

TEST_F(LoadedArchive, SecondLookupIsServedWithoutReading) {
    // The caller's stream position is moved to 5 first, to show that reading an entry restores it.
    SDL_RWseek(archive_.stream(), 5, RW_SEEK_SET);
    TextData *first = archive_.findTextData(RtString("note"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(SDL_RWtell(archive_.stream()), 5);
    int reads = loaded_.counter->reads();
    // A path whose file-name part is "note" is served from the cache: the same pointer, no new
    // reads, and only one resource loaded.
    EXPECT_EQ(archive_.findTextData(RtString("dir\\note")), first);
    EXPECT_EQ(loaded_.counter->reads(), reads);
    EXPECT_EQ(archive_.loadedCount(), 1u);

    BinaryData *blob = archive_.findBinaryData(RtString("blob"));
    ASSERT_NE(blob, nullptr);
    EXPECT_EQ(SDL_RWtell(archive_.stream()), 5);
}

TEST_F(LoadedArchive, AskingForTheWrongKindYieldsNothingButKeepsTheResource) {
    // These wrong-kind lookups still load and cache the text, which is why the text lookup below
    // needs no read.
    EXPECT_EQ(archive_.findBinaryData(RtString("note")), nullptr);
    EXPECT_EQ(archive_.findSprite(RtString("note")), nullptr);
    int reads = loaded_.counter->reads();
    TextData *note = archive_.findTextData(RtString("note"));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text.str(), "remember");
    EXPECT_EQ(loaded_.counter->reads(), reads);
}

TEST_F(LoadedArchive, PlaceholdersAndUnknownNamesYieldNothing) {
    // Placeholders and unknown names load nothing, so loadedCount stays 0.
    EXPECT_EQ(archive_.findResource(RtString("placeholder"), ResourceKindNone), nullptr);
    EXPECT_EQ(archive_.findTextData(RtString("placeholder")), nullptr);
    EXPECT_EQ(archive_.findTextData(RtString("absent")), nullptr);
    EXPECT_EQ(archive_.loadedCount(), 0u);
}

// Counts its destructions through the shared int, to check when the archive destroys the resources
// it owns.
class CountedResource : public TextData {
public:
    explicit CountedResource(const char *name, int *destroyed) : destroyed_(destroyed) { this->name = RtString(name); }
    ~CountedResource() override { ++*destroyed_; }

private:
    int *destroyed_;
};

TEST_F(LoadedArchive, RunTimeResourcesAreAddedRemovedAndUnloaded) {
    int destroyed = 0;
    // addResource takes ownership and hands back a plain pointer for later lookup and removal.
    Resource *added = archive_.addResource(std::make_unique<CountedResource>("canvas one", &destroyed));
    Resource *other = archive_.addResource(std::make_unique<CountedResource>("canvas two", &destroyed));
    EXPECT_TRUE(archive_.hasResource(added));
    EXPECT_EQ(archive_.findTextData(RtString("canvas one")), added);
    archive_.removeResource(added);
    // removeResource destroys the resource at once.
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(archive_.hasResource(added));
    EXPECT_EQ(archive_.findTextData(RtString("canvas one")), nullptr);

    int visited = 0;
    archive_.forEachResource([&](Resource &) { ++visited; });
    // Only "canvas two" is visited: "note" has not been looked up, so it is not loaded yet.
    EXPECT_EQ(visited, 1);
    EXPECT_FALSE(loaded_.counter->closed());
    // unload destroys the remaining run-time resource, closes the owned stream and forgets the
    // index, so even archive entries can no longer be found.
    archive_.unload();
    EXPECT_EQ(destroyed, 2);
    EXPECT_FALSE(archive_.hasResource(other));
    EXPECT_TRUE(loaded_.counter->closed());
    EXPECT_EQ(archive_.stream(), nullptr);
    EXPECT_EQ(archive_.findTextData(RtString("note")), nullptr);
}

TEST(ResourceArchive, OlderArchivesLeaveTheStreamWithTheCaller) {
    StoredStringStateGuard guard;
    // A 2.0.4 archive with magic ZERA: loadArchive succeeds but does not take the stream.
    ArchiveWriter writer{RtString("2.0.4"), "ZERA"};
    std::vector<uint8_t> bytes = writer.write();
    size_t headerSize = bytes.size();
    bytes.push_back(0x99);
    ResourceArchive archive;
    Loaded loaded = load(archive, bytes, false);
    EXPECT_EQ(archive.magic(), "ZERA");
    EXPECT_EQ(archive.stream(), nullptr);
    EXPECT_EQ(archive.findTextData(RtString("anything")), nullptr);
    // With no entries, write produces 22 bytes: four of magic, six of "2.0.4" and its zero, and
    // twelve for three header values.
    EXPECT_EQ(headerSize, 4u + 6u + 12u);
}

// Archive bytes with one field spoiled, as the reader meets them at position 0.
// The blob is stored raw, or NRV2B-compressed when `compressBlob` is set.
std::vector<uint8_t> spoiled(const std::function<void(std::vector<uint8_t> &)> &spoil, bool compressBlob = false) {
    // The default magic is used here, giving the layout described below.
    ArchiveWriter writer{RtString("2.0.4")};
    StoredStringState names = writer.nameState();
    writer.add(
        {RtString("note"), ResourceKindTextData, textDataPayload(RtString("note"), 1, RtString("remember"), names)});
    writer.add({RtString("blob"), ResourceKindBinaryData, binaryDataPayload(RtString("blob"), 2, blobBytes(300), names),
                compressBlob, DecompressMethod::Nrv2b});
    std::vector<uint8_t> bytes = writer.write();
    spoil(bytes);
    return bytes;
}

void putU32At(std::vector<uint8_t> &bytes, size_t at, uint32_t value) {
    // Writes value little-endian over bytes[at..at+3]; the vector must already hold those four
    // bytes.
    for (int i = 0; i < 4; ++i) bytes[at + size_t(i)] = uint8_t(value >> (8 * i));
}

// Layout of the spoiled archive: magic 0..3, "2.0.4\0" 4..9, three values 10..21, game start 22,
// count 26, index from 30: "note\0" + position, "blob\0" + position; records after.
constexpr size_t kGameStartAt = 22, kCountAt = 26, kFirstPositionAt = 35, kSecondPositionAt = 44;

// The entry position stored at `at` of the index.
uint32_t positionOf(const std::vector<uint8_t> &bytes, size_t at) { return u32At(bytes.data() + at); }

// Loads `bytes` as the archive of a game of a recent format, whose compressed entries are NRV2B.
::testing::AssertionResult loadOfRecentFormat(ResourceArchive &archive, const std::vector<uint8_t> &bytes) {
    // The stream reads `bytes` in place, so the vector must outlive the archive's use of it.
    RWopsPtr stream(SDL_RWFromConstMem(bytes.data(), int(bytes.size())));
    if (!archive.loadArchive(stream)) return ::testing::AssertionFailure() << "the archive does not load";
    // Set after loading so that later lookups expand compressed entries with the recent format's
    // method.
    storedStringState().gameFormatVersion = 26;
    return ::testing::AssertionSuccess();
}

TEST(ResourceArchive, CorruptHeadersFailToLoadAndLeaveTheStream) {
    StoredStringStateGuard guard;
    struct Case {
        const char *label;
        std::vector<uint8_t> bytes;
        const char *reason;
    };
    // The version text occupies bytes 4 to 9, so a 9-byte file ends before its zero. A 15-byte
    // file cuts inside the values at 10 to 21. A 40-byte file cuts inside the index, where the
    // untouched game start already lies past the shorter end.
    std::vector<Case> cases = {
        {"unknown magic", spoiled([](auto &b) { b[0] = 'X'; }), "Not a resource archive (bad magic)"},
        {"cut in the magic", spoiled([](auto &b) { b.resize(3); }), "Archive shorter than its magic"},
        {"version without its zero", spoiled([](auto &b) { b.resize(9); }), "Archive version text missing or too long"},
        {"cut in the header values", spoiled([](auto &b) { b.resize(15); }), "Archive header cut short"},
        {"count larger than the file", spoiled([](auto &b) { putU32At(b, kCountAt, 0x10000000); }),
         "Archive index count larger than the file"},
        {"game start past the end", spoiled([](auto &b) { putU32At(b, kGameStartAt, 0x7FFFFFF0); }),
         "Archive's game position lies past its end"},
        {"cut in the index", spoiled([](auto &b) { b.resize(40); }), "Archive's game position lies past its end"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        ResourceArchive archive;
        SDL_RWops *rw = SDL_RWFromConstMem(c.bytes.data(), int(c.bytes.size()));
        RWopsPtr stream(rw);
        LoadResult loaded = archive.loadArchive(stream);
        EXPECT_FALSE(loaded);
        EXPECT_EQ(loaded.reason(), c.reason);
        // A failed load leaves the caller the stream and leaves the index empty.
        EXPECT_EQ(stream.get(), rw);
        EXPECT_EQ(archive.index().size(), 0u);
    }
}

TEST(ResourceArchive, CorruptEntriesYieldNothing) {
    StoredStringStateGuard guard;
    // Byte 30 is the 'n' of "note", confirming where the index starts; kFirstPositionAt 35 is 30
    // plus the five bytes of "note\0", and kSecondPositionAt 44 adds that four-byte position and
    // the five of "blob\0".
    ASSERT_EQ(spoiled([](auto &) {})[kFirstPositionAt - 5], 'n');
    {
        // The unspoiled compressed archive loads its blob.
        std::vector<uint8_t> good = spoiled([](auto &) {}, true);
        ResourceArchive archive;
        RWopsPtr stream(SDL_RWFromConstMem(good.data(), int(good.size())));
        ASSERT_TRUE(archive.loadArchive(stream));
        storedStringState().gameFormatVersion = 26;
        BinaryData *blob = archive.findBinaryData(RtString("blob"));
        ASSERT_NE(blob, nullptr);
        EXPECT_EQ(blob->bytes, blobBytes(300));
    }
    struct Case {
        const char *label;
        std::vector<uint8_t> bytes;
    };
    // Entry records hold a stored size at position + 4 and a raw size at + 8; a position 4 bytes
    // from the end leaves no room for them. The uncompressed blob payload is 300 bytes plus 13 of
    // overhead, so claiming 413 or 213 makes the compressed payload expand short or long.
    std::vector<Case> cases = {
        {"entry past the end", spoiled([](auto &b) { putU32At(b, kSecondPositionAt, uint32_t(b.size()) - 4); })},
        {"stored size past the end", spoiled([&](auto &b) {
             uint32_t at = positionOf(b, kSecondPositionAt);
             putU32At(b, at + 4, 0x7FFFFFF0), putU32At(b, at + 8, 100);
         })},
        {"raw size too large to expand",
         spoiled([&](auto &b) { putU32At(b, positionOf(b, kSecondPositionAt) + 8, 0xFFFFFFF0); })},
        {"compressed payload that expands short",
         spoiled([&](auto &b) { putU32At(b, positionOf(b, kSecondPositionAt) + 8, 300 + 13 + 100); }, true)},
        {"compressed payload that expands long",
         spoiled([&](auto &b) { putU32At(b, positionOf(b, kSecondPositionAt) + 8, 300 + 13 - 100); }, true)},
        {"binary size beyond its payload", spoiled([&](auto &b) {
             uint32_t at = positionOf(b, kSecondPositionAt);
             // Offset 21 from the entry is reached by 12 header bytes, the five of "blob\0" and
             // four more; it holds the count of the block's bytes, here raised to 100000.
             putU32At(b, at + 12 + 5 + 4, 100000);
         })},
        {"file cut inside the payload", spoiled([](auto &b) {
             // The game start is moved to the new size so the header still loads and only the
             // payload read fails.
             b.resize(b.size() - 20);
             putU32At(b, kGameStartAt, uint32_t(b.size()));
         })},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        ResourceArchive archive;
        ASSERT_TRUE(loadOfRecentFormat(archive, c.bytes));
        // Each spoiled blob yields null rather than a partial or oversized block.
        EXPECT_EQ(archive.findBinaryData(RtString("blob")), nullptr);
        // The other entry is unharmed.
        TextData *note = archive.findTextData(RtString("note"));
        ASSERT_NE(note, nullptr);
        EXPECT_EQ(note->text.str(), "remember");
    }
}

// What tools read of an entry: its payload expanded, or nothing at all when it does not expand --
// never a buffer of the size the entry only claims.
TEST(ResourceArchive, EntryPayloadsExpandWholeOrNotAtAll) {
    StoredStringStateGuard guard;
    // The expected payload, encoded with the same 2.0.4 name rules that spoiled() uses.
    std::vector<uint8_t> blob =
        binaryDataPayload(RtString("blob"), 2, blobBytes(300), ArchiveWriter{RtString("2.0.4")}.nameState());
    struct Case {
        const char *label;
        std::vector<uint8_t> bytes;
        bool expands;
    };
    const uint32_t blobSize = uint32_t(blob.size());
    // blobSize is the uncompressed payload length, so claiming 4000 more or 100 less makes the
    // compressed payload expand to the wrong size.
    std::vector<Case> cases = {
        {"stored raw", spoiled([](auto &) {}), true},
        {"compressed", spoiled([](auto &) {}, true), true},
        {"stored size past the end", spoiled([&](auto &b) {
             uint32_t at = positionOf(b, kSecondPositionAt);
             putU32At(b, at + 4, 0x7FFFFFF0), putU32At(b, at + 8, 100);
         }),
         false},
        {"raw size too large to expand",
         spoiled([&](auto &b) { putU32At(b, positionOf(b, kSecondPositionAt) + 8, 0xFFFFFFF0); }, true), false},
        {"compressed payload that expands short",
         spoiled([&](auto &b) { putU32At(b, positionOf(b, kSecondPositionAt) + 8, blobSize + 4000); }, true), false},
        {"compressed payload that expands long",
         spoiled([&](auto &b) { putU32At(b, positionOf(b, kSecondPositionAt) + 8, blobSize - 100); }, true), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        ResourceArchive archive;
        ASSERT_TRUE(loadOfRecentFormat(archive, c.bytes));
        ArchiveEntryHeader header;
        // Pre-filled so a failed read is seen to clear the buffer and a good one to replace it.
        std::vector<uint8_t> payload = {1, 2, 3};
        // readEntryPayload takes the entry's position straight from the index bytes.
        EXPECT_EQ(archive.readEntryPayload(positionOf(c.bytes, kSecondPositionAt), header, payload), c.expands);
        EXPECT_EQ(payload, c.expands ? blob : std::vector<uint8_t>());
    }
}

}  // namespace
}  // namespace tessary
