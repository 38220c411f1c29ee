#pragma once

// One step of an attack or avoid route: a link of the pattern the route has reached and an entry
// of that link's info. Step 0 starts in the pattern that owns the route; each step arrives in
// its link's target pattern, whose links the next step names.
struct S_ROUTE_LINK_INFO {
    int linkIndex = 0;
    int entryIndex = 0;
};
