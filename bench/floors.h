// The floors: the reads, writes and commits of three jobs by hand-prepared SQLite statements, with
// no window, log or table buffer. Each serves the model company and its job's choices only.
#pragma once

namespace rqau::bench {

class Office;

void increase_by_hand(Office& office);
void change_codes_by_hand(Office& office);
void substitute_by_hand(Office& office);

}  // namespace rqau::bench
