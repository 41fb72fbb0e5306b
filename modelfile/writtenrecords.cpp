/*
 * Keeps each row's records without duplicates: Add appends only when Contains finds no equal
 * record already listed for that row.
 */
#include "writtenrecords.h"

#include <algorithm>

namespace hueforge {

void WrittenRecords::Add(int row, const MaterialRecord &record)
{
    if (!Contains(row, record))
        rows_[row].push_back(record);
}

bool WrittenRecords::Contains(int row, const MaterialRecord &record) const
{
    const auto found = rows_.find(row);
    return found != rows_.end() &&
           std::find(found->second.begin(), found->second.end(), record) != found->second.end();
}

} // namespace hueforge
