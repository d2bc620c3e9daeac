// An independent reader of the binary databases: records framed by their length as a
// 4-byte little-endian integer before and after, 4-byte little-endian integers and 8-byte
// little-endian IEEE doubles.
#pragma once
#include <bit>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

std::uint32_t le32(const std::string& b, std::size_t off) {
    std::uint32_t v = 0;
    for (int k = 3; k >= 0; --k)
        v = (v << 8) | static_cast<unsigned char>(b[off + std::size_t(k)]);
    return v;
}

struct Rec {
    std::string bytes;
    std::size_t size() const { return bytes.size(); }
    int i4(std::size_t k) const { return int(le32(bytes, 4 * k)); } // k-th 4-byte word
    int i4at(std::size_t off) const { return int(le32(bytes, off)); }
    std::uint64_t bits(std::size_t off) const {
        return std::uint64_t(le32(bytes, off)) | (std::uint64_t(le32(bytes, off + 4)) << 32);
    }
    double r8at(std::size_t off) const { return std::bit_cast<double>(bits(off)); }
};

// Every record of a file; a broken frame fails the test.
std::vector<Rec> records(const std::string& file) {
    std::vector<Rec> out;
    std::size_t p = 0;
    while (p < file.size()) {
        EXPECT_LE(p + 4, file.size()) << "length word cut at " << p;
        if (p + 4 > file.size())
            break;
        const std::size_t n = le32(file, p);
        EXPECT_LE(p + 8 + n, file.size()) << "record cut at " << p;
        if (p + 8 + n > file.size())
            break;
        EXPECT_EQ(le32(file, p + 4 + n), n) << "trailing length word at " << p;
        out.push_back({file.substr(p + 4, n)});
        p += 8 + n;
    }
    return out;
}

// Doubles of the value records of a database: every second record, from the second one.
// Counts those that are not finite.
inline int nonfinite(const std::vector<Rec>& recs) {
    int bad = 0;
    for (std::size_t r = 1; r < recs.size(); r += 2)
        for (std::size_t off = 0; off + 8 <= recs[r].size(); off += 8)
            bad += !std::isfinite(recs[r].r8at(off));
    return bad;
}

// Satellites of the orbit database: the leading words of each satellite record (the last
// word is the record number).
inline std::set<int> orbitsats(const std::vector<Rec>& orb) {
    std::set<int> out;
    for (std::size_t r = 0; r < orb.size(); r += 2)
        for (std::size_t k = 0; k + 1 < orb[r].size() / 4; ++k)
            out.insert(orb[r].i4(k));
    return out;
}

// Satellites of the observation database: those its first record of each epoch lists after
// the count at byte 32 and the record number.
inline std::set<int> obssats(const std::vector<Rec>& dt) {
    std::set<int> out;
    for (std::size_t r = 0; r < dt.size(); r += 2)
        for (int k = 0; k < dt[r].i4at(32) && 48 + 4 * std::size_t(k) <= dt[r].size(); ++k)
            out.insert(dt[r].i4at(44 + 4 * std::size_t(k)));
    return out;
}

} // namespace
