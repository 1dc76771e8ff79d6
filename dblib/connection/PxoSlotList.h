// dblib/connection/PxoSlotList.h — a list whose items keep their index: an item that leaves leaves an
// empty slot, and the first empty slot is reused, so indexes held by others stay valid.
#pragma once
#include <QList>
#include <algorithm>

template <typename T>
class TPxoSlotList : public QList<T*> {
public:
    int Add(T* item) {
        const int free = static_cast<int>(this->indexOf(nullptr));
        if (free >= 0) {
            (*this)[free] = item;
            return free;
        }
        this->append(item);
        return static_cast<int>(this->size() - 1);
    }
    // The slot's item, emptying it; null for an empty or absent slot.
    T* Take(int idx) {
        if (idx < 0 || idx >= this->size()) return nullptr;
        T* item = (*this)[idx];
        (*this)[idx] = nullptr;
        return item;
    }
    int IndexOf(T* item) const { return item ? static_cast<int>(this->indexOf(item)) : -1; }
    int Count() const {
        return static_cast<int>(std::count_if(this->begin(), this->end(), [](T* p) { return p; }));
    }
    // Calls f on every item of a snapshot, so items may leave or join meanwhile. When tolerant,
    // an item that fails does not stop the others and its failure is dropped.
    template <typename F>
    void ForEach(F f, bool tolerant = false) const {
        for (T* item : QList<T*>(*this)) {
            if (!item) continue;
            try {
                f(item);
            } catch (...) {
                if (!tolerant) throw;
            }
        }
    }
};
