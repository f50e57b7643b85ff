#pragma once
// Faults the feed service can be told to show, so tests can watch the libraries recover.

namespace pxr9::sim {

enum class FeedFault
{
    DropConnections, // close every open connection at once
    Stall,           // open connections fall silent: nothing is answered or pushed any more
    MalformedFrame,  // every open connection receives a quote push whose record is one byte short
};

} // namespace pxr9::sim
