/*
 * Exercises text encryption and decryption through their result objects, which carry either data
 * or an error code with a message. The encrypted data starts with a 16-byte IV followed by the
 * padded blocks, so decryption needs just that data and the key. The tests cover the sizes, the
 * fresh IV of each call, the accepted key lengths, and how a wrong key or damaged data is
 * reported.
 */
#include "Engine/Storage/Aes.h"

#include <gtest/gtest.h>

namespace {

using engine::Aes;

// The three key sizes AES defines: 16, 24 and 32 bytes.
const std::string Key16 = "0123456789abcdef";
const std::string Key24 = "0123456789abcdef01234567";
const std::string Key32 = "0123456789abcdef0123456789abcdef";

TEST(Aes, OutputIsIvPlusPaddedBlocksForEveryKeySize) {
    struct Case {
        std::size_t plain;
        std::size_t encrypted;
    };
    // The size is 16 bytes of IV plus the text padded up to the next multiple of 16. Padding is
    // added even when the text already fits: 10 bytes give 16 + 16 = 32, but 16 bytes give 16 + 32
    // = 48.
    const Case cases[] = {{0, 32}, {1, 32}, {10, 32}, {15, 32}, {16, 48}, {17, 48}, {32, 64}};
    for (const std::string& key : {Key16, Key24, Key32}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(key.size()) + "-byte key, " + std::to_string(c.plain) + " bytes");
            const std::string plain(c.plain, 'p');
            const Aes::Result encrypted = Aes::EncryptText(plain, key);
            ASSERT_TRUE(encrypted.Ok()) << encrypted.message;
            EXPECT_EQ(encrypted.data.size(), c.encrypted);
            const Aes::Result decrypted = Aes::Decrypt(encrypted.data, key);
            ASSERT_TRUE(decrypted.Ok()) << decrypted.message;
            EXPECT_EQ(decrypted.Text(), plain);
        }
    }
}

TEST(Aes, EveryEncryptionUsesAFreshIv) {
    const std::string doc = "{\"slot\": 1}";
    const Aes::Result a = Aes::EncryptText(doc, Key32);
    const Aes::Result b = Aes::EncryptText(doc, Key32);
    ASSERT_TRUE(a.Ok() && b.Ok());
    EXPECT_NE(a.data, b.data);
    // The first 16 bytes are the IV. Comparing them separately shows that the IV itself differs,
    // not just the blocks after it.
    EXPECT_NE(std::vector<std::uint8_t>(a.data.begin(), a.data.begin() + 16),
              std::vector<std::uint8_t>(b.data.begin(), b.data.begin() + 16));
    EXPECT_EQ(Aes::Decrypt(a.data, Key32).Text(), doc);
    EXPECT_EQ(Aes::Decrypt(b.data, Key32).Text(), doc);
}

TEST(Aes, KeyLengthIsCountedInUtf8BytesAndOthersAreRefused) {
    struct Case {
        const char* key;
        bool valid;
    };
    // The lengths count bytes. The letter ä takes two in UTF-8, so eight of them make a valid 16,
    // and replacing the last with a plain letter leaves 15. The counts hold only while this source
    // is saved and compiled as UTF-8.
    const Case cases[] = {
        {"", false},
        {"0123456789abcde", false},                    // 15
        {"0123456789abcdef0", false},                  // 17
        {"0123456789abcdef0123456789abcde", false},    // 31
        {"0123456789abcdef0123456789abcdef0", false},  // 33
        {"ääääääää", true},                            // 8 letters, 16 bytes
        {"äääääääa", false},                           // 15 bytes
        {"ääääääääääää", true},                        // 24 bytes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(Aes::IsValidKey(c.key), c.valid);
        const Aes::Result encrypted = Aes::EncryptText("data", c.key);
        EXPECT_EQ(encrypted.Ok(), c.valid);
        if (!c.valid) {
            EXPECT_EQ(encrypted.error, Aes::Error::BadKeyLength);
            EXPECT_TRUE(encrypted.data.empty());
            // An input of 32 bytes is long enough for an IV and one block, so the error must come
            // from the key and not from the input size.
            EXPECT_EQ(Aes::Decrypt(std::vector<std::uint8_t>(32), c.key).error, Aes::Error::BadKeyLength);
        }
    }
}

TEST(Aes, AnotherKeyNeverYieldsThePlaintext) {
    const std::string doc = "{\"scrap\": 12, \"engines\": [1, 2, 3]}";
    // As long as the right key, so it passes the length check and the failure has to come from
    // decrypting.
    const std::string otherKey = "fedcba9876543210fedcba9876543210";
    int paddingErrors = 0;
    // Each round has a new IV and so a different ciphertext, which gives the padding check many
    // chances to go either way. The count after the loop proves that the rejecting branch ran at
    // least once.
    for (int i = 0; i < 64; ++i) {
        const Aes::Result encrypted = Aes::EncryptText(doc, Key32);
        ASSERT_TRUE(encrypted.Ok());
        const Aes::Result wrong = Aes::Decrypt(encrypted.data, otherKey);
        // A wrong key passes the padding check now and then; it still must not give the text back.
        if (wrong.Ok()) {
            EXPECT_NE(wrong.Text(), doc);
        } else {
            EXPECT_EQ(wrong.error, Aes::Error::DecryptFailed);
            EXPECT_TRUE(wrong.data.empty());
            ++paddingErrors;
        }
    }
    EXPECT_GT(paddingErrors, 0);
}

TEST(Aes, DamagedDataIsAStatusNotACrash) {
    const Aes::Result encrypted = Aes::EncryptText("0123456789", Key16);
    ASSERT_TRUE(encrypted.Ok());
    std::vector<std::uint8_t> data = encrypted.data;

    EXPECT_EQ(Aes::Decrypt({}, Key16).error, Aes::Error::BadInput);
    // Sixteen bytes hold an IV with no block behind it, and 31 end in the middle of a block; the
    // smallest usable input is 32.
    EXPECT_EQ(Aes::Decrypt(std::span(data).first(16), Key16).error, Aes::Error::BadInput);
    EXPECT_EQ(Aes::Decrypt(std::span(data).first(31), Key16).error, Aes::Error::BadInput);

    // A change in the last byte garbles the whole final block, which holds the padding. The
    // padding may still look valid by chance, so success is accepted as long as the text differs.
    data.back() ^= 0x5A;
    const Aes::Result flipped = Aes::Decrypt(data, Key16);
    EXPECT_TRUE(!flipped.Ok() || flipped.Text() != "0123456789");
}

}  // namespace
