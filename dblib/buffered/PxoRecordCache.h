// dblib/buffered/PxoRecordCache.h — the rows a buffered dataset has read or inserted, and the first image
// of each row changed under cached updates. Rows are packed one after another in large blocks;
// an index of row positions grows by whole chunks, so adding a row never moves the others.
#pragma once
#include <memory>
#include <vector>

#include "PxoRecord.h"

class TPxoRecordCache {
public:
    // Empties the cache for rows of `layout`; `chunkRows` rows per index growth step. A
    // uni-directional cache keeps two row slots whatever the row count.
    void Reset(const TPxoRowLayout* layout, int chunkRows, bool uniDirectional);
    void Clear();

    // The row at record number recno, or null when none was stored there.
    const char* Row(int recno) const;
    // Stores a copy of the row at recno (a later write replaces it).
    void Write(int recno, const char* row);
    // Appends the fetched row of the area at recno, packing it straight into the cache.
    char* WriteFetched(int recno, const XSQLDA* area);
    // Slots in use of the index: one past the highest record number written.
    int Slots() const { return FSlots; }

    // Old images: `index` -1 appends one and returns its index; otherwise overwrites that one.
    int SaveOld(int index, const char* row);
    const char* OldRow(int index) const;
    int OldCount() const { return static_cast<int>(FOldRows.size()); }

private:
    char* Allocate(int size);
    const char*& Slot(int recno);

    const TPxoRowLayout* FLayout = nullptr;
    int FChunkRows = 1000;
    bool FUniDirectional = false;
    int FSlots = 0;
    std::vector<std::unique_ptr<const char*[]>> FIndex;  // chunks of FChunkRows row positions
    std::vector<std::unique_ptr<char[]>> FBlocks;
    int FBlockSize = 0;
    int FBlockUsed = 0;
    std::vector<char> FUniSlots[2];
    std::vector<const char*> FOldRows;
};
