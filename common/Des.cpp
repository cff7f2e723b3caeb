// DES and triple DES in ECB and CBC modes.
#include "common/Des.h"

#include <array>
#include <span>

namespace common {
namespace {

// The permutation and selection tables of the standard, bit 1 being the most significant.
constexpr std::uint8_t kInitialPermutation[64] = {
    58, 50, 42, 34, 26, 18, 10, 2, 60, 52, 44, 36, 28, 20, 12, 4, 62, 54, 46, 38, 30, 22, 14, 6,
    64, 56, 48, 40, 32, 24, 16, 8, 57, 49, 41, 33, 25, 17, 9,  1, 59, 51, 43, 35, 27, 19, 11, 3,
    61, 53, 45, 37, 29, 21, 13, 5, 63, 55, 47, 39, 31, 23, 15, 7};
// The inverse of kInitialPermutation: entry 1 there is 58, and entry 58 here is 1, so the bit
// returns to its place.
constexpr std::uint8_t kFinalPermutation[64] = {
    40, 8, 48, 16, 56, 24, 64, 32, 39, 7, 47, 15, 55, 23, 63, 31, 38, 6, 46, 14, 54, 22, 62, 30,
    37, 5, 45, 13, 53, 21, 61, 29, 36, 4, 44, 12, 52, 20, 60, 28, 35, 3, 43, 11, 51, 19, 59, 27,
    34, 2, 42, 10, 50, 18, 58, 26, 33, 1, 41, 9,  49, 17, 57, 25};
// Widens 32 bits to 48: each group of six holds four bits of its own and the neighbouring bit on
// either side, wrapping round from bit 32 to bit 1.
constexpr std::uint8_t kExpansion[48] = {
    32, 1,  2,  3,  4,  5,  4,  5,  6,  7,  8,  9,  8,  9,  10, 11, 12, 13, 12, 13, 14, 15, 16, 17,
    16, 17, 18, 19, 20, 21, 20, 21, 22, 23, 24, 25, 24, 25, 26, 27, 28, 29, 28, 29, 30, 31, 32, 1};
constexpr std::uint8_t kRoundPermutation[32] = {16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23, 26, 5,  18, 31, 10,
                                                2,  8, 24, 14, 32, 27, 3,  9,  19, 13, 30, 6,  22, 11, 4,  25};
// Bits 8, 16 and so on up to 64 are absent, so the lowest bit of each key byte has no effect on
// the schedule.
constexpr std::uint8_t kPermutedChoice1[56] = {
    57, 49, 41, 33, 25, 17, 9,  1,  58, 50, 42, 34, 26, 18, 10, 2,  59, 51, 43, 35, 27, 19, 11, 3,  60, 52, 44, 36,
    63, 55, 47, 39, 31, 23, 15, 7,  62, 54, 46, 38, 30, 22, 14, 6,  61, 53, 45, 37, 29, 21, 13, 5,  28, 20, 12, 4};
// The first 24 entries stay within 1-28 and the last 24 within 29-56, so each subkey word draws on
// one rotating half only.
constexpr std::uint8_t kPermutedChoice2[48] = {
    14, 17, 11, 24, 1,  5,  3,  28, 15, 6,  21, 10, 23, 19, 12, 4,  26, 8,  16, 7,  27, 20, 13, 2,
    41, 52, 31, 37, 47, 55, 30, 40, 51, 45, 33, 48, 44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32};
// The shifts add up to 28, one full turn of each 28-bit half.
constexpr std::uint8_t kKeyShifts[16] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};
// Each box is four rows of sixteen values stored end to end.
constexpr std::uint8_t kSBoxes[8][64] = {
    {14, 4,  13, 1, 2,  15, 11, 8,  3,  10, 6,  12, 5,  9,  0, 7,  0, 15, 7,  4,  14, 2,  13, 1,  10, 6, 12, 11,
     9,  5,  3,  8, 4,  1,  14, 8,  13, 6,  2,  11, 15, 12, 9, 7,  3, 10, 5,  0,  15, 12, 8,  2,  4,  9, 1,  7,
     5,  11, 3,  14, 10, 0,  6,  13},
    {15, 1,  8,  14, 6,  11, 3,  4,  9,  7, 2,  13, 12, 0, 5,  10, 3,  13, 4, 7,  15, 2,  8,  14, 12, 0, 1, 10,
     6,  9,  11, 5,  0,  14, 7,  11, 10, 4, 13, 1,  5,  8, 12, 6,  9,  3,  2, 15, 13, 8,  10, 1,  3,  15, 4, 2,
     11, 6,  7,  12, 0,  5,  14, 9},
    {10, 0,  9,  14, 6,  3,  15, 5,  1,  13, 12, 7,  11, 4,  2,  8, 13, 7,  0,  9,  3,  4, 6,  10, 2, 8, 5,  14,
     12, 11, 15, 1,  13, 6,  4,  9,  8,  15, 3,  0,  11, 1,  2,  12, 5, 10, 14, 7,  1, 10, 13, 0,  6,  9, 8,  7,
     4,  15, 14, 3,  11, 5,  2,  12},
    {7,  13, 14, 3, 0,  6,  9,  10, 1,  2,  8,  5,  11, 12, 4,  15, 13, 8,  11, 5,  6,  15, 0,  3, 4, 7, 2, 12,
     1,  10, 14, 9, 10, 6,  9,  0,  12, 11, 7,  13, 15, 1,  3,  14, 5,  2,  8,  4,  3,  15, 0,  6, 10, 1, 13, 8,
     9,  4,  5,  11, 12, 7,  2,  14},
    {2,  12, 4,  1,  7,  10, 11, 6,  8,  5, 3,  15, 13, 0,  14, 9, 14, 11, 2,  12, 4, 7, 13, 1,  5, 0,  15, 10,
     3,  9,  8,  6,  4,  2,  1,  11, 10, 13, 7, 8,  15, 9, 12, 5,  6,  3,  0,  14, 11, 8, 12, 7, 1,  14, 2,  13,
     6,  15, 0,  9,  10, 4,  5,  3},
    {12, 1,  10, 15, 9,  2,  6,  8,  0, 13, 3,  4,  14, 7, 5,  11, 10, 15, 4,  2,  7,  12, 9,  5, 6, 1,  13, 14,
     0,  11, 3,  8,  9,  14, 15, 5,  2, 8,  12, 3,  7,  0, 4,  10, 1,  13, 11, 6,  4,  3,  2,  12, 9, 5, 15, 10,
     11, 14, 1,  7,  6,  0,  8,  13},
    {4,  11, 2,  14, 15, 0,  8,  13, 3,  12, 9,  7,  5, 10, 6,  1,  13, 0,  11, 7,  4,  9, 1,  10, 14, 3, 5,  12,
     2,  15, 8,  6,  1,  4,  11, 13, 12, 3,  7,  14, 10, 15, 6, 8,  0,  5,  9,  2,  6, 11, 13, 8,  1,  4, 10, 7,
     9,  5,  0,  15, 14, 2,  3,  12},
    {13, 2,  8,  4,  6,  15, 11, 1,  10, 9,  3,  14, 5,  0,  12, 7,  1,  15, 13, 8,  10, 3, 7,  4, 12, 5,  6, 11,
     0,  14, 9,  2,  7,  11, 4,  1,  9,  12, 14, 2,  0,  6,  10, 13, 15, 3,  5,  8,  2, 1,  14, 7, 4,  10, 8, 13,
     15, 12, 9,  0,  3,  5,  6,  11}};

constexpr std::size_t kBlockSize = 8;
constexpr std::size_t kWordsPerKey = 32;

// Picks the bits named by `table` (1 = most significant of `width` bits) into a new value.
constexpr std::uint64_t Permute(std::uint64_t in, unsigned width, std::span<const std::uint8_t> table) {
    std::uint64_t out = 0;
    // Entry 1 with width 32 shifts by 31 and fetches the top bit. Entries must lie between 1 and
    // `width`; the result is right-aligned, with one bit per table entry.
    for (const std::uint8_t bit : table) out = (out << 1) | ((in >> (width - bit)) & 1);
    return out;
}

// S-box i followed by the round permutation, for each 6-bit input.
constexpr auto MakeSpBoxes() {
    std::array<std::array<std::uint32_t, 64>, 8> sp{};
    for (unsigned box = 0; box < 8; ++box)
        for (unsigned six = 0; six < 64; ++six) {
            // The outer two bits choose the row and the middle four the column: input 45 (101101)
            // gives row 3, column 6, so box 0 yields its entry 54, which is 1.
            const unsigned row = ((six >> 4) & 2) | (six & 1);
            const unsigned column = (six >> 1) & 15;
            const std::uint64_t placed = std::uint64_t{kSBoxes[box][row * 16 + column]} << (28 - 4 * box);
            sp[box][six] = static_cast<std::uint32_t>(Permute(placed, 32, kRoundPermutation));
        }
    return sp;
}
constexpr auto kSpBoxes = MakeSpBoxes();

std::uint32_t RoundFunction(std::uint32_t right, std::uint64_t subkey) {
    const std::uint64_t mixed = Permute(right, 32, kExpansion) ^ subkey;
    std::uint32_t out = 0;
    // Box 0 reads the top six of the 48 bits, box 7 the lowest six. The boxes fill disjoint output
    // bits, so OR-ing the prepared entries equals permuting the joined S-box output once.
    for (unsigned box = 0; box < 8; ++box) out |= kSpBoxes[box][(mixed >> (42 - 6 * box)) & 63];
    return out;
}

// One DES pass over a block with one 32-word schedule, the rounds run backwards to decrypt.
std::uint64_t CryptBlock(std::uint64_t block, std::span<const std::uint32_t> keys, bool encrypt) {
    const std::uint64_t permuted = Permute(block, 64, kInitialPermutation);
    std::uint32_t left = static_cast<std::uint32_t>(permuted >> 32);
    std::uint32_t right = static_cast<std::uint32_t>(permuted);
    for (unsigned round = 0; round < 16; ++round) {
        // Only the subkey order tells the two directions apart: round 0 takes subkey 0 to encrypt
        // and subkey 15 to decrypt.
        const unsigned k = encrypt ? round : 15 - round;
        const std::uint64_t subkey = (std::uint64_t{keys[2 * k]} << 24) | keys[2 * k + 1];
        const std::uint32_t next = left ^ RoundFunction(right, subkey);
        left = right;
        right = next;
    }
    // The halves go in swapped, which undoes the exchange of the last round. Without this, the
    // same loop with reversed subkeys would not restore the block.
    return Permute((std::uint64_t{right} << 32) | left, 64, kFinalPermutation);
}

// DES, or triple DES as encrypt-decrypt-encrypt (decrypting runs the steps in reverse).
std::uint64_t CryptBlockWithSchedule(std::uint64_t block, const std::vector<std::uint32_t>& schedule, bool encrypt) {
    const std::span<const std::uint32_t> all(schedule);
    // The schedule's length selects the cipher: 32 words mean one DES pass. Any other length is
    // taken as 96 words, since key(2) reads words 64 to 95.
    if (schedule.size() == kWordsPerKey) return CryptBlock(block, all, encrypt);
    const auto key = [&](unsigned i) { return all.subspan(i * kWordsPerKey, kWordsPerKey); };
    if (encrypt) return CryptBlock(CryptBlock(CryptBlock(block, key(0), true), key(1), false), key(2), true);
    return CryptBlock(CryptBlock(CryptBlock(block, key(2), false), key(1), true), key(0), false);
}

// The first byte becomes the most significant, matching the bit numbering of the tables. At least
// 8 bytes must be present, as nothing is checked here; the cast to unsigned char keeps bytes above
// 127 from sign-extending over the others.
std::uint64_t LoadBlock(std::string_view bytes) {
    std::uint64_t block = 0;
    for (std::size_t i = 0; i < kBlockSize; ++i) block = (block << 8) | static_cast<unsigned char>(bytes[i]);
    return block;
}

void StoreBlock(std::uint64_t block, char* out) {
    for (std::size_t i = 0; i < kBlockSize; ++i) out[i] = static_cast<char>(block >> (8 * (kBlockSize - 1 - i)));
}

}  // namespace

std::vector<std::uint32_t> DesCreateKeys(std::string_view key) {
    if (key.size() != kBlockSize && key.size() != 3 * kBlockSize) return {};
    std::vector<std::uint32_t> schedule;
    schedule.reserve(key.size() / kBlockSize * kWordsPerKey);
    for (std::size_t at = 0; at < key.size(); at += kBlockSize) {
        // The substring may run on into the next key, but LoadBlock reads only its first 8 bytes.
        const std::uint64_t halves = Permute(LoadBlock(key.substr(at)), 64, kPermutedChoice1);
        std::uint32_t c = static_cast<std::uint32_t>(halves >> 28);
        std::uint32_t d = static_cast<std::uint32_t>(halves & 0xFFFFFFF);
        for (const std::uint8_t shift : kKeyShifts) {
            // Rotates within 28 bits; the mask drops what moved past the top. For example,
            // 0x8000000 shifted by 1 becomes 1. The rotation carries over from round to round, so
            // subkeys must be made in order.
            c = ((c << shift) | (c >> (28 - shift))) & 0xFFFFFFF;
            d = ((d << shift) | (d >> (28 - shift))) & 0xFFFFFFF;
            const std::uint64_t subkey = Permute((std::uint64_t{c} << 28) | d, 56, kPermutedChoice2);
            schedule.push_back(static_cast<std::uint32_t>(subkey >> 24));
            schedule.push_back(static_cast<std::uint32_t>(subkey & 0xFFFFFF));
        }
    }
    return schedule;
}

bool DesCrypt(std::string_view key, std::string_view data, bool encrypt, std::string& result, std::string_view iv,
              DesMode mode) {
    // Clearing first leaves `result` empty on failure. It also means that `key`, `data` and `iv`
    // must not be views into `result`.
    result.clear();
    const std::vector<std::uint32_t> schedule = DesCreateKeys(key);
    if (schedule.empty() || (mode == DesMode::Cbc && iv.size() != kBlockSize)) return false;

    // Encrypting always adds padding, so the receiver can tell it from the data; ciphertext
    // already comes in whole blocks and gets none.
    std::size_t padded = (data.size() + kBlockSize - 1) / kBlockSize * kBlockSize;
    // Five bytes become 8 either way; 8 bytes become 16 when encrypting and stay 8 when
    // decrypting. Empty data encrypts to one block of spaces and decrypts to an empty result, with
    // true returned.
    if (encrypt && padded == data.size()) padded += kBlockSize;
    result.assign(data);
    result.resize(padded, ' ');

    // In Ecb mode the chain stays 0, so the XORs below change nothing and both modes share one
    // loop.
    std::uint64_t chain = mode == DesMode::Cbc ? LoadBlock(iv) : 0;
    for (std::size_t at = 0; at < padded; at += kBlockSize) {
        // The text is converted in place, so the block is read before StoreBlock overwrites it.
        const std::uint64_t in = LoadBlock(std::string_view(result).substr(at));
        std::uint64_t out;
        if (encrypt) {
            out = CryptBlockWithSchedule(in ^ chain, schedule, true);
            if (mode == DesMode::Cbc) chain = out;
        } else {
            out = CryptBlockWithSchedule(in, schedule, false) ^ chain;
            // The next block needs this block's ciphertext, which survives only in `in` once the
            // output is stored.
            if (mode == DesMode::Cbc) chain = in;
        }
        StoreBlock(out, result.data() + at);
    }
    return true;
}

}  // namespace common
