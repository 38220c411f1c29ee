#pragma once

// The best record of one score map, kept by the file manager and changed in place by the play
// scene (a new record) and the map-select scene (the play type of a selected map).
struct S_MAP_RECORD_INFO {
    int mapIndex = 0;
    int playType = -1;     // 3 score, 4 race, 5 survival; −1 until known
    int recordValue = -1;  // a score, or a time in hundredths of a second; −1 when none
};
