/*
 * Stores packed rows in blocks of at least 256 KB, handed out one after another, so a row never
 * moves once placed, while an index of row pointers grows by zeroed chunks of FChunkRows entries.
 * Reset must come first, since Write and WriteFetched size rows through the layout it sets. Clear
 * frees every block, so any pointer from Row or OldRow is stale afterwards. In uni-directional
 * mode two vectors chosen by record-number parity replace blocks and index, so only two
 * consecutive rows are held.
 */
#include "PxoRecordCache.h"

#include <cstring>

namespace {

constexpr int kMinBlockSize = 256 * 1024;

}  // namespace

void TPxoRecordCache::Reset(const TPxoRowLayout* layout, int chunkRows, bool uniDirectional) {
    Clear();
    FLayout = layout;
    // A zero or negative chunk size falls back to 1000 rows.
    FChunkRows = chunkRows > 0 ? chunkRows : 1000;
    FUniDirectional = uniDirectional;
}

void TPxoRecordCache::Clear() {
    FSlots = 0;
    FIndex.clear();
    FBlocks.clear();
    FBlockSize = FBlockUsed = 0;
    FUniSlots[0].clear();
    FUniSlots[1].clear();
    FOldRows.clear();
}

// When the current block lacks room a new one starts and the rest of the old one stays unused; a
// row larger than the minimum gets a block of exactly its size.
char* TPxoRecordCache::Allocate(int size) {
    if (FBlocks.empty() || FBlockUsed + size > FBlockSize) {
        const int blockSize = size > kMinBlockSize ? size : kMinBlockSize;
        FBlocks.push_back(std::make_unique<char[]>(blockSize));
        FBlockSize = blockSize;
        FBlockUsed = 0;
    }
    char* p = FBlocks.back().get() + FBlockUsed;
    FBlockUsed += size;
    return p;
}

// Chunks are added up to the one holding recno, zeroed so unwritten slots read as null: with 1000
// rows per chunk, recno 2500 is entry 500 of chunk 2.
const char*& TPxoRecordCache::Slot(int recno) {
    const int chunk = recno / FChunkRows;
    while (static_cast<int>(FIndex.size()) <= chunk) {
        FIndex.push_back(std::make_unique<const char*[]>(FChunkRows));
        std::memset(FIndex.back().get(), 0, sizeof(const char*) * FChunkRows);
    }
    if (recno >= FSlots) FSlots = recno + 1;
    return FIndex[chunk][recno % FChunkRows];
}

const char* TPxoRecordCache::Row(int recno) const {
    if (recno < 0) return nullptr;
    if (FUniDirectional) {
        const std::vector<char>& slot = FUniSlots[recno % 2];
        // Only parity picks the slot, so Row(5) returns what was last written at any odd record
        // number.
        return slot.empty() ? nullptr : slot.data();
    }
    if (recno >= FSlots) return nullptr;
    return FIndex[recno / FChunkRows][recno % FChunkRows];
}

void TPxoRecordCache::Write(int recno, const char* row) {
    if (recno < 0) return;
    const int size = FLayout->RowSize(row);
    if (FUniDirectional) {
        FUniSlots[recno % 2].assign(row, row + size);
        return;
    }
    const char*& slot = Slot(recno);
    // Writing a row back onto its own slot needs no copy.
    if (slot == row) return;
    // Same size or smaller: in place; the space a shrunk row leaves stays unused until close.
    if (slot && FLayout->RowSize(slot) >= size) {
        std::memmove(const_cast<char*>(slot), row, size);
        return;
    }
    char* p = Allocate(size);
    std::memcpy(p, row, size);
    slot = p;
}

char* TPxoRecordCache::WriteFetched(int recno, const XSQLDA* area) {
    const int size = FLayout->FetchedSize(area);
    char* p;
    if (FUniDirectional) {
        std::vector<char>& slot = FUniSlots[recno % 2];
        slot.resize(size);
        p = slot.data();
    } else {
        p = Allocate(size);
        // A fetched row always gets new space, even when the slot already held a row.
        Slot(recno) = p;
    }
    FLayout->PackFetchedInto(area, p);
    TPxoRowLayout::SetRecordNumber(p, recno);
    return p;
}

int TPxoRecordCache::SaveOld(int index, const char* row) {
    const int size = FLayout->RowSize(row);
    // An existing old image is overwritten in place when it is at least as large; otherwise the
    // new copy goes to fresh space and the index keeps pointing at it.
    if (index >= 0 && index < OldCount() && FLayout->RowSize(FOldRows[index]) >= size) {
        std::memmove(const_cast<char*>(FOldRows[index]), row, size);
        return index;
    }
    char* p = Allocate(size);
    std::memcpy(p, row, size);
    if (index >= 0 && index < OldCount()) {
        FOldRows[index] = p;
        return index;
    }
    FOldRows.push_back(p);
    return OldCount() - 1;
}

const char* TPxoRecordCache::OldRow(int index) const {
    return index >= 0 && index < OldCount() ? FOldRows[index] : nullptr;
}
