// Counts the round trips to a database server where they happen, whatever its driver adds or joins.
#pragma once

namespace rqau::bench {

// How often this process has sent on a socket. PostgreSQL's client waits for an answer after each.
long long round_trips();

}  // namespace rqau::bench
