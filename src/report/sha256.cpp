#include "report/sha256.hpp"

#if defined(__x86_64__)
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace obs2met::report {

namespace {

// The first 32 bits of the fractional parts of the cube roots of the first 64 primes.
constexpr std::array<std::uint32_t, 64> kRoundConstants{
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// The first 32 bits of the fractional parts of the square roots of the first 8 primes.
constexpr std::array<std::uint32_t, 8> kInitialState{
    0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

constexpr std::uint32_t rotate_right(std::uint32_t value, int bits) {
    return (value >> bits) | (value << (32 - bits));
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define OBS2MET_SHA_INSTRUCTIONS 1

// One block by the SHA extensions of x86-64: four rounds per pair of sha256rnds2, the
// message schedule by sha256msg1 and sha256msg2 (W[t] for t >= 16 from W[t-16], W[t-15],
// W[t-7] and W[t-2], as compress_portably computes it). The state is held as ABEF and CDGH.
__attribute__((target("sha,sse4.1"))) void compress_with_instructions(
    std::array<std::uint32_t, 8>& state, const unsigned char* block) {
    const __m128i byte_order = _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);
    const __m128i dcba =
        _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(&state[0])), 0xB1);
    const __m128i hgfe =
        _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(&state[4])), 0x1B);
    __m128i abef = _mm_alignr_epi8(dcba, hgfe, 8);
    __m128i cdgh = _mm_blend_epi16(hgfe, dcba, 0xF0);
    const __m128i abef_before = abef;
    const __m128i cdgh_before = cdgh;
    __m128i words[4];  // W[4g .. 4g + 3] of the last four groups, by g mod 4
    for (std::size_t group = 0; group < 16; ++group) {
        __m128i& w = words[group % 4];
        if (group < 4) {
            w = _mm_shuffle_epi8(
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * group)), byte_order);
        } else {
            const __m128i& last = words[(group + 3) % 4];  // W[t-4 .. t-1]
            const __m128i sum = _mm_add_epi32(_mm_sha256msg1_epu32(w, words[(group + 1) % 4]),
                                              _mm_alignr_epi8(last, words[(group + 2) % 4], 4));
            w = _mm_sha256msg2_epu32(sum, last);
        }
        __m128i message = _mm_add_epi32(
            w, _mm_loadu_si128(reinterpret_cast<const __m128i*>(&kRoundConstants[4 * group])));
        cdgh = _mm_sha256rnds2_epu32(cdgh, abef, message);
        message = _mm_shuffle_epi32(message, 0x0E);
        abef = _mm_sha256rnds2_epu32(abef, cdgh, message);
    }
    abef = _mm_add_epi32(abef, abef_before);
    cdgh = _mm_add_epi32(cdgh, cdgh_before);
    const __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
    const __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&state[0]), _mm_blend_epi16(feba, dchg, 0xF0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&state[4]), _mm_alignr_epi8(dchg, feba, 8));
}

// Asked of the processor itself (leaf 1 for SSE4.1, leaf 7 for SHA): not every compiler's
// __builtin_cpu_supports knows the name "sha".
bool has_sha_instructions() {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0) return false;
    const bool sse41 = (ecx & bit_SSE4_1) != 0;
    if (__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) == 0) return false;
    return sse41 && (ebx & bit_SHA) != 0;
}
#endif

}  // namespace

Sha256::Sha256(Compression compression) : state_(kInitialState) {
#ifdef OBS2MET_SHA_INSTRUCTIONS
    hardware_ = compression == Compression::fastest && has_sha_instructions();
#else
    (void)compression;
#endif
}

void Sha256::compress(const unsigned char* block) {
#ifdef OBS2MET_SHA_INSTRUCTIONS
    if (hardware_) {
        compress_with_instructions(state_, block);
        return;
    }
#endif
    compress_portably(block);
}

void Sha256::compress_portably(const unsigned char* block) {
    std::array<std::uint32_t, 64> schedule{};
    for (std::size_t t = 0; t < 16; ++t) {
        schedule[t] = static_cast<std::uint32_t>(block[4 * t]) << 24 |
                      static_cast<std::uint32_t>(block[4 * t + 1]) << 16 |
                      static_cast<std::uint32_t>(block[4 * t + 2]) << 8 |
                      static_cast<std::uint32_t>(block[4 * t + 3]);
    }
    for (std::size_t t = 16; t < 64; ++t) {
        const std::uint32_t sigma0 = rotate_right(schedule[t - 15], 7) ^
                                     rotate_right(schedule[t - 15], 18) ^ (schedule[t - 15] >> 3);
        const std::uint32_t sigma1 = rotate_right(schedule[t - 2], 17) ^
                                     rotate_right(schedule[t - 2], 19) ^ (schedule[t - 2] >> 10);
        schedule[t] = schedule[t - 16] + sigma0 + schedule[t - 7] + sigma1;
    }
    std::array<std::uint32_t, 8> w = state_;  // a, b, c, d, e, f, g, h
    for (std::size_t t = 0; t < 64; ++t) {
        const std::uint32_t big_sigma1 =
            rotate_right(w[4], 6) ^ rotate_right(w[4], 11) ^ rotate_right(w[4], 25);
        const std::uint32_t choice = (w[4] & w[5]) ^ (~w[4] & w[6]);
        const std::uint32_t t1 = w[7] + big_sigma1 + choice + kRoundConstants[t] + schedule[t];
        const std::uint32_t big_sigma0 =
            rotate_right(w[0], 2) ^ rotate_right(w[0], 13) ^ rotate_right(w[0], 22);
        const std::uint32_t majority = (w[0] & w[1]) ^ (w[0] & w[2]) ^ (w[1] & w[2]);
        const std::uint32_t t2 = big_sigma0 + majority;
        w = {t1 + t2, w[0], w[1], w[2], w[3] + t1, w[4], w[5], w[6]};
    }
    for (std::size_t i = 0; i < 8; ++i) state_[i] += w[i];
}

void Sha256::add(std::string_view bytes) {
    message_bits_ += static_cast<std::uint64_t>(bytes.size()) * 8;
    std::size_t at = 0;
    // Whole blocks straight from the bytes while none is begun.
    while (used_ == 0 && bytes.size() - at >= block_.size()) {
        compress(reinterpret_cast<const unsigned char*>(bytes.data() + at));
        at += block_.size();
    }
    for (; at < bytes.size(); ++at) {
        block_[used_++] = static_cast<unsigned char>(bytes[at]);
        if (used_ == block_.size()) {
            compress(block_.data());
            used_ = 0;
        }
    }
}

std::string Sha256::hex_digest() {
    // Padding: a 1 bit, zeros up to 56 bytes of the last block, the length in bits.
    const std::uint64_t bits = message_bits_;
    block_[used_++] = 0x80;
    if (used_ > 56) {
        while (used_ < 64) block_[used_++] = 0;
        compress(block_.data());
        used_ = 0;
    }
    while (used_ < 56) block_[used_++] = 0;
    for (int shift = 56; shift >= 0; shift -= 8)
        block_[used_++] = static_cast<unsigned char>(bits >> shift);
    compress(block_.data());
    used_ = 0;
    constexpr std::string_view kDigits = "0123456789abcdef";
    std::string hex;
    for (const std::uint32_t word : state_) {
        for (int shift = 28; shift >= 0; shift -= 4) hex += kDigits[(word >> shift) & 0xf];
    }
    return hex;
}

}  // namespace obs2met::report
