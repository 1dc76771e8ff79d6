// bench/BenchEditor.h — the table editor on large tables through the loopback server.
#pragma once

namespace bench {

// Prints editor_first_rows_ms: from picking the table of `rows` rows in the editor (which opens
// it) to its first rows painted on the data page; and editor_post_1000_ms: 1,000 rows of a
// 100,000-row table edited and posted one by one, then "Commit" answered Yes. The best of three.
void RunEditor(int rows);

}  // namespace bench
