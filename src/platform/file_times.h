// File dates as modules carry them: the 32-bit packed date and time of the old Windows
// file functions (date in the high word, time in the low word, local time, 2 s steps).
#pragma once

#include <cstdint>
#include <optional>

namespace kiv {

// Unix seconds for a packed date and time; nullopt when a field is out of range.
std::optional<std::int64_t> DosDateTimeToUnix(std::int32_t dosDateTime);
// The packed form of a Unix time (odd seconds round down); nullopt outside 1980..2107.
std::optional<std::int32_t> UnixToDosDateTime(std::int64_t unixSeconds);

}  // namespace kiv
