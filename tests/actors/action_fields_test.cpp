/*
 * Checks the action field tables against the fixed-size action record. For every action kind from
 * 14 to 44, combined with each event kind, it takes the common, event-header and parameter fields.
 * It confirms that they stay inside the record, never share a byte and leave alone the bytes kept
 * for the kind, the event kind, the link and the serial. It also checks which kinds have parameter
 * fields and that kind and event names map back to their numbers.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "actors/action_fields.h"
#include "actors/action_record.h"

namespace tessary {
namespace {

// Gives the bytes a field covers. For text, width is the byte count.
size_t sizeOf(const ActionFieldSpec &field) {
    switch (field.type) {
    case ActionFieldType::text: return field.width;
    case ActionFieldType::u8: return 1;
    case ActionFieldType::u16: return 2;
    case ActionFieldType::i32:
    case ActionFieldType::u32: return 4;
    case ActionFieldType::f64: return 8;
    // A frame list's width counts 16-bit frames, so a width of 10 covers 20 bytes.
    case ActionFieldType::frameList: return 2u * field.width;
    }
    // This return is only reached for a type value outside the listed cases.
    return 0;
}

// Joins the three field groups in that order, so the owner indices in the test follow this order
// too.
std::vector<ActionFieldSpec> fieldsOf(uint16_t kind, int32_t event) {
    std::vector<ActionFieldSpec> all;
    for (auto part : {commonActionFields(ActionKind(kind)), eventHeaderFields(EventKind(event)),
                      actionParameterFields(ActionKind(kind))})
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Every combination of action kind and event: fields inside the record, apart from each other and
// from the bytes the player owns at run time, with names that appear once.
TEST(ActionFieldsTest, FieldsOfEveryKindAndEventNeverOverlap) {
    // These are the same event numbers that KindNamesGoBothWays accepts as event kinds.
    const int32_t events[] = {0, 1, 2, 6, 7, 8, 9, 10, 11, 12, 39, 40, 43, 45};
    for (uint16_t kind = 14; kind <= 44; ++kind) {
        for (int32_t event : events) {
            // owner maps each record byte to the index of the field that claimed it, or -1 if no
            // field has.
            std::vector<int> owner(kActionRecordSize, -1);
            std::vector<ActionFieldSpec> fields = fieldsOf(kind, event);
            for (size_t i = 0; i < fields.size(); ++i) {
                const ActionFieldSpec &field = fields[i];
                SCOPED_TRACE(std::string(field.name) + " of kind " + std::to_string(kind) + " event " +
                             std::to_string(event));
                // This is an ASSERT so the loop below never indexes past the owner vector.
                ASSERT_LE(field.offset + sizeOf(field), kActionRecordSize);
                for (size_t b = field.offset; b < field.offset + sizeOf(field); ++b) {
                    EXPECT_EQ(owner[b], -1) << "byte " << b << " also belongs to field " << owner[b];
                    owner[b] = int(i);
                }
                if (field.type == ActionFieldType::frameList) {
                    // The byte before a frame list holds its count. This only catches fields
                    // listed earlier in fields that claim it.
                    EXPECT_EQ(owner[field.offset - 2], -1);  // the count byte
                }
            }
            for (size_t b = 660; b < 664; ++b) EXPECT_EQ(owner[b], -1) << "the run-time serial";
            // The link and the compiled script's reference are the player's; only Create Actor keeps x there.
            for (size_t b = 592; b < 596; ++b) EXPECT_EQ(owner[b], -1);
            // Create Actor (27) stores its x at 596, as ActionRecordTest reads createX there.
            if (kind != 27) {
                for (size_t b = 596; b < 600; ++b) EXPECT_EQ(owner[b], -1);
            }
            EXPECT_EQ(owner[0], -1);   // the kind
            EXPECT_EQ(owner[36], -1);  // the event kind
        }
        // Names must be unique within the common group and within the parameter group separately.
        // The event header is not part of this check.
        for (auto part : {commonActionFields(ActionKind(kind)), actionParameterFields(ActionKind(kind))}) {
            std::set<std::string> names;
            for (const ActionFieldSpec &field : part) EXPECT_TRUE(names.insert(field.name).second) << field.name;
        }
    }
}

TEST(ActionFieldsTest, KindsWithParametersAndKindsWithout) {
    for (uint16_t kind : {18, 21, 22, 30, 31, 38, 39, 40, 43})
        EXPECT_TRUE(actionParameterFields(ActionKind(kind)).empty()) << kind;
    for (uint16_t kind : {14, 23, 27, 28, 34, 37, 42, 44})
        EXPECT_FALSE(actionParameterFields(ActionKind(kind)).empty()) << kind;
    // Activation Event's sender filter takes the waiting animation's bytes.
    for (const ActionFieldSpec &field : commonActionFields(ActionKind::activationEvent))
        EXPECT_STRNE(field.name, "waitAnimation");
}

TEST(ActionFieldsTest, KindNamesGoBothWays) {
    for (uint16_t kind = 14; kind <= 44; ++kind) {
        const char *name = actionKindName(kind);
        ASSERT_NE(name, nullptr) << kind;
        EXPECT_EQ(actionKindByName(name), kind);
    }
    // 13 lies just below the first kind, so it has no name.
    EXPECT_EQ(actionKindName(13), nullptr);
    EXPECT_EQ(actionKindByName("nothing"), -1);
    for (int32_t event : {0, 1, 2, 6, 7, 8, 9, 10, 11, 12, 39, 40, 43, 45}) {
        const char *name = eventKindName(event);
        ASSERT_NE(name, nullptr) << event;
        EXPECT_EQ(eventKindByName(name), event);
        EXPECT_TRUE(isEventKind(event));
    }
    // 3 is one of the numbers that is not an event kind.
    EXPECT_EQ(eventKindName(3), nullptr);
    EXPECT_EQ(eventKindByName(nullptr), -1);
}

}  // namespace
}  // namespace tessary
