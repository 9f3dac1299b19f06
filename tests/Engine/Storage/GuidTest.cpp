/*
 * Checks that new GUIDs carry the version 4 marks, that both text forms are written in lower case
 * and read back in either case, and that malformed text gives no value.
 */
#include "Engine/Storage/Guid.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using engine::Guid;

TEST(Guid, NewGuidsAreRandomVersion4) {
    std::set<Guid> seen;
    for (int i = 0; i < 100; ++i) {
        const Guid g = Guid::NewGuid();
        // The upper half of byte 6 holds the version, and the top two bits of byte 8 the variant,
        // binary 10. The mask 0xC0 leaves out the six random bits below them.
        EXPECT_EQ(g.Bytes()[6] >> 4, 4);
        EXPECT_EQ(g.Bytes()[8] & 0xC0, 0x80);
        EXPECT_FALSE(g.IsEmpty());
        seen.insert(g);
    }
    EXPECT_EQ(seen.size(), 100u);
    EXPECT_TRUE(Guid().IsEmpty());
}

TEST(Guid, BothTextFormsRoundTrip) {
    // All bytes differ, so a swapped pair would show: the text must follow the array's order from
    // first to last.
    const std::array<std::uint8_t, 16> bytes{0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF,
                                             0xFE, 0xDC, 0xBA, 0x98, 0x76, 0x54, 0x32, 0x10};
    const Guid g(bytes);
    EXPECT_EQ(g.ToString(), "0123456789abcdeffedcba9876543210");
    EXPECT_EQ(g.ToString(Guid::Format::Hyphenated), "01234567-89ab-cdef-fedc-ba9876543210");
    EXPECT_EQ(Guid::Parse("0123456789abcdeffedcba9876543210"), g);
    EXPECT_EQ(Guid::Parse("01234567-89ab-cdef-fedc-ba9876543210"), g);
    EXPECT_EQ(Guid::Parse("01234567-89AB-CDEF-FEDC-BA9876543210"), g);

    for (int i = 0; i < 20; ++i) {
        const Guid r = Guid::NewGuid();
        EXPECT_EQ(Guid::Parse(r.ToString()), r);
        EXPECT_EQ(Guid::Parse(r.ToString(Guid::Format::Hyphenated)), r);
    }
}

TEST(Guid, MalformedTextIsRefused) {
    // The braced text is 36 characters long, just like the hyphenated form, so its length alone
    // does not give it away.
    const char* bad[] = {
        "",
        "0123456789abcdeffedcba987654321",       // 31 digits
        "0123456789abcdeffedcba98765432100",     // 33 digits
        "0123456789abcdeffedcba987654321g",      // not hex
        "0123456-789ab-cdef-fedc-ba9876543210",  // dash misplaced
        "01234567-89ab-cdef-fedc-ba98765432100", // 37 characters
        "01234567x89ab-cdef-fedc-ba9876543210",
        "{01234567-89ab-cdef-fedc-ba98765432}",
    };
    for (const char* text : bad) EXPECT_FALSE(Guid::Parse(text).has_value()) << text;
}

}  // namespace
