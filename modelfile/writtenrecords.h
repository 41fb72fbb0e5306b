#pragma once

#include "materialrecord.h"

#include <map>
#include <vector>

namespace hueforge {

// The records saves have written, or tried to write, at each row of a table since it was
// last scanned. A save that failed part way may have left any of them on disk, so a later
// save accepts them there as this program's own. Clear it whenever the table is scanned.
class WrittenRecords {
public:
    void Add(int row, const MaterialRecord &record);
    bool Contains(int row, const MaterialRecord &record) const;
    void Clear() { rows_.clear(); }

private:
    std::map<int, std::vector<MaterialRecord>> rows_;
};

} // namespace hueforge
