// The lock report a server writes when it is destroyed: every lock of the
// UID pool, the sessions and the channel buckets is probed without
// blocking, and only the locks that stay busy are reported.
#pragma once

namespace zy {

class ZySessionTable;

// Writes the report's frame even for a server that was never started
// (`table` null).
void ReportTableLocks(ZySessionTable* table);

}  // namespace zy
