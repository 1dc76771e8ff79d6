// dblib/connection/PxoSlotList.h — a list whose items keep their index (an item that leaves leaves an
// empty slot, and the first empty slot is reused), and the one walk over linked objects that survives
// the objects it calls leaving the list or being freed.
#pragma once
#include <QList>
#include <algorithm>

template <typename T>
class TPxoSlotList {
public:
    int Add(T* item) {
        const Slot taken{item, ++FLastStamp};
        const auto free = std::find_if(FSlots.begin(), FSlots.end(), [](const Slot& s) { return !s.item; });
        if (free != FSlots.end()) {
            *free = taken;
            return static_cast<int>(free - FSlots.begin());
        }
        FSlots.append(taken);
        return static_cast<int>(FSlots.size() - 1);
    }
    // The slot's item, emptying it; null for an empty or absent slot.
    T* Take(int idx) {
        if (idx < 0 || idx >= FSlots.size()) return nullptr;
        T* item = FSlots[idx].item;
        FSlots[idx] = Slot{};
        return item;
    }
    void Remove(T* item) { Take(IndexOf(item)); }
    int IndexOf(const T* item) const {
        if (!item) return -1;
        const auto it = std::find_if(FSlots.begin(), FSlots.end(), [item](const Slot& s) { return s.item == item; });
        return it == FSlots.end() ? -1 : static_cast<int>(it - FSlots.begin());
    }
    bool Contains(const T* item) const { return IndexOf(item) >= 0; }
    // The item of slot idx; null for an empty or absent slot.
    T* value(int idx) const { return idx >= 0 && idx < FSlots.size() ? FSlots[idx].item : nullptr; }
    int Count() const {
        return static_cast<int>(std::count_if(FSlots.begin(), FSlots.end(), [](const Slot& s) { return s.item; }));
    }
    // The first item pred accepts, or null; pred must not change the list.
    template <typename P>
    T* Find(P pred) const {
        for (const Slot& s : FSlots)
            if (s.item && pred(s.item)) return s.item;
        return nullptr;
    }

    // Calls f on every item listed when the walk starts and still listed when its turn comes: an
    // earlier call may unlink or free a later item, which is then skipped, never called. Items that
    // join meanwhile are not visited. When tolerant, an item that fails does not stop the others
    // and its failure is dropped.
    template <typename F>
    void ForEach(F f, bool tolerant = false) const {
        const QList<Slot> start = FSlots;  // shared, not copied, unless the list changes meanwhile
        for (qsizetype i = 0; i < start.size(); ++i) {
            // A stamp is never reused, so a slot taken over by a new item (perhaps at the freed
            // item's address) does not pass for the old one.
            if (!start[i].item || i >= FSlots.size() || FSlots[i].stamp != start[i].stamp) continue;
            try {
                f(start[i].item);
            } catch (...) {
                if (!tolerant) throw;
            }
        }
    }

private:
    struct Slot {
        T* item = nullptr;
        quint64 stamp = 0;
    };
    QList<Slot> FSlots;
    quint64 FLastStamp = 0;
};
